#include "Q9Editor.h"

#include "Artwork.h"
#include "OxVMenu.h"
#include "Q9AboutScreen.h"
#include "Q9BigView.h"
#include "Q9Edit.h"
#include "Q9FrontView.h"
#include "platform/vstgui/CView.h"

#include <new>

namespace {

// Set once per load of the library: the first idle sets the rotor fast.
std::atomic<bool> firstIdleOfLibrary {true};
constexpr int kRotorSpeed = 24;

}  // namespace

Q9Editor::Q9Editor(Q9Edit* plugin) : AEffGUIEditor(plugin), q9(*plugin)
{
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
    q9.editorWindow = parent;
    if (!createBitmaps()) {
        q9.editorWindow = nullptr;
        return false;
    }
    editorThread.store(std::this_thread::get_id());
    // A request made while the editor was closed has nothing to show.
    aboutWanted.store(false);
    pageWanted.store(false);
    frame = CFrame::open({0, 0, kWidth, kHeight}, parent, this);
    if (frame) {
        systemWindow = parent;
        if (createMenus()) {
            createAboutScreen();
            if (showPageOf(viewIndex))
                return true;
        }
    }
    Q9::startupFailed = true;
    close();
    releaseBitmaps();
    q9.editorWindow = nullptr;
    return false;
}

void Q9Editor::close()
{
    if (!frame)
        return;
    q9.currentView.store(nullptr);
    page.reset();
    closeStrip();
    destroyFrame();
    releaseBitmaps();
    q9.clearStateFlag(Q9::kStoreMode);
    q9.editorWindow = nullptr;
    systemWindow = nullptr;
}

bool Q9Editor::switchView(int index)
{
    q9.currentView.store(nullptr);
    page.reset();
    if (!frame)
        return false;
    if (index == kKeyboardPage)
        page.reset(new (std::nothrow) Q9FrontView(frame, this));
    else if (index == kControlPage)
        page.reset(new (std::nothrow) Q9BigView(frame, this));
    if (!page)
        return false;
    notedTags.store(0);
    keepAboutOnTop();
    // A page built in store mode shows it, so that no typed number stores
    // unseen.
    showStoreModeOnPage(q9.testStateFlag(Q9::kStoreMode));
    frame->redraw();
    q9.currentView.store(page.get());
    viewIndex = index;
    if (viewMenu)
        viewMenu->setCurrent(index);
    return true;
}

bool Q9Editor::showPageOf(int index)
{
    return (index == kControlPage && switchView(kControlPage)) || switchView(kKeyboardPage);
}

void Q9Editor::idle()
{
    showRequestedState();
    showNotedParameters();
    keyLights.show(q9, page.get());
    showEngineDisplays();
    if (aboutWanted.exchange(false))
        showAbout(true);
    AEffGUIEditor::idle();
    if (frame && firstIdleOfLibrary.exchange(false))
        q9.setParameter(kRotorSpeed, 1.0f);
}

void Q9Editor::doIdleStuff()
{
    showRequestedState();
    showNotedParameters();
    keyLights.show(q9, page.get());
    showEngineDisplays();
    AEffGUIEditor::doIdleStuff();
}
