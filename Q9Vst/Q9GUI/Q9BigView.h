// The control page: every parameter on one panel (larger drawbars, the
// switches, the expression pedal, 22 knobs), the rotor and drive displays
// that the engine feeds, and the program number, bank and name fields.
#pragma once

#include "EditorBitmaps.h"
#include "Q9Page.h"

class CFrame;
class Q9Editor;

class Q9BigView : public Q9Page {
public:
    static constexpr int kBackground = EditorArt::kControlBackground.id;

    Q9BigView(CFrame* frame, Q9Editor* editor);

    void update(int tag, float value) override;

private:
    using Made = std::array<CControl*, PageControls::kSlots>;
    // The drawbars, switches, pedal and knobs in the order they are made.
    void createControls(Made& made);
    void createFields();
};
