/*
 * Implements the framework's top-level window wrapper and the process-wide window state: the
 * registry of live windows, the main window, the view that last saw a key press, and the update
 * depth. Frame events go to the application or to a view, chosen by command id range. Redraws
 * requested while the update depth is above zero are collected per window and flushed when the
 * outermost EndUpdate returns.
 */
#include "DWnd.h"

#include "DColor.h"
#include "DMenu.h"
#include "TestScript.h"
#include "platform/framework/Application.h"
#include "resources/CommandIds.h"
#include "resources/IconResources.h"
#include "src/base/DestructorBracket.h"
#include "src/loft/TApp.h"
#include "src/loft/UpdateBracket.h"

namespace {

TList& Windows()
{
    static TList windows;
    return windows;
}

DWnd* mainWindow = nullptr;
// Controller of the window that saw the last key press; commands in the key-view range go to it.
TTView* keyDownView = nullptr;
// Nesting count of BeginUpdate/EndUpdate; redraws are held while it is above zero.
int updateDepth = 0;

bool In(int id, int first, int last)
{
    // Both bounds are inclusive.
    return id >= first && id <= last;
}

}  // namespace

DWnd* GetMainWindow()
{
    return mainWindow;
}

void SetMainWindow(DWnd* window)
{
    mainWindow = window;
}

void BeginUpdate()
{
    DWnd::BeginUpdate();
}

void EndUpdate()
{
    DWnd::EndUpdate();
}

int UpdateDepth()
{
    return updateDepth;
}

DWnd::DWnd(TTView* controller, int) : controller_(controller), background_(DColor::Create(255, 255, 255))
{
    // Every window is registered so that EndUpdate can flush its pending area.
    Windows().PushBack(this);
}

DWnd::~DWnd() noexcept(false)
{
    DestructorBracket([this] {
        // Clears the globals that point at this window so that none refers to it after it is gone.
        Windows().Remove(this);
        if (mainWindow == this) {
            mainWindow = nullptr;
        }
        if (controller_ && keyDownView == controller_) {
            keyDownView = nullptr;
        }
    });
}

bool DWnd::Create(TStr title)
{
    frame_ = framework::FrameWindow::Create(title.Text());
    if (!frame_) {
        return false;
    }
    frame_->SetCloseHandler([this] { OnClose(); });
    frame_->SetKeyHandler([this](const framework::TranslatedKey& key) { OnKey(key); });
    frame_->SetFocusLostHandler([this] { OnFocusLost(); });
    frame_->SetActivateHandler([this] { OnActivate(); });
    return true;
}

void DWnd::Show()
{
    if (!frame_) {
        return;
    }
    frame_->Show();
    ScheduleTestScript(*this);
}

void DWnd::SetWindowText(TStr title)
{
    if (frame_) {
        frame_->SetTitle(title.Text());
    }
}

void DWnd::SetIcon(int resourceId)
{
    const TIconImage icon = LoadIconResource(resourceId);
    if (!frame_ || !icon.pixels) {
        return;
    }
    // Copies width times height pixel values from the icon.
    frame_->SetIcon(icon.width, icon.height,
        std::vector<unsigned long>(icon.pixels, icon.pixels + std::size_t(icon.width) * std::size_t(icon.height)));
}

void DWnd::SetMenu(IMenu* menu)
{
    // The menu is remembered even without a frame; a menu not made by this framework clears it.
    menu_ = DMenu::Of(menu);
    if (!frame_ || !menu_) {
        return;
    }
    frame_->SetMenu(menu_->Model());
    frame_->SetCommandHandler([this](int id) { OnCommand(id); });
    frame_->SetMenuOpenHook([this](framework::Menu& popup) { OnInitMenuPopup(popup); });
}

