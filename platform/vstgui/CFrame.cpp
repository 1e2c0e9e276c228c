/*
 * Runs the editor window: owns the views, a back buffer and its Cairo context, and passes input
 * and presentation to a platform backend. Views and edits only collect dirty rectangles. idle
 * merges these into at most 16 areas, repaints each into the back buffer and gives their union to
 * the backend in one present. A tracking counter is raised around each call into a view's mouse
 * handler, the popup and the edit-box commit. While it is above zero, views removed with delete
 * are kept in removed and freed when it returns to zero. closed stops drawing, polling and presses
 * without freeing anything.
 */
#include "CFrame.h"

#include "AEffGUIEditor.h"
#include "CTextEdit.h"

#include <algorithm>
#include <new>

CFrame* CFrame::open(const CRect& size, void* parent, AEffGUIEditor* editor)
{
    // The backend comes first; without a window, nothing else is allocated.
    std::unique_ptr<FrameBackend> backend = makeFrameBackend(parent, size.width(), size.height());
    if (!backend)
        return nullptr;
    auto* frame = new (std::nothrow) CFrame(size, editor, std::move(backend));
    // A back buffer Cairo could not make leaves cr null. The frame is then deleted, and its
    // destructor still destroys that surface.
    if (frame && !frame->cr) {
        delete frame;
        return nullptr;
    }
    return frame;
}

CFrame::CFrame(const CRect& size, AEffGUIEditor* editor, std::unique_ptr<FrameBackend> backend)
    : size(size), editor(editor), backend(std::move(backend)),
      backBuffer(cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width(), size.height())),
      cr(cairo_surface_status(backBuffer) == CAIRO_STATUS_SUCCESS ? cairo_create(backBuffer) : nullptr),
      context(this, cr)
{
    views.reserve(256);
    removed.reserve(256);
}

CFrame::~CFrame()
{
    // The box is closed before the views are deleted, because closing it reads the field's
    // rectangle and calls the backend.
    closeEditBox();
    for (CView* view : views)
        delete view;
    deleteRemoved();
    if (cr)
        cairo_destroy(cr);
    cairo_surface_destroy(backBuffer);
}

void CFrame::addView(CView* view)
{
    view->setFrame(this);
    views.push_back(view);
    // The new view is marked dirty, so the next idle paints it.
    view->setDirty(true);
}

void CFrame::removeView(CView* view, bool withDelete)
{
    const auto found = std::find(views.begin(), views.end(), view);
    if (found == views.end())
        return;
    views.erase(found);
    invalidate(view->getViewSize());
    // The edit box and modal pointers to the view are cleared, so neither outlives it.
    if (view == editing)
        closeEditBox();
    if (view == modal)
        modal = nullptr;
    if (!withDelete)
        return;
    // Inside a tracking loop the view's own handler may be on the stack. Its deletion then waits
    // for the outermost endTracking.
    if (tracking > 0)
        removed.push_back(view);
    else
        delete view;
}

bool CFrame::isChild(const CView* view) const
{
    return std::find(views.begin(), views.end(), view) != views.end();
}

void CFrame::deleteRemoved()
{
    for (CView* view : removed)
        delete view;
    removed.clear();
}

void CFrame::invalidate(const CRect& area)
{
    // The area is clipped to the frame. It is then merged into the first stored area it meets;
    // otherwise it takes a new slot, and once all 16 slots are used the last one absorbs it. Areas
    // {0,0,10,10} and {5,5,20,20} become {0,0,20,20}.
    const CRect clipped = area.intersection(size);
    if (clipped.isEmpty())
        return;
    for (int i = 0; i < areaCount; ++i) {
        if (areas[i].meets(clipped)) {
            areas[i] = areas[i].united(clipped);
            return;
        }
    }
    if (areaCount < kMaxAreas) {
        areas[areaCount++] = clipped;
        return;
    }
    areas[kMaxAreas - 1] = areas[kMaxAreas - 1].united(clipped);
}

void CFrame::idle()
{
    // Nothing is drawn once closed or when the backend reports its window gone, and the stored
    // areas are kept.
    if (closed || !backend->alive())
        return;
    for (CView* view : views) {
        if (view->isDirty())
            invalidate(view->getViewSize());
    }
    if (areaCount == 0)
        return;
    CRect shown;
    // Painting may mark more (a view that redraws a neighbour); those wait
    // for the next idle.
    const int count = areaCount;
    areaCount = 0;
    for (int i = 0; i < count; ++i) {
        paint(areas[i]);
        shown = shown.united(areas[i]);
    }
    // One present covers the union of every area painted this time.
    backend->present(backBuffer, shown);
}

void CFrame::redraw()
{
    // Pending areas are dropped, because the whole frame replaces them.
    areaCount = 0;
    invalidate(size);
    idle();
}

void CFrame::restoreExposed()
{
    if (!closed && backend->alive())
        backend->restoreExposed(backBuffer);
}

void CFrame::paint(const CRect& area)
{
    cairo_save(cr);
    cairo_rectangle(cr, area.left, area.top, area.width(), area.height());
    cairo_clip(cr);
    // The background is drawn at the frame's full size and clipped to the area. Without a
    // background the area is filled black.
    if (background)
        context.drawBitmap(background, size);
    else
        context.fillRect(area, {0, 0, 0});
    // Views are drawn in stacking order, so later views cover earlier ones. The edit box is drawn
    // above them all.
    for (CView* view : views) {
        if (view->getViewSize().meets(area))
            view->draw(&context);
    }
    if (editing && editing->getViewSize().meets(area))
        paintEditBox();
    cairo_restore(cr);
    // Flushed so the backend sees the finished pixels when it reads the buffer.
    cairo_surface_flush(backBuffer);
}

