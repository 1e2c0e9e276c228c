// The editor in a real X11 window (under Xvfb in CI): the window shows what
// the off-screen frame draws, and a parent that is gone makes open fail
// without harm to the host, as does the X server lost.
// Xlib's macros (None, Bool, Status) must come after the test framework.
#include <gtest/gtest.h>

#include "CFrame.h"
#include "EditorRig.h"
#include "FileDialog.h"
#include "Q9ParameterTable.h"
#include "Q9Program.h"
#include "X11Backend.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct HostWindow {
    HostWindow()
    {
        display = XOpenDisplay(nullptr);
        if (!display)
            return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 786, 493, 0, 0, 0);
        XMapWindow(display, window);
        XSync(display, False);
    }
    ~HostWindow()
    {
        if (!display)
            return;
        destroyWindow();
        XCloseDisplay(display);
    }
    // Gone for every client once this returns. The connection stays open,
    // so the server hands the window's number to no other client meanwhile
    // (tests running side by side share the server).
    void destroyWindow()
    {
        if (destroyed)
            return;
        XDestroyWindow(display, window);
        XSync(display, False);
        destroyed = true;
    }
    void* parent() const { return reinterpret_cast<void*>(window); }

    Display* display = nullptr;
    Window window = 0;
    bool destroyed = false;
};

// What the server delivers when the user presses a button or a key over the
// editor's window. The button is up again by the time the editor reads the
// pointer, as after a quick click. The press is queued for the editor once
// this returns, so that the idles that follow wait for its handling, not for
// a server that a loaded machine keeps from reading the request.
void sendButton(Display* display, Window window, int x, int y, unsigned int modifiers = 0)
{
    XEvent event {};
    event.xbutton = {ButtonPress, 0, True, display, window, DefaultRootWindow(display), None, CurrentTime, x, y, x, y,
        modifiers, Button1, True};
    XSendEvent(display, window, True, ButtonPressMask, &event);
    XSync(display, False);
}

void sendKey(Display* display, Window window, KeySym key)
{
    XEvent event {};
    event.xkey = {KeyPress, 0, True, display, window, DefaultRootWindow(display), None, CurrentTime, 1, 1, 1, 1, 0,
        XKeysymToKeycode(display, key), True};
    XSendEvent(display, window, True, KeyPressMask, &event);
    XFlush(display);
}

// How many of the editor window's pixels differ from the off-screen frame's.
int differingPixels(X11Backend& backend, EditorRig& reference)
{
    XImage* image = XGetImage(backend.display(), backend.window(), 0, 0, 786, 493, AllPlanes, ZPixmap);
    if (!image)
        return -1;
    int differing = 0;
    for (int y = 0; y < 493; ++y) {
        for (int x = 0; x < 786; ++x) {
            if ((XGetPixel(image, x, y) & 0xFFFFFF) != reference.window().pixel(x, y))
                ++differing;
        }
    }
    XDestroyImage(image);
    return differing;
}

// Idles the editor until its window shows what the reference draws. The
// window may map after the first drawing; its exposure redraws it, which on
// a loaded machine can take a while.
bool showsReference(EditorRig& shown, X11Backend& backend, EditorRig& reference)
{
    for (int turn = 0; turn < 100; ++turn) {
        for (int i = 0; i < 5; ++i)
            shown.editor->doIdleStuff();
        if (differingPixels(backend, reference) == 0)
            return true;
    }
    return false;
}

// A window over the editor's, drawn red, then gone: the area it left keeps
// its red until someone draws it again.
void uncover(Display* display)
{
    XSetWindowAttributes above {};
    above.override_redirect = True;
    above.background_pixel = 0xFF0000;
    const Window chooser = XCreateWindow(display, DefaultRootWindow(display), 40, 40, 300, 200, 0, CopyFromParent,
        InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &above);
    XMapRaised(display, chooser);
    XSync(display, False);
    XDestroyWindow(display, chooser);
    XSync(display, False);
}

// An X server of the test's own, which it can take away; DISPLAY names it
// while it lives. Xvfb writes its number on descriptor 3 once it takes
// connections.
class PrivateServer {
public:
    PrivateServer()
    {
        int ends[2];
        if (pipe(ends) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
        char* argv[] = {const_cast<char*>("Xvfb"), const_cast<char*>("-displayfd"), const_cast<char*>("3"),
            const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), const_cast<char*>("-noreset"), nullptr};
        if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv, environ) != 0)
            pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        std::string number;
        char c;
        while (pid && read(ends[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ends[0]);
        if (!number.empty())
            setenv("DISPLAY", (":" + number).c_str(), 1);
        else
            end();
    }
    ~PrivateServer() { end(); }
    bool running() const { return pid != 0; }
    void end()
    {
        if (!pid)
            return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = 0;
    }

private:
    pid_t pid = 0;
};

