/*
 * Holds the single application and the main menu in file-level pointers that GetApp, GetTApp and
 * GetMainMenu answer. The constructor registers the new TApp. Timer requests run on the GUI thread
 * and create the timer dialog on first use, while the idle list is only stored.
 */
#include "TApp.h"

#include "IMenu.h"
#include "pc/loft/DWnd.h"
#include "platform/framework/Application.h"
#include "src/base/OutOfMemory.h"

#include <new>

namespace {

TApp* application = nullptr;
IMenu* mainMenu = nullptr;

}  // namespace

IApp* GetApp()
{
    return application;
}

TApp* GetTApp()
{
    return application;
}

void SetMainMenu(IMenu* menu)
{
    mainMenu = menu;
}

TApp::TApp() : TTView(nullptr, 0)
{
    application = this;
}

TApp::~TApp() noexcept(false)
{
    DestructorBracket([this] {
        idle_.DeleteAll();
        // Cleared only while this is still the registered application, so destroying an older TApp
        // leaves a newer one in place.
        if (application == this) {
            application = nullptr;
        }
    });
}

std::unique_ptr<ITimerSource> TApp::MakeTimerSource()
{
    return NewPlatformTimerSource();
}

void TApp::AddTimer(int periodMs, TimerCallback callback, void* value)
{
    framework::RunOnGuiThread([this, periodMs, callback, value] {
        // Created on the first request, with the source from MakeTimerSource.
        if (!timers_) {
            timers_ = std::make_unique<TTimerDialog>(MakeTimerSource());
        }
        timers_->AddTimer(periodMs, callback, value);
    });
}

void TApp::RemoveTimer(TimerCallback callback, void* value)
{
    framework::RunOnGuiThread([this, callback, value] {
        if (timers_) {
            timers_->RemoveTimer(callback, value);
        }
    });
}

void TApp::AddIdle(TimerCallback callback, void* value)
{
    auto* entry = new (std::nothrow) TTimerData;
    // When allocation fails, the report is shown and nothing is added.
    if (!entry) {
        ReportOutOfMemory();
        return;
    }
    entry->callback = callback;
    entry->value = value;
    idle_.PushBack(entry);
}

void TApp::RemoveIdle(TimerCallback callback, void* value)
{
    for (auto* link = idle_.First(); link; link = link->Next()) {
        auto* entry = static_cast<TTimerData*>(link);
        // Only the first entry matching both callback and value is removed.
        if (entry->callback == callback && entry->value == value) {
            idle_.Remove(entry);
            entry->Destroy();
            return;
        }
    }
}

IMenu* TApp::GetMainMenu()
{
    return mainMenu;
}

void TApp::SetTitle(TStr title)
{
    // Nothing happens when there is no main window.
    if (DWnd* main = GetMainWindow()) {
        main->SetWindowText(title);
    }
}

void TApp::Quit()
{
    framework::Quit(0);
}
