// The keyboard page: the console with the drawbars, switches, the bank and
// vibrato-mode knobs, the expression pedal, both manuals, the pedal board
// and the two preset-key rows.
#pragma once

#include "EditorBitmaps.h"
#include "Q9Manual.h"
#include "Q9Page.h"

#include <array>
#include <memory>

class CFrame;
class Q9Editor;

class Q9FrontView : public Q9Page {
public:
    static constexpr int kBackground = EditorArt::kKeyboardBackground.id;

    Q9FrontView(CFrame* frame, Q9Editor* editor);

    void update(int tag, float value) override;
    OxVManual* getManual(int index) override;

private:
    void buildKeyboards();

    // Gone before the page's controls (they came last).
    std::array<std::unique_ptr<Q9Manual>, 5> manuals;
};
