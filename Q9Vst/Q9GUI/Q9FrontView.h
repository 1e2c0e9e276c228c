// The keyboard page: the console with the drawbars, switches, the bank and
// vibrato-mode knobs, the expression pedal, both manuals, the pedal board
// and the two preset-key rows.
#pragma once

#include "OxVView.h"
#include "PageControls.h"
#include "Q9Manual.h"
#include "SharedBitmap.h"

#include <array>
#include <memory>

class CFrame;
class Q9Editor;

class Q9FrontView : public OxVView {
public:
    static constexpr int kBackground = 10000;

    Q9FrontView(CFrame* frame, Q9Editor* editor);
    ~Q9FrontView() override;

    void update(int tag, float value) override;
    CControl* getControl(int tag) override;
    OxVManual* getManual(int index) override;

private:
    void buildKeyboards();

    PageControls controls;
    CFrame* frame;
    Q9Editor* editor;
    SharedBitmap background {kBackground};
    std::array<std::unique_ptr<Q9Manual>, 5> manuals;
};