void CFrame::pollEvents(int timeoutMs)
{
    if (!closed)
        backend->poll(*this, timeoutMs);
}

void CFrame::doIdleStuff()
{
    // Skipped once the editor has detached or the frame has closed.
    if (editor && !closed)
        editor->doIdleStuff();
}

void CFrame::paintEditBox()
{
    const CRect box = editing->getViewSize();
    context.fillRect(box, {255, 255, 255});
    context.frameRect(box, {0, 0, 0});
    const CRect inside {box.left + 1, box.top, box.right - 1, box.bottom};
    // With the whole text selected, a blue band as wide as the text plus two pixels is drawn,
    // capped at the outline, with white text over it.
    if (editLine.allSelected()) {
        const int width = static_cast<int>(context.textWidth(editLine.text().c_str(), kNormalFontSmall));
        context.fillRect(
            {inside.left + 1, box.top + 1, std::min(inside.left + 2 + width, box.right - 1), box.bottom - 1},
            {51, 102, 204});
        context.drawString(editLine.text().c_str(), inside, kNormalFontSmall, {255, 255, 255}, false);
        return;
    }
    // A text wider than the box slides left as far as the caret needs to
    // stay inside it.
    const std::string before = editLine.text().substr(0, editLine.caret());
    const int caret = static_cast<int>(context.textWidth(before.c_str(), kNormalFontSmall));
    // Example: with an inner width of 100 and the caret 120 pixels in, scroll is 120 - 97 = 23.
    // The caret then lands 98 pixels into the inner area.
    const int scroll = std::max(0, caret - (inside.width() - 3));
    cairo_save(cr);
    cairo_rectangle(cr, inside.left, inside.top, inside.width(), inside.height());
    cairo_clip(cr);
    // The string's rect starts scroll pixels further left, and the clip on inside hides what
    // slides out.
    context.drawString(editLine.text().c_str(), {inside.left - scroll, inside.top, inside.right, inside.bottom},
        kNormalFontSmall, {0, 0, 0}, false);
    cairo_restore(cr);
    const int x = inside.left + 1 + caret - scroll;
    context.fillRect({x, box.top + 1, x + 1, box.bottom - 1}, {0, 0, 0});
}

void CFrame::openEditBox(CTextEdit* field, const std::string& text)
{
    if (closed || !field)
        return;
    // Opening over another field closes that box without committing it. Reopening the same field
    // restarts the line.
    if (editing && editing != field)
        closeEditBox();
    // Text input begins only when no box was open, matching the single endTextInput in
    // closeEditBox.
    if (!editing)
        backend->beginTextInput();
    editing = field;
    editLine.start(text, field->getMaxLength());
    invalidate(field->getViewSize());
}

void CFrame::closeEditBox()
{
    if (!editing)
        return;
    invalidate(editing->getViewSize());
    // The field is also marked dirty, so it repaints its own content once the box is gone.
    editing->setDirty();
    editing = nullptr;
    backend->endTextInput();
}

bool CFrame::onKeyDown(const VstKeyCode& key)
{
    if (!editing)
        return false;
    switch (editLine.key(key)) {
    case CEditLine::Outcome::kCommit:
        // looseFocus runs inside a tracking bracket, so a view it removes is not deleted while it
        // runs.
        ++tracking;
        editing->looseFocus();
        endTracking();
        break;
    case CEditLine::Outcome::kCancel:
        closeEditBox();
        break;
    case CEditLine::Outcome::kEdited:
        invalidate(editing->getViewSize());
        break;
    case CEditLine::Outcome::kIgnored:
        break;
    }
    // While a box is open, every key counts as taken, ignored ones included.
    return true;
}

void CFrame::endTracking()
{
    if (--tracking == 0)
        deleteRemoved();
}

int CFrame::popupMenu(const std::vector<CMenuItem>& items, const CRect& button)
{
    // Returns -1 without asking the backend.
    if (closed)
        return -1;
    ++tracking;
    const int chosen = backend->popupMenu(items, button);
    endTracking();
    return chosen;
}

void CFrame::mouseDown(CPoint where, int buttons)
{
    // Presses are dropped while any tracking loop runs, so a press cannot reenter a view mid-drag.
    if (closed || tracking > 0)
        return;
    // Recorded before any handler runs, for pressedButtons.
    lastPress = buttons;
    if (editing) {
        // A press inside the open box is swallowed. A press outside it commits the box first.
        if (editing->getViewSize().contains(where))
            return;
        ++tracking;
        editing->looseFocus();
        endTracking();
        // The commit may have closed the frame; if so, the press goes no further.
        if (closed)
            return;
    }
    // With a modal view, a press anywhere else, or on that view while it takes no mouse, goes
    // nowhere.
    if (modal) {
        if (modal->getMouseEnabled() && modal->getViewSize().contains(where)) {
            ++tracking;
            modal->mouse(&context, where);
            endTracking();
        }
        return;
    }
    // Searched from the top of the stack; only the first enabled view containing the point gets
    // the press.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        CView* view = *it;
        if (!view->getMouseEnabled() || !view->getViewSize().contains(where))
            continue;
        ++tracking;
        view->mouse(&context, where);
        endTracking();
        return;
    }
}

void CFrame::beginEdit(int tag)
{
    if (editor)
        editor->beginEdit(tag);
}

void CFrame::endEdit(int tag)
{
    if (editor)
        editor->endEdit(tag);
}

void CFrame::setCursor(CCursorType cursor)
{
    if (!closed)
        backend->setCursor(cursor);
}

int CFrame::buttons()
{
    // Once closed, no button reads as held.
    return closed ? 0 : backend->buttons();
}

CPoint CFrame::pointer()
{
    return backend->pointer();
}

long long CFrame::ticks()
{
    return backend->milliseconds();
}
