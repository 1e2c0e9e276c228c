/*
 * Builds the keyboard page inside the frame and keeps it in step with the plug-in. The constructor
 * reads each control's starting value from the plug-in and then builds the keyboards over the
 * controls. update takes the editor's noted tags and sets the matching control, scaling the bank
 * number to the knob's range. getManual hands the editor a keyboard by id, for split marks and
 * preset keys.
 */
#include "Q9FrontView.h"

#include "Q9Button.h"
#include "Q9Editor.h"
#include "Q9Fader.h"
#include "Q9Knob.h"
#include "Q9Vst/Q9Bootstrap/Q9ParameterTable.h"
#include "platform/vst2/AudioEffectX.h"
#include "platform/vstgui/CFrame.h"

#include <new>

namespace {

using namespace q9param;
using EditorBitmap::imagesOf;
using Placed = Q9Page::Placed;
// Switch tags run up to kVelocityOn; update passes their values through unscaled.
constexpr int kLastSwitchTag = kVelocityOn;
// The same colours as in the editor's showSplitKeys, so markers made at build time match later
// ones.
constexpr CColor kUpperSplitColour {127, 127, 127};
constexpr CColor kPedalSplitColour {249, 134, 15};

constexpr Q9Page::DrawbarLayout kDrawbars {169, 291, 464, 17, 75, -50,
    {EditorBitmap::kKeyboardSubDrawbar, EditorBitmap::kKeyboardSubDrawbar, EditorBitmap::kKeyboardMainDrawbar,
        EditorBitmap::kKeyboardMainDrawbar, EditorBitmap::kKeyboardHighDrawbar, EditorBitmap::kKeyboardMainDrawbar,
        EditorBitmap::kKeyboardHighDrawbar, EditorBitmap::kKeyboardHighDrawbar, EditorBitmap::kKeyboardMainDrawbar}};

constexpr Placed kSwitches[] = {{kRotorSpeed, 58, 349, EditorBitmap::kKeyboardRotorSwitch},
    {kLowerVibrato, 56, 102, EditorBitmap::kKeyboardSwitches},
    {kUpperVibrato, 84, 102, EditorBitmap::kKeyboardSwitches + 1},
    {kPercussionOn, 628, 102, EditorBitmap::kKeyboardSwitches + 2},
    {kDriveOn, 656, 102, EditorBitmap::kKeyboardSwitches + 3},
    {kRotorOn, 684, 102, EditorBitmap::kKeyboardSwitches + 4},
    {kVelocityOn, 712, 102, EditorBitmap::kKeyboardSwitches + 5}};

}  // namespace

