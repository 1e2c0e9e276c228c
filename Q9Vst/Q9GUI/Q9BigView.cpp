#include "Q9BigView.h"

#include "CFrame.h"
#include "CMovieBitmap.h"
#include "EditorTags.h"
#include "Q9BankNumEdit.h"
#include "Q9Button.h"
#include "Q9Edit.h"
#include "Q9Editor.h"
#include "Q9Fader.h"
#include "Q9Knob.h"
#include "Q9ParameterTable.h"
#include "Q9PresetNumEdit.h"
#include "Q9Program.h"
#include "Q9TextEdit.h"

#include <new>

namespace {

using namespace EditorTag;
using q9param::kExpression, q9param::kRotorOn, q9param::kRotorSpeed;
using Placed = Q9Page::Placed;
constexpr int kExpressionRange = 50;
constexpr CColor kFieldColour {37, 35, 32};

constexpr Q9Page::DrawbarLayout kDrawbars {57, 233, 487, 26, 253, -70, {27, 27, 28, 28, 26, 28, 26, 26, 28}};

// Switches 26 to 31, all sized by the bitmap of 26.
constexpr Placed kSwitches[] = {{26, 56, 388, 20}, {27, 115, 388, 21}, {28, 319, 388, 22}, {29, 378, 388, 23},
    {30, 437, 388, 24}, {31, 496, 388, 25}};
constexpr int kSwitchSizeBitmap = 20;

// The knobs in the order they are made; 34 is the percussion harmonic.
constexpr Placed kKnobs[] = {{32, 69, 89, 32}, {33, 117, 89, 32}, {35, 69, 155, 32}, {36, 117, 155, 32},
    {37, 174, 155, 32}, {39, 323, 89, 32}, {38, 274, 89, 32}, {40, 274, 145, 32}, {41, 323, 145, 32}, {42, 399, 89, 32},
    {43, 448, 89, 32}, {44, 496, 89, 32}, {45, 545, 89, 32}, {46, 399, 155, 32}, {47, 448, 155, 32}, {48, 496, 155, 32},
    {49, 545, 155, 32}, {50, 627, 89, 32}, {51, 676, 89, 32}, {52, 627, 145, 32}, {53, 676, 145, 32},
    {34, 174, 82, 31}};

// The engine's displays, made in this order.
constexpr Placed kDisplays[] = {
    {kDriveDisplay, 249, 90, 29}, {kBassDisplay, 375, 155, 29}, {kTrebleDisplay, 375, 90, 29}};

int imagesOf(int bitmap)
{
    switch (bitmap) {
    case 30:
        return 16;
    case 31:
        return 9;
    case 32:
        return 64;
    case 29:
        return 11;
    default:
        return 3;
    }
}

}  // namespace

Q9BigView::Q9BigView(CFrame* frame, Q9Editor* editor) : Q9Page(frame, editor, kBackground)
{
    if (!frame)
        return;
    Made made {};
    createControls(made);
    for (const Placed& d : kDisplays) {
        CBitmap* bitmap = editor->getBitmap(d.bitmap);
        made[d.tag] = new (std::nothrow)
            CMovieBitmap(placedRect(d.x, d.y, bitmap, imagesOf(d.bitmap)), editor, d.tag, imagesOf(d.bitmap), bitmap);
    }
    // The stacking order is the tag order.
    Q9Edit& q9 = editor->plugin();
    for (int tag = 0; tag <= kLastParameter; ++tag)
        controls.add(made[tag], q9.getParameter(tag), q9OutController(tag));
    for (int tag = kTrebleDisplay; tag <= kDriveDisplay; ++tag)
        controls.add(made[tag], 0.0f, 0);
    createFields();
}

void Q9BigView::createControls(Made& made)
{
    for (int tag = 0; tag < kRotorSpeed; ++tag)
        made[tag] = makeDrawbar(kDrawbars, tag);
    const CBitmap* sizing = editor->getBitmap(kSwitchSizeBitmap);
    for (const Placed& s : kSwitches)
        made[s.tag] =
            new (std::nothrow) Q9Button(placedRect(s.x, s.y, sizing, 3), editor, s.tag, editor->getBitmap(s.bitmap));
    CBitmap* speed = editor->getBitmap(19);
    made[kRotorSpeed] = new (std::nothrow) Q9Button(placedRect(179, 396, speed, 3), editor, kRotorSpeed, speed);
    CBitmap* pedal = editor->getBitmap(30);
    auto* expression = new (std::nothrow) Q9Fader(placedRect(559, 394, pedal, 16), editor, kExpression, 16, pedal);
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
    Q9Edit& q9 = editor->plugin();
    const int program = q9.getProgram();
    auto* number = new (std::nothrow) Q9PresetNumEdit({289, 30, 322, 42}, editor, kProgramNumber, kFieldColour);
    if (number)
        number->setProgramNumber(static_cast<float>(program));
    controls.add(number, static_cast<float>(program), 0);
    auto* bank = new (std::nothrow) Q9BankNumEdit({338, 30, 371, 42}, editor, kBankAndKey, kFieldColour);
    if (bank)
        bank->setProgramNumber(program);
    controls.add(bank, static_cast<float>(program), 0);
    char name[Q9Program::kNameLength + 1] = "";
    q9.getProgramName(name);
    controls.add(new (std::nothrow) Q9TextEdit({421, 30, 567, 42}, editor, kName, name, kFieldColour), 0.0f, 0);
}

void Q9BigView::update(int tag, float value)
{
    CControl* control = getControl(tag);
    if (!control || tag > kName)
        return;
    switch (tag) {
    case kProgramNumber:
        static_cast<Q9PresetNumEdit*>(control)->setProgramNumber(value);
        return;
    case kBankAndKey:
        control->setValue(value);
        static_cast<Q9BankNumEdit*>(control)->setProgramNumber(static_cast<int>(value));
        return;
    case kName: {
        char name[Q9Program::kNameLength + 1] = "";
        editor->plugin().getProgramName(name);
        static_cast<Q9TextEdit*>(control)->setText(name);
        return;
    }
    case kRotorOn:
        if (value < 1.0f) {
            update(kTrebleDisplay, 0.0f);
            update(kBassDisplay, 0.0f);
        }
        break;
    default:
        break;
    }
    if (tag <= kLastParameter || (tag >= kTrebleDisplay && tag <= kDriveDisplay))
        control->setValue(value);
}
