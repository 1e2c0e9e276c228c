/*
 * Shared behaviour of the program-number fields. A field draws its value's text over its
 * background or the red highlight. A click either opens the edit box or drags through the
 * programs. A drag sets the plug-in's program whenever the value moves off the drawn one and sends
 * a single program change when it ends. Taking focus loads the current program's text, and losing
 * focus hands the field to the editor.
 */
#include "Q9NumberEdit.h"

#include "ControlGestures.h"
#include "Q9Editor.h"
#include "platform/vst2/AudioEffectX.h"
#include "platform/vstgui/CFrame.h"

namespace {

constexpr float kProgramsPerPixel = 0.25f;

}  // namespace

Q9NumberEdit::Q9NumberEdit(const CRect& size, Q9Editor* editor, int tag, CColor background)
    : CTextEdit(size, editor, tag), editor(editor), background(background)
{
    // The value runs 0..kProgramCount-1, so a drag stops at the last program.
    vmax = static_cast<float>(IOrganEditing::kProgramCount - 1);
    setFont(kNormalFontSmall);
    setFontColor({255, 255, 255});
    setHoriAlign(kCenterText);
    setBackColor(background);
    setFrameColor(background);
}

void Q9NumberEdit::setHighlight(bool on)
{
    highlight = on;
    setDirty();
}

void Q9NumberEdit::draw(CDrawContext* context)
{
    context->fillRect(size, highlight ? kHighlight : background);
    context->drawString(textOf(static_cast<int>(value)).c_str(), size, font, fontColour, true);
    // Cleared after drawing, so the field is not repainted until setHighlight or a drag marks it
    // again.
    setDirty(false);
}

void Q9NumberEdit::mouse(CDrawContext* context, CPoint& where)
{
    if (!mouseEnabled || !frame)
        return;
    // Neither Control nor the right button is held, so the click opens the text box instead of
    // dragging.
    if (!(pressedButtons(*this) & (kControl | kRButton))) {
        takeFocus();
        return;
    }
    // One program change goes out for the whole drag, and no gesture: the
    // field is no host parameter.
    AudioEffectX& q9 = editor->plugin();
    IOrganEditing& organ = editor->editing();
    dragValue(*this, context, where, kProgramsPerPixel, [&] {
        if (value != drawnValue) {
            q9.setProgram(static_cast<int>(value));
            setDirty();
        }
    });
    // 0xC0 is a MIDI program change on the first channel, sent once with the value where the drag
    // ended.
    organ.queueMidiOut(0xC0, static_cast<int>(value), 0);
}

void Q9NumberEdit::takeFocus()
{
    // The box opens on the plug-in's current program, not on the field's value.
    text = textOf(editor->plugin().getProgram());
    CTextEdit::takeFocus();
}

void Q9NumberEdit::looseFocus()
{
    CTextEdit::looseFocus();
    editor->onNumberEdit(this);
}
