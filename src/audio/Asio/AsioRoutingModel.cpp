/*
 * The model keeps two copies of the port's routing: one to put back and one to edit. It rebuilds
 * the two TSide lists from the edited copy. Choose and RouteAll change the working arrays and the
 * shown selection together, then hand the whole working copy to SetRouting. Of gives both of them
 * the arrays and the channel count of one direction, so inputs and outputs share one code path.
 * The model registers itself with the port so that a reload refreshes it, and it unregisters on
 * destruction.
 */
#include "AsioRoutingModel.h"

#include <algorithm>

TAsioRoutingModel::TAsioRoutingModel(IASIO& port) : port_(port)
{
    port_.RegisterRoutDialog(this);
    // Both copies are taken before Refresh, so the lists first show the routing as it stood when
    // the model was opened.
    backup_ = port_.GetRouting();
    working_ = port_.GetRouting();
    Refresh();
}

TAsioRoutingModel::~TAsioRoutingModel()
{
    // The restore goes through SetRouting, so closing without accepting restarts the driver like
    // any other change.
    if (!accepted_)
        port_.SetRouting(backup_);
    port_.RegisterRoutDialog(nullptr);
}

TAsioRoutingModel::TArrays TAsioRoutingModel::Of(Direction direction)
{
    const asio::DriverData& data = *port_.GetDriverData();
    // The clamped channel count bounds the entries, and it is also the index of "Off", the last
    // entry.
    if (direction == kInputs)
        return {working_.inputMap, working_.inputActive,
            std::clamp(data.Get(asio::DriverData::kInputs), 0, asio::kMaxInputs), &inputs};
    return {working_.outputMap, working_.outputActive,
        std::clamp(data.Get(asio::DriverData::kOutputs), 0, asio::kMaxOutputs), &outputs};
}

void TAsioRoutingModel::Fill(Direction direction)
{
    const TArrays a = Of(direction);
    // Channel infos list inputs first, so output names start after the input count; with 4 inputs,
    // output k is infos[4 + k].
    const int first = direction == kInputs
        ? 0
        : std::clamp(port_.GetDriverData()->Get(asio::DriverData::kInputs), 0, asio::kMaxInputs);
    const asio::ChannelInfo* infos = port_.GetChannelInfos();
    for (int c = 0; c < 2; ++c) {
        a.side->entries[c].clear();
        // A host channel exists only if the driver has more channels than its index; a 1-channel
        // driver leaves list 1 empty, disabled and at -1.
        a.side->enabled[c] = c < a.channels;
        a.side->selected[c] = -1;
        if (c >= a.channels)
            continue;
        for (int k = 0; k < a.channels; ++k)
            a.side->entries[c].emplace_back(infos ? infos[first + k].name : "");
        a.side->entries[c].emplace_back("Off");
        // A map of -1 selects "Off"; with 2 driver channels that is entry 2.
        a.side->selected[c] = a.map[c] < 0 ? a.channels : a.map[c];
    }
}

void TAsioRoutingModel::Refresh()
{
    Fill(kInputs);
    Fill(kOutputs);
}

void TAsioRoutingModel::Choose(Direction direction, int host, int entry)
{
    const TArrays a = Of(direction);
    // The entry may equal channels, which means "Off".
    if (host < 0 || host >= 2 || host >= a.channels || entry < 0 || entry > a.channels)
        return;
    // Choosing the current entry returns before SetRouting, so it causes no restart.
    if (entry == (a.map[host] < 0 ? a.channels : a.map[host]))
        return;
    // A driver channel held by the other host channel is set off there first; choosing "Off" takes
    // nothing away.
    for (int j = 0; j < 2 && j < a.channels; ++j)
        if (entry != a.channels && a.map[j] == entry) {
            a.map[j] = -1;
            a.active[j] = 0;
            a.side->selected[j] = a.channels;
        }
    // With 2 channels and entry 2, the host channel becomes inactive with map -1, and its list
    // shows "Off".
    a.active[host] = entry < a.channels;
    a.map[host] = entry < a.channels ? entry : -1;
    a.side->selected[host] = entry;
    port_.SetRouting(working_);
}

void TAsioRoutingModel::RouteAll(Direction direction, bool on)
{
    const TArrays a = Of(direction);
    for (int j = 0; j < 2 && j < a.channels; ++j) {
        a.active[j] = on;
        a.map[j] = on ? j : -1;
        a.side->selected[j] = on ? j : a.channels;
    }
    port_.SetRouting(working_);
}