void DWnd::OnCommand(int id)
{
    TApp* app = GetTApp();
    // Application-range ids and the extra application id go to the app. Exit asks MayQuit first.
    // Key-view ids go to the last key view, and controller ids go to this window's controller. The
    // first matching branch wins, and an id with no taker is dropped.
    if ((In(id, CommandId::kFirstApplication, CommandId::kLastApplication) || id == CommandId::kApplicationExtra) &&
        app) {
        app->DoCommand(id);
    } else if (id == CommandId::kExit && app) {
        if (app->MayQuit()) {
            app->DoCommand(id);
        }
    } else if (In(id, CommandId::kFirstKeyView, CommandId::kLastKeyView) && keyDownView) {
        // View commands run inside an update, so their redraws are flushed together when it ends.
        BeginUpdate();
        keyDownView->DoCommand(id);
        EndUpdate();
    } else if ((In(id, CommandId::kFirstController, CommandId::kLastController) ||
                   In(id, CommandId::kFirstControllerExtra, CommandId::kLastControllerExtra)) &&
        controller_) {
        BeginUpdate();
        controller_->DoCommand(id);
        EndUpdate();
    }
}

void DWnd::OnInitMenuPopup(framework::Menu& popup)
{
    TApp* app = GetTApp();
    if (!app) {
        return;
    }
    for (int i = 0; i < popup.Count(); ++i) {
        const framework::MenuItem& item = popup.At(i);
        if (item.kind != framework::MenuItem::Kind::Command) {
            continue;
        }
        int id = item.id;
        int enabled = 0;
        int found = app->IsCommandEnabled(id, &enabled);
        // Key-view ids take their check mark from the last key view and controller ids from this
        // controller; the extra controller range gets none.
        TTView* checker = In(id, CommandId::kFirstKeyView, CommandId::kLastKeyView) ? keyDownView
            : In(id, CommandId::kFirstController, CommandId::kLastController)       ? controller_
                                                                                    : nullptr;
        if (checker) {
            int checked = 0;
            checker->IsCommandChecked(id, &checked);
            popup.SetChecked({i, false}, checked != 0);
        }
        // Extra controller ids are always enabled; other items are grayed only when the app
        // recognises the command.
        if (In(id, CommandId::kFirstControllerExtra, CommandId::kLastControllerExtra)) {
            popup.SetGrayed({i, false}, false);
        } else if (found) {
            popup.SetGrayed({i, false}, enabled == 0);
        }
    }
}

void DWnd::OnKey(const framework::TranslatedKey& key)
{
    TApp* app = GetTApp();
    if (key.down) {
        // Any key press, even without an app, makes this window's controller the key view.
        keyDownView = controller_;
    }
    if (!app) {
        return;
    }
    if (key.sendKey) {
        app->OnKey(key.modifier, key.scanCode, key.down ? 1 : 0);
    }
    // A negative special code means no special key.
    if (key.special >= 0) {
        app->OnSpecialKey(key.modifier, key.special);
    }
}

void DWnd::OnFocusLost()
{
    if (TApp* app = GetTApp()) {
        app->OnFocusLost();
    }
}

void DWnd::OnClose()
{
    // The windows stay: their owner destroys them once the editor in them
    // has been closed. Ending the loop is what closing the main window means.
    TApp* app = GetTApp();
    // Without an app, the loop ends at once.
    if (!app || app->MayQuit()) {
        framework::Quit(0);
    }
}

void DWnd::AddDirtyRect(TRect r)
{
    pending_.Unite(r);
    // Outside an update, the frame redraws at once and the pending area is emptied; inside one,
    // the area keeps growing.
    if (updateDepth == 0 && frame_) {
        frame_->Redraw();
        pending_.Clear();
    }
}

void DWnd::BeginUpdate()
{
    ++updateDepth;
}

void DWnd::EndUpdate()
{
    // Only the outermost EndUpdate flushes.
    if (--updateDepth != 0) {
        return;
    }
    for (auto* link = Windows().First(); link; link = link->Next()) {
        auto* window = static_cast<DWnd*>(link);
        if (!window->pending_.IsEmpty()) {
            // Calls AddDirtyRect again with the depth now zero, so that window redraws and its
            // pending area is cleared.
            window->AddDirtyRect(window->pending_);
        }
    }
}