long selectedEvents(Display* display, Window window)
{
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    return attributes.your_event_mask;
}

}  // namespace

// The editor open in a window of the host's, beside the same editor drawn
// off-screen.
class X11EditorWindow : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display (the CI runs this under xvfb-run)";
        ASSERT_NE(host.display, nullptr);
        ASSERT_NE(reference.q9, nullptr);
        ASSERT_EQ(reference.open(), 1);
        reference.idle();
        ASSERT_NE(shown.q9, nullptr);
        useOffscreen(false);
        ASSERT_EQ(shown.host.dispatch(effEditOpen, 0, 0, host.parent()), 1);
        backend = dynamic_cast<X11Backend*>(shown.editor->getFrame()->getBackend());
        ASSERT_NE(backend, nullptr);
    }
    void TearDown() override
    {
        if (backend)
            shown.host.dispatch(effEditClose);
    }

    HostWindow host;
    EditorRig reference;
    EditorRig shown;
    X11Backend* backend = nullptr;
};

TEST_F(X11EditorWindow, ShowsWhatTheOffscreenFrameDraws)
{
    EXPECT_TRUE(showsReference(shown, *backend, reference));
}

// While the organ waits on a file chooser of its own its views must not run
// (the wait is inside one of their calls), yet what the chooser's window
// uncovers comes back.
TEST_F(X11EditorWindow, WhatAChooserUncoversComesBackWhileTheOrganWaitsOnIt)
{
    ASSERT_TRUE(showsReference(shown, *backend, reference));
    uncover(host.display);
    ASSERT_GT(differingPixels(*backend, reference), 0) << "the test shows no loss to restore";

    const FileDialogLoop& wait = CurrentFileDialogLoop();
    ASSERT_TRUE(wait) << "the organ waits in a loop of its own";
    int looks = 0;
    wait([&] { return differingPixels(*backend, reference) == 0 || ++looks > 100; });
    EXPECT_EQ(differingPixels(*backend, reference), 0);
}

// The editor takes no input while the organ waits on its chooser: a click on
// a switch or a key given meanwhile is dropped, not played once the chooser
// is answered.
TEST_F(X11EditorWindow, ClicksGivenWhileAChooserWaitsAreDropped)
{
    ASSERT_TRUE(showsReference(shown, *backend, reference));
    shown.host.start();
    const float velocity = shown.host.getParameter(q9param::kVelocityOn);
    // The server delivers in order: once the exposure behind the clicks is
    // restored, the wait has read the clicks too.
    sendButton(host.display, backend->window(), 720, 110);
    sendButton(host.display, backend->window(), 398, 220);
    uncover(host.display);
    int looks = 0;
    CurrentFileDialogLoop()([&] { return differingPixels(*backend, reference) == 0 || ++looks > 100; });
    ASSERT_EQ(differingPixels(*backend, reference), 0);
    for (int i = 0; i < 5; ++i)
        shown.editor->doIdleStuff();
    EXPECT_EQ(shown.host.getParameter(q9param::kVelocityOn), velocity);
    for (const VstMidiEvent& e : shown.sentAfterBlock())
        EXPECT_NE(e.midiData[0] & 0xF0, 0x90) << "a note played";
}

// Control + click restores the stored value even when the button is up
// before the control looks, and when the host's move before it reaches the
// control in the very idle that handles the click, before it is drawn: a
// drawbar takes the stored value, a switch keeps it rather than toggling.
TEST_F(X11EditorWindow, AQuickControlClickRestoresTheStoredValue)
{
    struct Case {
        int x;
        int y;
        int tag;
        bool startsStored;
    };
    const Case cases[] = {
        {498, 90, q9param::kUpperDrawbars + q9param::kEightFoot, false}, {720, 110, q9param::kVelocityOn, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const float stored = *shown.q9->storedValue(c.tag);
        shown.host.setParameter(c.tag, c.startsStored ? stored : stored < 0.5f ? 1.0f : 0.0f);
        const int page = shown.editor->getViewIndex();
        sendButton(host.display, backend->window(), c.x, c.y, ControlMask);
        // The page toggle after it tells when the press was handled.
        sendButton(host.display, backend->window(), 560, 10);
        for (int turn = 0; turn < 200 && shown.editor->getViewIndex() == page; ++turn)
            shown.editor->doIdleStuff();
        ASSERT_NE(shown.editor->getViewIndex(), page);
        EXPECT_FLOAT_EQ(shown.host.getParameter(c.tag), stored);
        sendButton(host.display, backend->window(), 560, 10);
        for (int turn = 0; turn < 200 && shown.editor->getViewIndex() != page; ++turn)
            shown.editor->doIdleStuff();
        ASSERT_EQ(shown.editor->getViewIndex(), page);
    }
}

TEST(X11Window, AParentThatIsGoneMakesOpenAnswerZero)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display (the CI runs this under xvfb-run)";
    HostWindow host;
    ASSERT_NE(host.display, nullptr);
    host.destroyWindow();
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    useOffscreen(false);
    EXPECT_EQ(rig.host.dispatch(effEditOpen, 0, 0, host.parent()), 0);
    EXPECT_FALSE(rig.editor->isOpen());
    EXPECT_EQ(rig.q9->editorWindow(), nullptr);
}

