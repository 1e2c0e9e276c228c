#include "Q9Key.h"

#include "Q9Editor.h"
#include "Q9Manual.h"
#include "Q9Vst/Q9Bootstrap/IOrganEditing.h"
#include "platform/vstgui/CFrame.h"

#include <algorithm>

namespace {

constexpr int kNoteOn = 0x90;
constexpr int kClickVelocity = 64;

}  // namespace

Q9Key::Q9Key(const CRect& size, Q9Manual* manual, Q9Editor* editor, int note, CBitmap* bitmap, bool forward)
    : CControl(size, nullptr, note, bitmap), manual(manual), editor(editor), manualId(manual->getManualId()),
      forward(forward)
{
    value = 0.0f;
}

void Q9Key::draw(CDrawContext* context)
{
    value = std::clamp(value, 0.0f, 1.0f);
    const int imageHeight = bitmap ? bitmap->getHeight() / 2 : 0;
    context->drawBitmap(bitmap, size, {0, value != 0.0f ? imageHeight : 0}, transparent);
    if (marked) {
        const int centre = size.left + size.width() / 2;
        const int bottom = size.bottom;
        const CPoint right[] = {{centre - 3, bottom - 26}, {centre + 3, bottom - 21}, {centre - 3, bottom - 16}};
        const CPoint left[] = {{centre - 3, bottom - 21}, {centre + 3, bottom - 26}, {centre + 3, bottom - 16}};
        context->fillPolygon(markerSide == 1 ? right : left, 3, markerColour);
    }
    setDirty(false);
}

void Q9Key::mouse(CDrawContext* context, CPoint& where)
{
    if (!forward) {
        play(context);
        return;
    }
    manual->darkenAll();
    value = 1.0f;
    manual->onKeyClicked(manualId, tag);
    setDirty();
}

// The note sounds from the press until the left button lets go, the window
// closes or the key leaves the page. The keyboard may be deleted meanwhile
// (a page change inside the host's idle), so only the key's own fields and
// the editor are used after the press; the frame deletes the key once this
// returns.
void Q9Key::play(CDrawContext* context)
{
    if (!frame)
        return;
    IOrganEditing& q9 = editor->editing();
    value = 1.0f;
    setDirty();
    editor->postUpdate();
    const bool sounding = q9.playScreenKey(tag, kClickVelocity, manualId);
    if (sounding)
        q9.queueMidiOut(kNoteOn + manualId, tag, kClickVelocity);
    while (!frame->isClosed() && frame->isChild(this) && (context->getMouseButtons() & kLButton))
        frame->doIdleStuff();
    value = 0.0f;
    setDirty();
    // The plug-in itself went inside the loop: nothing is left to release.
    if (!frame->getEditor())
        return;
    editor->postUpdate();
    if (sounding) {
        q9.playScreenKey(tag, 0, manualId);
        q9.queueMidiOut(kNoteOn + manualId, tag, 0);
    }
}

void Q9Key::setKeyState(int state)
{
    if (forward) {
        manual->darkenAll();
        value = 1.0f;
    } else {
        value = state > 0 ? 1.0f : 0.0f;
    }
    setDirty();
    editor->postUpdate();
}

void Q9Key::setMarker(bool shown, int side, CColor colour)
{
    marked = shown;
    markerSide = side;
    markerColour = colour;
    setDirty();
}
