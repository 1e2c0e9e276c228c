#pragma once

#include "platform/framework/FrameWindow.h"
#include "src/base/EPtr.h"
#include "src/base/TList.h"
#include "src/base/TRect.h"
#include "src/base/TStr.h"
#include "src/loft/IColor.h"

#include <memory>

class DMenu;
class IMenu;
class TTView;

// The framework's frame window: it turns menu commands, menu pop-ups and
// keys into calls on views and asks the application before closing.
//
// Commands by id (the ranges of CommandIds.h): the application's and Exit
// (after MayQuit) go to the application; the key view's to the view of the
// window that last saw a key press; the controller's to this window's
// controller. Before a popup opens, its items are greyed from the
// application's enabled answers (the controller's extra range stays enabled)
// and checked from the views' answers.
//
// Usage (the host's main window):
//     DWnd frame(nullptr, 0);
//     frame.Create("StandHost");       // unmapped; frame.Frame()->ClientWindow()
//     SetMainWindow(&frame);           //   is the editor's parent
//     DMenu* menu = new DMenu(HostResource::kMainMenu);  // shown on the main window
//     frame.Show();
class DWnd : public TLink {
public:
    DWnd(TTView* controller, int value);
    ~DWnd() noexcept(false) override;

    // Makes the native frame, not yet shown; false without a display.
    bool Create(TStr title);
    framework::FrameWindow* Frame() const { return frame_.get(); }
    // Shows the frame and runs the test script once, if the environment
    // names one (Q9_FRAME_SCRIPT).
    void Show();
    void SetWindowText(TStr title);
    // The window manager's icon: the host's icon resource id.
    void SetIcon(int resourceId);
    // Shows a menu of the framework (DMenu::Of); another kind shows none.
    void SetMenu(IMenu* menu);
    DMenu* GetMenu() const { return menu_; }

    virtual void OnCommand(int id);
    virtual void OnInitMenuPopup(framework::Menu& popup);
    virtual void OnKey(const framework::TranslatedKey& key);
    virtual void OnFocusLost();
    // The frame itself received the keyboard focus.
    virtual void OnActivate() { }
    virtual void OnClose();

    void AddDirtyRect(TRect r);
    static void BeginUpdate();
    static void EndUpdate();

private:
    TTView* controller_;
    TRect pending_;
    EPtr<IColor> background_;
    std::unique_ptr<framework::FrameWindow> frame_;
    DMenu* menu_ = nullptr;
};

// The main window: set by the start-up, null until then.
DWnd* GetMainWindow();
void SetMainWindow(DWnd* window);
