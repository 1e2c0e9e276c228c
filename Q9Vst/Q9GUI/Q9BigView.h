// The control page: every parameter on one panel (larger drawbars, the
// switches, the expression pedal, 22 knobs), the rotor and drive displays
// that the engine feeds, and the program number, bank and name fields.
#pragma once

#include "OxVView.h"
#include "PageControls.h"
#include "SharedBitmap.h"

class CFrame;
class Q9Editor;

class Q9BigView : public OxVView {
public:
    static constexpr int kBackground = 10002;

    Q9BigView(CFrame* frame, Q9Editor* editor);
    ~Q9BigView() override;

    void update(int tag, float value) override;
    CControl* getControl(int tag) override;

private:
    using Made = std::array<CControl*, PageControls::kSlots>;
    // The drawbars, switches, pedal and knobs in the order they are made.
    void createControls(Made& made);
    void createFields();

    PageControls controls;
    CFrame* frame;
    Q9Editor* editor;
    SharedBitmap background {kBackground};
};