Q9FrontView::Q9FrontView(CFrame* frame, Q9Editor* editor) : Q9Page(frame, editor, kBackground)
{
    if (!frame)
        return;
    AudioEffectX& q9 = editor->plugin();
    // Tags below kRotorSpeed are drawbars, one control per tag, laid out by kDrawbars.
    for (int tag = 0; tag < kRotorSpeed; ++tag)
        controls.add(makeDrawbar(kDrawbars, tag), q9.getParameter(tag), q9OutController(tag));
    for (const Placed& s : kSwitches) {
        CBitmap* bitmap = editor->getBitmap(s.bitmap);
        controls.add(new (std::nothrow)
                         Q9Button(placedRect(s.x, s.y, bitmap, imagesOf(s.bitmap)), editor, s.tag, bitmap),
            q9.getParameter(s.tag), q9OutController(s.tag));
    }
    constexpr int kPedalImages = imagesOf(EditorBitmap::kKeyboardExpression);
    CBitmap* pedal = editor->getBitmap(EditorBitmap::kKeyboardExpression);
    controls.add(new (std::nothrow)
                     Q9Fader(placedRect(591, 364, pedal, kPedalImages), editor, kExpression, kPedalImages, pedal),
        q9.getParameter(kExpression), q9OutController(kExpression));
    // The plug-in answers the bank number 0 to 9 for the bank parameter.
    constexpr int kBankImages = imagesOf(EditorBitmap::kBankKnob);
    CBitmap* bank = editor->getBitmap(EditorBitmap::kBankKnob);
    // The bank knob is given the plug-in's bank 0 to 9 divided by 9.
    controls.add(new (std::nothrow) Q9Knob(
                     placedRect(23, 171, bank, kBankImages), editor, IOrganEditing::kBankParameter, kBankImages, bank),
        q9.getParameter(IOrganEditing::kBankParameter) / 9.0f, 0);
    constexpr int kModeImages = imagesOf(EditorBitmap::kModeKnob);
    CBitmap* mode = editor->getBitmap(EditorBitmap::kModeKnob);
    controls.add(new (std::nothrow) Q9Knob(placedRect(113, 102, mode, kModeImages), editor,
                     IOrganEditing::kVibratoModeParameter, kModeImages, mode),
        q9.getParameter(IOrganEditing::kVibratoModeParameter), 0);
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
        {Q9Manual::kUpperRow, 152, Q9Manual::kPresetRows, 109, 1, 0, EditorBitmap::kUpperPresetKeys, true},
        {Q9Manual::kUpperManual, 152, Q9Manual::kManuals, 109, 5, 36, EditorBitmap::kUpperKeys, true},
        {Q9Manual::kLowerRow, 252, Q9Manual::kPresetRows, 109, 1, 0, EditorBitmap::kLowerPresetKeys, true},
        {Q9Manual::kLowerManual, 252, Q9Manual::kManuals, 109, 5, 36, EditorBitmap::kLowerKeys, true},
        {Q9Manual::kPedalBoard, 364, Q9Manual::kPedals, 198, 2, 36, EditorBitmap::kPedalKeys, false},
    };
    const IOrganEditing& organ = editor->editing();
    for (const Keyboard& k : keyboards) {
        // A keyboard that cannot be allocated is skipped, and getManual returns null for its id.
        auto manual = std::unique_ptr<Q9Manual>(new (std::nothrow) Q9Manual(k.id));
        if (!manual)
            continue;
        manual->build(
            k.top, k.positions, k.octaveWidth, k.octaves, k.firstNote, editor, k.firstBitmap, k.transparentWhites);
        if (k.id == Q9Manual::kUpperRow)
            manual->setKeyByIndex(organ.selectedPresetKey(), true);
        else if (k.id == Q9Manual::kLowerRow)
            manual->setKeyByIndex(organ.markedPresetKey(), true);
        else if (k.id == Q9Manual::kUpperManual) {
            // A remembered 0 is no split: it lies outside the manual.
            const std::array<int, 2> marks = organ.splitMarks();
            manual->markKey(marks[0], true, kUpperSplitColour);
            manual->markKey(marks[1], true, kPedalSplitColour);
        }
        // Stored by id, so every id in the table must be below the array's size of five.
        manuals[k.id] = std::move(manual);
    }
}

void Q9FrontView::update(int tag, float value)
{
    CControl* control = getControl(tag);
    // Tags past the vibrato mode are ignored; so is a tag above kLastSwitchTag unless it is the
    // bank or vibrato-mode knob.
    if (!control || tag > IOrganEditing::kVibratoModeParameter)
        return;
    // The bank arrives as 0 to 9: bank 9 sets the knob to 1.0.
    if (tag == IOrganEditing::kBankParameter)
        control->setValue(value / 9.0f);
    else if (tag <= kLastSwitchTag || tag == IOrganEditing::kVibratoModeParameter)
        control->setValue(value);
}

OxVManual* Q9FrontView::getManual(int index)
{
    // An id outside the array, or a keyboard that was not built, gives null.
    return index >= 0 && index < static_cast<int>(manuals.size()) ? manuals[index].get() : nullptr;
}
