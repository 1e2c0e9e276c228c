/*
 * Builds the control page from placement tables: the drawbars, switches, rotor-speed switch,
 * expression fader and knobs, then the engine displays and the program fields. Controls are made
 * in table order but collected in a tag-indexed array, so they can be added in tag order, which is
 * also the stacking order. update routes a value by tag: the fields get new text, switching the
 * rotor off clears both rotor displays, and parameter and display controls take the value.
 */
#include "Q9BigView.h"

#include "EditorTags.h"
#include "Q9BankNumEdit.h"
#include "Q9Button.h"
#include "Q9Editor.h"
#include "Q9Fader.h"
#include "Q9Knob.h"
#include "Q9PresetNumEdit.h"
#include "Q9TextEdit.h"
#include "Q9Vst/Q9Bootstrap/Q9ParameterTable.h"
#include "Q9Vst/Q9Bootstrap/Q9Program.h"
#include "platform/vst2/AudioEffectX.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/CMovieBitmap.h"

#include <new>

namespace {

using namespace EditorTag;
using namespace q9param;
using EditorBitmap::imagesOf;
using Placed = Q9Page::Placed;
constexpr int kExpressionRange = 50;
constexpr CColor kFieldColour {37, 35, 32};

// Handed to makeDrawbar for each drawbar tag; the bitmap list gives every drawbar its own image.
constexpr Q9Page::DrawbarLayout kDrawbars {57, 233, 487, 26, 253, -70,
    {EditorBitmap::kControlSubDrawbar, EditorBitmap::kControlSubDrawbar, EditorBitmap::kControlMainDrawbar,
        EditorBitmap::kControlMainDrawbar, EditorBitmap::kControlHighDrawbar, EditorBitmap::kControlMainDrawbar,
        EditorBitmap::kControlHighDrawbar, EditorBitmap::kControlHighDrawbar, EditorBitmap::kControlMainDrawbar}};

// The switches, all sized by the bitmap of the first.
constexpr Placed kSwitches[] = {{kLowerVibrato, 56, 388, EditorBitmap::kControlSwitches},
    {kUpperVibrato, 115, 388, EditorBitmap::kControlSwitches + 1},
    {kPercussionOn, 319, 388, EditorBitmap::kControlSwitches + 2},
    {kDriveOn, 378, 388, EditorBitmap::kControlSwitches + 3}, {kRotorOn, 437, 388, EditorBitmap::kControlSwitches + 4},
    {kVelocityOn, 496, 388, EditorBitmap::kControlSwitches + 5}};
constexpr int kSwitchSizeBitmap = EditorBitmap::kControlSwitches;

// The knobs in the order they are made.
using EditorBitmap::kKnob;
constexpr Placed kKnobs[] = {{kPercussionVolume, 69, 89, kKnob}, {kPercussionDecay, 117, 89, kKnob},
    {kVibratoMix, 69, 155, kKnob}, {kVibratoDepth, 117, 155, kKnob}, {kKeyClick, 174, 155, kKnob},
    {kVolume, 323, 89, kKnob}, {kDrive, 274, 89, kKnob}, {kBody, 274, 145, kKnob}, {kBright, 323, 145, kKnob},
    {kHornSlow, 399, 89, kKnob}, {kHornFast, 448, 89, kKnob}, {kHornAcceleration, 496, 89, kKnob},
    {kHornTone, 545, 89, kKnob}, {kDrumSlow, 399, 155, kKnob}, {kDrumFast, 448, 155, kKnob},
    {kDrumAcceleration, 496, 155, kKnob}, {kDrumTone, 545, 155, kKnob}, {kBalance, 627, 89, kKnob},
    {kPan, 676, 89, kKnob}, {kSpread, 627, 145, kKnob}, {kDistance, 676, 145, kKnob},
    {kPercussionHarmonic, 174, 82, EditorBitmap::kHarmonicKnob}};

// The engine's displays, made in this order.
constexpr Placed kDisplays[] = {{kDriveDisplay, 249, 90, EditorBitmap::kDisplay},
    {kBassDisplay, 375, 155, EditorBitmap::kDisplay}, {kTrebleDisplay, 375, 90, EditorBitmap::kDisplay}};

}  // namespace

Q9BigView::Q9BigView(CFrame* frame, Q9Editor* editor) : Q9Page(frame, editor, kBackground)
{
    if (!frame)
        return;
    // Starts zero-filled, so a tag that is never made stays null and add skips it.
    Made made {};
    createControls(made);
    for (const Placed& d : kDisplays) {
        CBitmap* bitmap = editor->getBitmap(d.bitmap);
        // nothrow new yields null on failure, and add then leaves that display out.
        made[d.tag] = new (std::nothrow)
            CMovieBitmap(placedRect(d.x, d.y, bitmap, imagesOf(d.bitmap)), editor, d.tag, imagesOf(d.bitmap), bitmap);
    }
    // The stacking order is the tag order.
    AudioEffectX& q9 = editor->plugin();
    // Each parameter control starts at the plug-in's current value and gets its MIDI out
    // controller.
    for (int tag = 0; tag <= kLastParameter; ++tag)
        controls.add(made[tag], q9.getParameter(tag), q9OutController(tag));
    // Displays start at 0 and have no controller.
    for (int tag = kTrebleDisplay; tag <= kDriveDisplay; ++tag)
        controls.add(made[tag], 0.0f, 0);
    // The fields are added last, so they lie above every other control.
    createFields();
}

