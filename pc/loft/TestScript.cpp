/*
 * Runs the Q9_FRAME_SCRIPT steps once against the main window and renders its menu as text.
 * ScheduleTestScript defers a single run to the event loop. RunScript reads the blank-separated
 * steps. Before a command or a dump, Prepare passes every popup through OnInitMenuPopup, so grey
 * and check states match an opened menu.
 */
#include "TestScript.h"

#include "DMenu.h"
#include "DWnd.h"
#include "platform/framework/Application.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// Set by the first call that finds a script, so later windows never schedule it again.
bool scheduled = false;

void Prepare(DWnd& window, framework::Menu& menu)
{
    for (int i = 0; i < menu.Count(); ++i) {
        // Each popup is prepared before its own sub-popups, at every depth.
        if (auto popup = menu.At(i).popup) {
            window.OnInitMenuPopup(*popup);
            Prepare(window, *popup);
        }
    }
}

void Dump(const framework::Menu& menu, int depth, std::ostringstream& out)
{
    for (int i = 0; i < menu.Count(); ++i) {
        const framework::MenuItem& item = menu.At(i);
        // Two spaces per level: items under a top-level popup get two, items one popup deeper get
        // four.
        out << std::string(2 * depth, ' ');
        switch (item.kind) {
        case framework::MenuItem::Kind::Separator:
            out << "separator " << item.id << "\n";
            continue;
        case framework::MenuItem::Kind::Popup:
            out << "popup \"" << item.text << "\"\n";
            Dump(*item.popup, depth + 1, out);
            continue;
        case framework::MenuItem::Kind::Command:
            out << item.id << " \"" << item.text << "\"" << (item.checked ? " checked" : "")
                << (item.grayed ? " grey" : "") << (item.isDefault ? " default" : "") << "\n";
            continue;
        }
    }
}

// A command may replace the main window (the plug-in's reload does): every
// step goes to the main window of the moment.
void RunScript(DWnd& shown, const std::string& script)
{
    std::istringstream steps(script);
    std::string step;
    while (steps >> step) {
        DWnd& window = GetMainWindow() ? *GetMainWindow() : shown;
        if (step == "menu") {
            std::fputs(DumpMenu(window).c_str(), stdout);
            std::fflush(stdout);
        } else if (DMenu* menu = window.GetMenu()) {
            Prepare(window, *menu->Model());
            window.OnCommand(std::atoi(step.c_str()));
        }
    }
}

}  // namespace

std::string DumpMenu(DWnd& window)
{
    std::ostringstream out;
    if (DMenu* menu = window.GetMenu()) {
        Prepare(window, *menu->Model());
        Dump(*menu->Model(), 0, out);
    }
    out << "end\n";
    return out.str();
}

void ScheduleTestScript(DWnd& window)
{
    const char* script = std::getenv("Q9_FRAME_SCRIPT");
    if (scheduled || !script) {
        return;
    }
    scheduled = true;
    std::string steps = script;
    // The steps are copied for the deferred run; the window is held by reference and is used only
    // while no main window is set.
    framework::Defer([&window, steps] { RunScript(window, steps); });
}
