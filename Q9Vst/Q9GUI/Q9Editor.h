// The organ's editor: a frame of 786 x 493 pixels with one of two pages, the
// listener of every control. Runs on the host's GUI thread, except
// setParameter, which any thread may call.
#pragma once

#include "AEffGUIEditor.h"
#include "CView.h"
#include "Q9KeyLights.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class OxVView;
class Q9Edit;

class Q9Editor : public AEffGUIEditor, public CControlListener {
public:
    static constexpr int kWidth = 786;
    static constexpr int kHeight = 493;
    static constexpr int kBitmapCount = 96;
    static constexpr int kKeyboardPage = 0;
    static constexpr int kControlPage = 1;

    explicit Q9Editor(Q9Edit* plugin);
    ~Q9Editor() override;

    bool getRect(ERect** rect) override;
    bool open(void* parent) override;
    void close() override;
    void idle() override;
    void doIdleStuff() override;

    // 1 when a page of that index now shows.
    bool switchView(int index);
    // The page of a stored index: the keyboard page for anything but the
    // control page, and when the control page cannot be made.
    bool showPageOf(int index);
    int getViewIndex() const { return viewIndex; }
    void setViewIndex(int index) { viewIndex = index; }
    CBitmap* getBitmap(int index) const;
    OxVView* getPage() const { return page.get(); }
    Q9Edit& plugin() const { return q9; }

    // Any thread: notes that the parameter changed; the next idle shows
    // the plug-in's value (for 60 and 61 the program number given here, for
    // 62 the name read again).
    void setParameter(int index, float value);
    void valueChanged(CDrawContext* context, CControl* control) override;

    // Control + left click: the value stored in the current program for
    // the control's tag becomes its default and its value.
    void restoreFromProgram(CControl* control, CDrawContext* context);

private:
    bool createBitmaps();
    void releaseBitmaps();
    // Shows in the page what setParameter noted since the last idle.
    void showNotedParameters();

    Q9Edit& q9;
    int viewIndex = -1;
    std::array<CBitmap*, kBitmapCount> bitmaps {};
    std::unique_ptr<OxVView> page;
    static constexpr int kMailboxTags = 63;
    std::atomic<std::uint64_t> notedTags {0};
    std::array<std::atomic<float>, 2> notedPrograms {};
    Q9KeyLights keyLights;
};
