/*
 * Runs the editor's lifetime. open creates the bitmaps, frame, strip menus, about screen and a
 * page, and undoes all of it on failure; close tears these down and tells the organ the editor is
 * gone. switchView replaces the single page and registers it with the organ. Each idle first
 * applies what other threads asked for, then the key lights and engine displays, and idle also
 * shows a pending about screen.
 */
#include "Q9Editor.h"

#include "Artwork.h"
#include "OxVMenu.h"
#include "Q9AboutScreen.h"
#include "Q9BigView.h"
#include "Q9FrontView.h"
#include "Q9Vst/Q9Bootstrap/StartupFailure.h"
#include "platform/vst2/AudioEffectX.h"
#include "platform/vstgui/CView.h"

#include <new>

namespace {

// Set once per load of the library: the first idle sets the rotor fast.
std::atomic<bool> firstIdleOfLibrary {true};
constexpr int kRotorSpeed = 24;

}  // namespace

Q9Editor::Q9Editor(AudioEffectX* plugin, IOrganEditing& organ) : AEffGUIEditor(plugin), vst(*plugin), organ(organ)
{
    // ERect is ordered top, left, bottom, right, so the height comes before the width.
    rect = {0, 0, kHeight, kWidth};
    CBitmap::setResourceProvider(q9Artwork);
    CAnimKnob::setKnobMode(CAnimKnob::kLinearMode);
}

Q9Editor::~Q9Editor()
{
    close();
}

bool Q9Editor::getRect(ERect** out)
{
    if (!out)
        return false;
    // The size comes from the current page, or from the full frame when there is no page.
    rect = page ? page->editorRect() : ERect {0, 0, kHeight, kWidth};
    *out = &rect;
    return true;
}

bool Q9Editor::open(void* parent)
{
    if (!parent)
        return false;
    // A second open without a close starts from nothing.
    close();
    // The organ learns the window before the bitmaps are made, and forgets it again if they fail.
    organ.setEditorWindow(parent);
    if (!createBitmaps()) {
        organ.setEditorWindow(nullptr);
        return false;
    }
    // Recorded so that requests made on any thread can tell whether they run on the editor's
    // thread.
    editorThread.store(std::this_thread::get_id());
    // A request made while the editor was closed has nothing to show.
    aboutWanted.store(false);
    pageWanted.store(false);
    frame = CFrame::open({0, 0, kWidth, kHeight}, parent, this);
    if (frame) {
        systemWindow = parent;
        if (createMenus()) {
            createAboutScreen();
            // viewIndex holds the stored page, and showPageOf falls back to the keyboard page.
            if (showPageOf(viewIndex))
                return true;
        }
    }
    // close returns early without a frame, so the bitmaps and the window are released here as
    // well.
    q9StartupFailed = true;
    close();
    releaseBitmaps();
    organ.setEditorWindow(nullptr);
    return false;
}

void Q9Editor::close()
{
    if (!frame)
        return;
    // The organ lets go of the page before the page is destroyed.
    organ.setEditorPage(nullptr);
    page.reset();
    closeStrip();
    destroyFrame();
    releaseBitmaps();
    // Store mode ends when the editor closes.
    organ.setStoreMode(false);
    organ.setEditorWindow(nullptr);
    systemWindow = nullptr;
}

bool Q9Editor::switchView(int index)
{
    // The old page is unregistered and released first, even when there is no frame.
    organ.setEditorPage(nullptr);
    page.reset();
    if (!frame)
        return false;
    if (index == kKeyboardPage)
        page.reset(new (std::nothrow) Q9FrontView(frame, this));
    else if (index == kControlPage)
        page.reset(new (std::nothrow) Q9BigView(frame, this));
    if (!page)
        return false;
    // Noted tags belonged to the old page; the new page is built from the plug-in's current
    // values.
    notedTags.store(0);
    keepAboutOnTop();
    // A page built in store mode shows it, so that no typed number stores
    // unseen.
    showStoreModeOnPage(organ.storeMode());
    frame->redraw();
    organ.setEditorPage(page.get());
    viewIndex = index;
    if (viewMenu)
        viewMenu->setCurrent(index);
    return true;
}

bool Q9Editor::showPageOf(int index)
{
    // The control page is tried only for its own index, and the keyboard page is the fallback in
    // either case.
    return (index == kControlPage && switchView(kControlPage)) || switchView(kKeyboardPage);
}

void Q9Editor::idle()
{
    showRequestedState();
    showNotedParameters();
    keyLights.show(organ, page.get());
    showEngineDisplays();
    // exchange clears the request, so the about screen is shown once per request.
    if (aboutWanted.exchange(false))
        showAbout(true);
    AEffGUIEditor::idle();
    if (frame && firstIdleOfLibrary.exchange(false))
        vst.setParameter(kRotorSpeed, 1.0f);
}

void Q9Editor::doIdleStuff()
{
    // The same work as idle, but without the about request and the first-idle rotor step.
    showRequestedState();
    showNotedParameters();
    keyLights.show(organ, page.get());
    showEngineDisplays();
    AEffGUIEditor::doIdleStuff();
}
