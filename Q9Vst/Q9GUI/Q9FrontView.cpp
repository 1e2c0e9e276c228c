#include "Q9FrontView.h"

#include "CFrame.h"
#include "EditorTags.h"
#include "Q9Button.h"
#include "Q9Edit.h"
#include "Q9Editor.h"
#include "Q9Fader.h"
#include "Q9Knob.h"
#include "Q9ParameterTable.h"

#include <new>

namespace {

using namespace EditorTag;
using q9param::kExpression;
using Placed = Q9Page::Placed;
constexpr int kLastSwitchTag = q9param::kVelocityOn;
constexpr CColor kUpperSplitColour {127, 127, 127};
constexpr CColor kPedalSplitColour {249, 134, 15};

constexpr Q9Page::DrawbarLayout kDrawbars {169, 291, 464, 17, 75, -50, {8, 8, 9, 9, 7, 9, 7, 7, 9}};

constexpr Placed kSwitches[] = {{24, 58, 349, 6}, {26, 56, 102, 0}, {27, 84, 102, 1}, {28, 628, 102, 2},
    {29, 656, 102, 3}, {30, 684, 102, 4}, {31, 712, 102, 5}};

}  // namespace

Q9FrontView::Q9FrontView(CFrame* frame, Q9Editor* editor) : Q9Page(frame, editor, kBackground)
{
    if (!frame)
        return;
    Q9Edit& q9 = editor->plugin();
    for (int tag = 0; tag < q9param::kRotorSpeed; ++tag)
        controls.add(makeDrawbar(kDrawbars, tag), q9.getParameter(tag), q9OutController(tag));
    for (const Placed& s : kSwitches) {
        CBitmap* bitmap = editor->getBitmap(s.bitmap);
        controls.add(new (std::nothrow) Q9Button(placedRect(s.x, s.y, bitmap, 3), editor, s.tag, bitmap),
            q9.getParameter(s.tag), q9OutController(s.tag));
    }
    CBitmap* pedal = editor->getBitmap(18);
    controls.add(new (std::nothrow) Q9Fader(placedRect(591, 364, pedal, 16), editor, kExpression, 16, pedal),
        q9.getParameter(kExpression), q9OutController(kExpression));
    // The plug-in answers the bank number 0 to 9 for the bank parameter.
    CBitmap* bank = editor->getBitmap(10);
    controls.add(new (std::nothrow) Q9Knob(placedRect(23, 171, bank, 10), editor, kBankKnob, 10, bank),
        q9.getParameter(kBankKnob) / 9.0f, 0);
    CBitmap* mode = editor->getBitmap(12);
    controls.add(new (std::nothrow) Q9Knob(placedRect(113, 102, mode, 6), editor, kVibratoMode, 6, mode),
        q9.getParameter(kVibratoMode), 0);
    buildKeyboards();
}

// In this order, so that each keyboard lies over the controls and the ones
// built before it.
void Q9FrontView::buildKeyboards()
{
    struct Keyboard {
        int id;
        int top;
        const Q9Manual::Positions& positions;
        int octaveWidth;
        int octaves;
        int firstNote;
        int firstBitmap;
        bool transparentWhites;
    };
    const Keyboard keyboards[] = {
        {Q9Manual::kUpperRow, 152, Q9Manual::kPresetRows, 109, 1, 0, 33, true},
        {0, 152, Q9Manual::kManuals, 109, 5, 36, 45, true},
        {Q9Manual::kLowerRow, 252, Q9Manual::kPresetRows, 109, 1, 0, 58, true},
        {1, 252, Q9Manual::kManuals, 109, 5, 36, 70, true},
        {2, 364, Q9Manual::kPedals, 198, 2, 36, 83, false},
    };
    Q9Edit& q9 = editor->plugin();
    for (const Keyboard& k : keyboards) {
        auto manual = std::unique_ptr<Q9Manual>(new (std::nothrow) Q9Manual(k.id));
        if (!manual)
            continue;
        manual->build(
            k.top, k.positions, k.octaveWidth, k.octaves, k.firstNote, editor, k.firstBitmap, k.transparentWhites);
        if (k.id == Q9Manual::kUpperRow)
            manual->setKeyByIndex(q9.currentPreset.load(std::memory_order_relaxed), true);
        else if (k.id == Q9Manual::kLowerRow)
            manual->setKeyByIndex(q9.markedPresetKey.load(std::memory_order_relaxed), true);
        else if (k.id == 0) {
            // A remembered 0 is no split: it lies outside the manual.
            manual->markKey(q9.markedSplitKeys[0], true, kUpperSplitColour);
            manual->markKey(q9.markedSplitKeys[1], true, kPedalSplitColour);
        }
        manuals[k.id] = std::move(manual);
    }
}

void Q9FrontView::update(int tag, float value)
{
    CControl* control = getControl(tag);
    if (!control || tag > kVibratoMode)
        return;
    if (tag == kBankKnob)
        control->setValue(value / 9.0f);
    else if (tag <= kLastSwitchTag || tag == kVibratoMode)
        control->setValue(value);
}

OxVManual* Q9FrontView::getManual(int index)
{
    return index >= 0 && index < static_cast<int>(manuals.size()) ? manuals[index].get() : nullptr;
}
