#include "MenuResources.h"

namespace {

using framework::Menu;
using framework::MenuItem;

std::shared_ptr<Menu> Popup(std::initializer_list<MenuItem> items)
{
    auto menu = std::make_shared<Menu>();
    for (const MenuItem& item : items) {
        menu->Append(item);
    }
    return menu;
}

// The main menu: File, System, Demo Song.
std::shared_ptr<Menu> MainMenu()
{
    return Popup({
        MenuItem::Popup("&File",
            Popup({
                MenuItem::Command(1001, "&Open Session..."),
                MenuItem::Command(1002, "&Save Session"),
                MenuItem::Command(1003, "Sav&e Session As..."),
                MenuItem::Separator(),
                MenuItem::Command(24310, "E&xit"),
            })),
        MenuItem::Popup("&System",
            Popup({
                MenuItem::Command(1200, "Stop &Audio"),
                MenuItem::Separator(),
                MenuItem::Popup("Audio &Port",
                    Popup({
                        MenuItem::Command(1212, "&Soundcard"),
                        MenuItem::Command(1214, "&ASIO"),
                    })),
                MenuItem::Command(1203, "Audio &Settings..."),
                MenuItem::Command(1204, "Audio &Routing..."),
                MenuItem::Command(1205, "&MIDI Settings..."),
            })),
        MenuItem::Popup("&Demo Song",
            Popup({
                MenuItem::Command(1010, "&Open MIDI-File..."),
                MenuItem::Separator(),
                MenuItem::Command(1155, "&Play"),
                MenuItem::Command(1156, "&Loop"),
            })),
    });
}

}  // namespace

std::shared_ptr<Menu> LoadMenuResource(int id)
{
    return id == 7000 ? MainMenu() : std::make_shared<Menu>();
}
