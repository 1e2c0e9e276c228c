#pragma once

#include "IApp.h"
#include "TTView.h"
#include "TTimerDialog.h"
#include "src/base/TList.h"

#include <memory>

class IMenu;

// The application base of the window framework: a view (the root of command
// routing for the main window's application range) that offers the timers,
// the idle list, the main menu and the title. One at a time; it is GetApp
// while it lives.
//
// Usage:
//     class THost : public TApp { ... int TimerTick() override; ... };
//     THost host;               // then host.StartTimer(5) ticks every 50 ms
class TApp : public TTView, public IApp {
public:
    TApp();
    ~TApp() noexcept(false) override;

    void AddTimer(int periodMs, TimerCallback callback, void* value) override;
    void RemoveTimer(TimerCallback callback, void* value) override;
    // The idle list is kept but never run.
    void AddIdle(TimerCallback callback, void* value) override;
    void RemoveIdle(TimerCallback callback, void* value) override;

    virtual IMenu* GetMainMenu();
    virtual void SetMenuId(int id) { menuId_ = id; }
    int MenuId() const { return menuId_; }
    virtual void PostInit() = 0;
    // The main window's title.
    virtual void SetTitle(TStr title);
    // Keys from the main window: modifier 0 none, 1 Shift, 2 Ctrl; the scan
    // code; down 1 for a press, 0 for a release.
    virtual void OnKey(int modifier, int scanCode, int down) { }
    // Up 0, Down 1, Left 2, Right 3, F1 to F12 6 to 17, Space 18.
    virtual void OnSpecialKey(int modifier, int keyCode) { }
    // The main window lost the keyboard: keys held down will not be
    // released through it.
    virtual void OnFocusLost() { }
    // Asked before Exit and before the window closes; 0 refuses.
    virtual int MayQuit() { return 1; }
    // Ends the message loop with exit code 0.
    virtual void Quit();
    virtual void ShowAbout() = 0;

    TTimerDialog* Timers() const { return timers_.get(); }

protected:
    // Where the software timers get their platform timer; tests give a fake.
    virtual std::unique_ptr<ITimerSource> MakeTimerSource();

private:
    std::unique_ptr<TTimerDialog> timers_;
    TList idle_;
    int menuId_ = 0;
};

// The application as TApp, or null.
TApp* GetTApp();

// The main menu: set by the start-up, null until then.
void SetMainMenu(IMenu* menu);
