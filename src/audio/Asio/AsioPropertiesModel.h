#pragma once

#include "IASIO.h"

#include <vector>

// What the "ASIO Properties" dialog shows and does, apart from its window:
// the driver and clock lists, the buffer-size slider and its texts. Every
// choice is applied to the port at once; unless accepted, closing puts back
// the driver, the clock source and the buffer size of the opening, in that
// order.
class TAsioPropertiesModel : public IASIOPrp {
public:
    static constexpr int kSliderStep = 32;

    explicit TAsioPropertiesModel(IASIO& port);
    ~TAsioPropertiesModel() override;
    TAsioPropertiesModel(const TAsioPropertiesModel&) = delete;
    TAsioPropertiesModel& operator=(const TAsioPropertiesModel&) = delete;

    void Refresh(int full) override;

    void ChooseDriver(int index);
    void ChooseClock(int index);
    // Any value the slider reports; sizes are multiples of the step.
    void MoveSlider(int frames);
    void OpenControlPanel() { port_.OpenControlPanel(); }
    // OK: the changes stay.
    void Accept() { accepted_ = true; }

    std::vector<TStr> drivers;
    int driverSelected = -1;
    std::vector<TStr> clocks;
    int clockSelected = -1;
    int sliderMinimum = kSliderStep;
    int sliderMaximum = kSliderStep;
    int sliderValue = 0;
    TStr sizeText;
    TStr minimumText;

private:
    void FillClocks();

    IASIO& port_;
    int initialDriver_;
    int initialClock_;
    int initialSize_;
    bool accepted_ = false;
};
