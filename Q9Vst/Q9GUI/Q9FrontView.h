// The keyboard page: the console with the drawbars, switches, the bank and
// vibrato-mode knobs and the expression pedal.
#pragma once

#include "OxVView.h"
#include "PageControls.h"
#include "SharedBitmap.h"

class CFrame;
class Q9Editor;

class Q9FrontView : public OxVView {
public:
    static constexpr int kBackground = 10000;

    Q9FrontView(CFrame* frame, Q9Editor* editor);
    ~Q9FrontView() override;

    void update(int tag, float value) override;
    CControl* getControl(int tag) override;

private:
    PageControls controls;
    CFrame* frame;
    Q9Editor* editor;
    SharedBitmap background {kBackground};
};