void Q9BigView::createControls(Made& made)
{
    for (int tag = 0; tag < kRotorSpeed; ++tag)
        made[tag] = makeDrawbar(kDrawbars, tag);
    // The rect of every switch is taken from this one bitmap, while each switch draws its own
    // bitmap.
    const CBitmap* sizing = editor->getBitmap(kSwitchSizeBitmap);
    for (const Placed& s : kSwitches)
        made[s.tag] = new (std::nothrow) Q9Button(
            placedRect(s.x, s.y, sizing, imagesOf(kSwitchSizeBitmap)), editor, s.tag, editor->getBitmap(s.bitmap));
    CBitmap* speed = editor->getBitmap(EditorBitmap::kControlRotorSwitch);
    made[kRotorSpeed] = new (std::nothrow)
        Q9Button(placedRect(179, 396, speed, imagesOf(EditorBitmap::kControlRotorSwitch)), editor, kRotorSpeed, speed);
    // The fader's rect and its image count come from the same constant, so they agree.
    constexpr int kPedalImages = imagesOf(EditorBitmap::kControlExpression);
    CBitmap* pedal = editor->getBitmap(EditorBitmap::kControlExpression);
    auto* expression =
        new (std::nothrow) Q9Fader(placedRect(559, 394, pedal, kPedalImages), editor, kExpression, kPedalImages, pedal);
    // A failed allocation leaves expression null, so the drag range is skipped and add leaves the
    // fader out.
    if (expression)
        expression->setDragRange(kExpressionRange);
    made[kExpression] = expression;
    for (const Placed& k : kKnobs) {
        CBitmap* bitmap = editor->getBitmap(k.bitmap);
        const int images = imagesOf(k.bitmap);
        made[k.tag] = new (std::nothrow) Q9Knob(placedRect(k.x, k.y, bitmap, images), editor, k.tag, images, bitmap);
    }
}

void Q9BigView::createFields()
{
    AudioEffectX& q9 = editor->plugin();
    const int program = q9.getProgram();
    auto* number = new (std::nothrow) Q9PresetNumEdit({289, 30, 322, 42}, editor, kProgramNumber, kFieldColour);
    // The preset field takes the program as a float, and the bank field below takes it as an int.
    if (number)
        number->setProgramNumber(static_cast<float>(program));
    controls.add(number, static_cast<float>(program), 0);
    auto* bank = new (std::nothrow) Q9BankNumEdit({338, 30, 371, 42}, editor, kBankAndKey, kFieldColour);
    if (bank)
        bank->setProgramNumber(program);
    controls.add(bank, static_cast<float>(program), 0);
    // The buffer holds the name length plus a terminator and starts empty, then getProgramName
    // fills it.
    char name[Q9Program::kNameLength + 1] = "";
    q9.getProgramName(name);
    controls.add(new (std::nothrow) Q9TextEdit({421, 30, 567, 42}, editor, kName, name, kFieldColour), 0.0f, 0);
}

void Q9BigView::update(int tag, float value)
{
    CControl* control = getControl(tag);
    // Tags past kName, such as the menu tags, are not shown by this page, and neither is any tag
    // with no control here.
    if (!control || tag > kName)
        return;
    switch (tag) {
    case kProgramNumber:
        static_cast<Q9PresetNumEdit*>(control)->setProgramNumber(value);
        return;
    case kBankAndKey:
        // The bank field's value is set here, because its setProgramNumber writes only the text.
        control->setValue(value);
        static_cast<Q9BankNumEdit*>(control)->setProgramNumber(static_cast<int>(value));
        return;
    case kName: {
        // The value is not used for the name; the name is read again from the plug-in.
        char name[Q9Program::kNameLength + 1] = "";
        editor->plugin().getProgramName(name);
        static_cast<Q9TextEdit*>(control)->setText(name);
        return;
    }
    case kRotorOn:
        // When the rotor switch goes off, both rotor displays are set to 0.
        if (value < 1.0f) {
            update(kTrebleDisplay, 0.0f);
            update(kBassDisplay, 0.0f);
        }
        break;
    default:
        break;
    }
    // Only parameter and display tags take the value here; the program fields have already
    // returned.
    if (tag <= kLastParameter || (tag >= kTrebleDisplay && tag <= kDriveDisplay))
        control->setValue(value);
}
