// The editor's window: owns its views (in stacking order, the last on top),
// the background and the back buffer. Views only mark themselves; idle
// repaints each dirty area into the back buffer (background, then every view
// meeting it, in stacking order) and shows the result with one copy.
#pragma once

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CEditLine.h"
#include "CView.h"
#include "FrameBackend.h"

#include <array>
#include <memory>
#include <vector>

class AEffGUIEditor;
class CTextEdit;

class CFrame {
public:
    // Null when no window can be made for parent.
    static CFrame* open(const CRect& size, void* parent, AEffGUIEditor* editor);
    ~CFrame();
    CFrame(const CFrame&) = delete;
    CFrame& operator=(const CFrame&) = delete;

    // The frame owns what it is given. Removing with withDelete deletes the
    // view, later when a mouse handler is running, so no view dies under
    // its own tracking loop.
    void addView(CView* view);
    void removeView(CView* view, bool withDelete = true);
    bool isChild(const CView* view) const;
    int getNbViews() const { return static_cast<int>(views.size()); }

    // Not owned; the caller keeps its reference.
    void setBackground(CBitmap* bitmap) { background = bitmap; }
    CBitmap* getBackground() const { return background; }

    // Marks an area for the next idle.
    void invalidate(const CRect& area);
    // Draws what is dirty, then shows it.
    void idle();
    // Draws everything now.
    void redraw();
    // Shows the last picture again where the window lost it, running no
    // view: safe while a call of the frame's own views is under way. Input
    // that came meanwhile is dropped, not played later.
    void restoreExposed();
    // Reads input waiting up to timeoutMs; presses go to the views.
    void pollEvents(int timeoutMs);
    // The idle processing of a tracking loop: events, drawing, host idle.
    void doIdleStuff();

    // A press at where: the topmost view under it that takes the mouse.
    // With a modal view only that view; with an edit box open, a press
    // outside the box commits it first.
    void mouseDown(CPoint where, int buttons);
    // The buttons and modifiers of the last press, as it came (a quick
    // click may be over before a view reads the mouse).
    int pressedButtons() const { return lastPress; }
    // The view that alone takes the mouse (null: none).
    void setModalView(CView* view) { modal = view; }
    CView* getModalView() const { return modal; }

    // The one-line edit box over field, holding text; the keyboard goes to
    // it until it commits (the field's looseFocus) or is cancelled.
    void openEditBox(CTextEdit* field, const std::string& text);
    void closeEditBox();
    const std::string& editBoxText() const { return editLine.text(); }
    // A key for the open edit box; false when no box is open.
    bool onKeyDown(const VstKeyCode& key);

    // The backend's popup, with the views kept alive while it runs.
    int popupMenu(const std::vector<CMenuItem>& items, const CRect& button);
    bool isTracking() const { return tracking > 0; }

    // Ends every tracking loop: the frame draws nothing more; a gesture in
    // progress still ends with its end edit.
    void close() { closed = true; }
    // The editor is going: nothing more reaches it.
    void detachEditor() { editor = nullptr; }
    // Null once the editor went (a view still tracking outlives it).
    AEffGUIEditor* getEditor() const { return editor; }
    bool isClosed() const { return closed; }

    void beginEdit(int tag);
    void endEdit(int tag);
    void setCursor(CCursorType cursor);
    int buttons();
    CPoint pointer();
    long long ticks();

    const CRect& getViewSize() const { return size; }
    FrameBackend* getBackend() const { return backend.get(); }
    CDrawContext* drawContext() { return &context; }
    cairo_surface_t* getBackBuffer() const { return backBuffer; }

private:
    CFrame(const CRect& size, AEffGUIEditor* editor, std::unique_ptr<FrameBackend> backend);
    void paint(const CRect& area);
    void paintEditBox();
    void deleteRemoved();
    void endTracking();

    static constexpr int kMaxAreas = 16;

    CRect size;
    AEffGUIEditor* editor;
    std::unique_ptr<FrameBackend> backend;
    cairo_surface_t* backBuffer;
    cairo_t* cr;
    CDrawContext context;
    std::vector<CView*> views;
    std::vector<CView*> removed;
    CBitmap* background = nullptr;
    std::array<CRect, kMaxAreas> areas {};
    int areaCount = 0;
    int tracking = 0;
    bool closed = false;
    CView* modal = nullptr;
    int lastPress = 0;
    CTextEdit* editing = nullptr;
    CEditLine editLine;
};
