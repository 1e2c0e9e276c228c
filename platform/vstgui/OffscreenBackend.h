// A frame in memory: the window is an image, input comes from a script that
// gives the pointer and buttons for each poll, and the clock advances 10 ms
// per poll, so that drags and timed flashes run the same on any machine.
// Typed keys wait for the next poll; popup menus take their answers from a
// list and keep what they showed.
#pragma once

#include "FrameBackend.h"
#include "platform/vst2/VstRecords.h"

#include <deque>
#include <functional>
#include <string>

class OffscreenBackend : public FrameBackend {
public:
    struct Input {
        int x;
        int y;
        int buttons;
    };

    OffscreenBackend(int width, int height);
    ~OffscreenBackend() override;

    // Entries are taken one per poll; a poll that finds buttons where the
    // last had none presses them there. An empty script reads no buttons.
    void script(std::initializer_list<Input> inputs);
    void script(const Input& input) { pending.push_back(input); }
    std::size_t scriptLeft() const { return pending.size(); }
    // Each character of text (UTF-8) as a key; then, unless 0, the virtual
    // key finish. All reach the frame at the next poll.
    void type(const std::string& text, unsigned char finish = 0);
    // The entry the next popup chooses (-1: it is dismissed); a popup
    // without an answer waiting chooses nothing.
    void answerMenu(int index) { menuAnswers.push_back(index); }
    const std::vector<CMenuItem>& lastMenu() const { return shownMenu; }
    const CRect& lastMenuButton() const { return shownBelow; }
    int menusShown() const { return menuCount; }
    bool takesKeyboard() const { return textInput; }
    // Called at each poll with its input taken (before a press goes to the
    // views), for looking at the window mid-gesture.
    std::function<void(OffscreenBackend&)> onPoll;

    cairo_surface_t* window() const { return surface; }
    // The window's pixel at (x, y) as 0xRRGGBB.
    std::uint32_t pixel(int x, int y) const;
    bool writePng(const std::string& path) const;
    int presentCount() const { return presents; }

    void poll(CFrame& frame, int timeoutMs) override;
    int buttons() override { return current.buttons; }
    CPoint pointer() override { return {current.x, current.y}; }
    long long milliseconds() override { return clock; }
    void present(cairo_surface_t* backBuffer, const CRect& area) override;
    // An image in memory loses nothing.
    void restoreExposed(cairo_surface_t*) override { }
    void setCursor(CCursorType cursor) override { cursorsSet.push_back(cursor); }
    bool alive() override { return true; }
    int popupMenu(const std::vector<CMenuItem>& items, const CRect& button) override;
    void beginTextInput() override { textInput = true; }
    void endTextInput() override { textInput = false; }

    // Every cursor the frame set, in order.
    std::vector<CCursorType> cursorsSet;

private:
    cairo_surface_t* surface;
    std::deque<Input> pending;
    std::deque<VstKeyCode> keys;
    std::deque<int> menuAnswers;
    std::vector<CMenuItem> shownMenu;
    CRect shownBelow;
    int menuCount = 0;
    bool textInput = false;
    Input current {0, 0, 0};
    long long clock = 1000;
    int presents = 0;
};