TEST(X11Window, TheHostDestroyingItsWindowStopsTheDrawing)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display (the CI runs this under xvfb-run)";
    auto host = std::make_unique<HostWindow>();
    ASSERT_NE(host->display, nullptr);
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    useOffscreen(false);
    ASSERT_EQ(rig.host.dispatch(effEditOpen, 0, 0, host->parent()), 1);
    rig.idle();
    host.reset();
    rig.host.setParameter(q9param::kUpperDrawbars + q9param::kEightFoot, 1.0f);
    for (int i = 0; i < 5; ++i)
        rig.editor->doIdleStuff();
    EXPECT_FALSE(rig.editor->getFrame()->getBackend()->alive());
    rig.host.dispatch(effEditClose);
    EXPECT_FALSE(rig.editor->isOpen());
}

TEST(X11Window, TheWindowTakesKeysOnlyWhileAnEditBoxIsOpen)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display (the CI runs this under xvfb-run)";
    HostWindow host;
    ASSERT_NE(host.display, nullptr);
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    useOffscreen(false);
    ASSERT_EQ(rig.host.dispatch(effEditOpen, 0, 0, host.parent()), 1);
    auto* backend = dynamic_cast<X11Backend*>(rig.editor->getFrame()->getBackend());
    ASSERT_NE(backend, nullptr);
    const Window editor = backend->window();
    // Let the events reach the editor's connection.
    const auto idleUntil = [&](auto done) {
        for (int turn = 0; turn < 200 && !done(); ++turn)
            rig.editor->doIdleStuff();
        return done();
    };
    EXPECT_EQ(selectedEvents(backend->display(), editor) & KeyPressMask, 0);
    sendButton(host.display, editor, 560, 10);
    ASSERT_TRUE(idleUntil([&] { return rig.editor->getViewIndex() == Q9Editor::kControlPage; }));
    sendButton(host.display, editor, 305, 36);
    ASSERT_TRUE(idleUntil([&] { return (selectedEvents(backend->display(), editor) & KeyPressMask) != 0; }));
    Window focus;
    int revert;
    XGetInputFocus(host.display, &focus, &revert);
    EXPECT_EQ(focus, editor);
    for (KeySym key : {XK_5, XK_7, XK_Return})
        sendKey(host.display, editor, key);
    ASSERT_TRUE(idleUntil([&] { return rig.host.dispatch(effGetProgram) == 56; }));
    EXPECT_EQ(selectedEvents(backend->display(), editor) & KeyPressMask, 0);
    XGetInputFocus(host.display, &focus, &revert);
    EXPECT_NE(focus, editor);
    rig.host.dispatch(effEditClose);
}

// The X server lost with the editor open, under a host whose own handlers
// go on (as the standalone host's do, to save the session): the editor's
// connection no longer ends the process. The editor is dead: idle, drawing
// and close do nothing on it, and the host's exit is the host's.
TEST(X11Window, TheServerLostEndsTheEditorButNotTheHost)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display (the CI runs this under xvfb-run)";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PrivateServer server;
            if (!server.running())
                std::_Exit(2);
            XSetIOErrorHandler([](Display*) { return 0; });
            HostWindow host;
            if (!host.display)
                std::_Exit(3);
            XSetIOErrorExitHandler(
                host.display, [](Display*, void*) {}, nullptr);
            EditorRig rig;
            useOffscreen(false);
            if (!rig.q9 || rig.host.dispatch(effEditOpen, 0, 0, host.parent()) != 1)
                std::_Exit(4);
            rig.idle();
            server.end();
            for (int i = 0; i < 5; ++i) {
                rig.host.setParameter(q9param::kUpperDrawbars + q9param::kEightFoot, i % 2 ? 1.0f : 0.0f);
                rig.editor->doIdleStuff();
            }
            if (rig.editor->getFrame()->getBackend()->alive())
                std::_Exit(5);
            rig.host.dispatch(effEditClose);
            std::_Exit(rig.editor->isOpen() ? 6 : 0);
        },
        testing::ExitedWithCode(0), "");
}
