/*
 * Keeps the properties dialog's fields in step with the port: each choice goes to the port first,
 * and the lists and texts are then rebuilt from what the port reports. The constructor records the
 * opening settings before anything changes, registers with the port and fills every field; the
 * destructor unregisters after any restore.
 */
#include "AsioPropertiesModel.h"

#include <algorithm>

namespace {

TStr Samples(int frames)
{
    return TStr::Format("%d Samples", frames);
}

}  // namespace

TAsioPropertiesModel::TAsioPropertiesModel(IASIO& port)
    : port_(port), initialDriver_(port.GetDriver()), initialClock_(port.GetClockSource()),
      initialSize_(port.GetBufferSize())
{
    port_.RegisterPrpDialog(this);
    for (int i = 0; i < port_.GetDriverCount(); ++i)
        drivers.push_back(port_.GetDriverName(i));
    driverSelected = drivers.empty() ? -1 : initialDriver_;
    Refresh(1);
}

TAsioPropertiesModel::~TAsioPropertiesModel()
{
    if (!accepted_) {
        port_.SetDriver(initialDriver_);
        port_.SetClockSource(initialClock_);
        port_.SetBufferSize(initialSize_);
    }
    port_.RegisterPrpDialog(nullptr);
}

void TAsioPropertiesModel::FillClocks()
{
    clocks.clear();
    const asio::DriverData& data = *port_.GetDriverData();
    const int count = std::clamp(data.Get(asio::DriverData::kClockCount), 0, asio::kMaxClocks);
    for (int i = 0; i < count; ++i)
        clocks.emplace_back(data.ClockName(i));
    // Without buffers no clock is in use yet; the one a start would take
    // is the driver's default.
    clockSelected = port_.GetClockSource();
    if (clockSelected < 0 && count > 0)
        clockSelected = std::clamp(data.Get(asio::DriverData::kDefaultClock), 0, count - 1);
}

void TAsioPropertiesModel::Refresh(int full)
{
    // Refresh(0) leaves the lists, the limits and the minimum text as they are and updates only
    // the size fields.
    if (full) {
        FillClocks();
        // A driver preferring less than one step still gets a usable slider.
        sliderMaximum = std::max(kSliderStep, port_.GetPreferredBufferSize());
        minimumText = Samples(port_.GetDriverData()->Get(asio::DriverData::kMinimumSize));
    }
    sliderValue = port_.GetBufferSize();
    sizeText = Samples(port_.GetBufferSize());
}

void TAsioPropertiesModel::ChooseDriver(int index)
{
    if (index < 0 || index >= int(drivers.size()))
        return;
    driverSelected = index;
    port_.SetDriver(index);
    Refresh(1);
}

void TAsioPropertiesModel::ChooseClock(int index)
{
    if (index < 0 || index >= int(clocks.size()))
        return;
    // Only the clocks are refilled; the buffer size and its texts stay.
    port_.SetClockSource(index);
    FillClocks();
}

void TAsioPropertiesModel::MoveSlider(int frames)
{
    // Rounds down to the step, then into the slider range: 200 gives 192, and 10 gives 0 and then
    // 32. An unchanged size skips both the port and the refresh.
    const int size = std::clamp(frames / kSliderStep * kSliderStep, sliderMinimum, sliderMaximum);
    if (size == port_.GetBufferSize())
        return;
    port_.SetBufferSize(size);
    Refresh(0);
}
