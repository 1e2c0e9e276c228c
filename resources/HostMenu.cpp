/*
 * Builds the host's menu trees from nested item lists and hands them out by resource id. Popup
 * appends items to a fresh Menu in list order, so the written order is the displayed order. A
 * submenu is a Popup item that holds another such Menu, each command pairs a CommandId with its
 * label, and separators split the groups.
 */
#include "MenuResources.h"

#include "CommandIds.h"

namespace {

using framework::Menu;
using framework::MenuItem;

// Each call makes a new Menu, and an empty list gives an empty menu.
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
                MenuItem::Command(CommandId::kOpenSession, "&Open Session..."),
                MenuItem::Command(CommandId::kSaveSession, "&Save Session"),
                MenuItem::Command(CommandId::kSaveSessionAs, "Sav&e Session As..."),
                MenuItem::Separator(),
                MenuItem::Command(CommandId::kExit, "E&xit"),
            })),
        MenuItem::Popup("&System",
            Popup({
                MenuItem::Command(CommandId::kToggleAudio, "Stop &Audio"),
                MenuItem::Separator(),
                MenuItem::Popup("Audio &Port",
                    Popup({
                        MenuItem::Command(CommandId::kSelectSoundcard, "&Soundcard"),
                        MenuItem::Command(CommandId::kSelectAsio, "&ASIO"),
                    })),
                MenuItem::Command(CommandId::kAudioSettings, "Audio &Settings..."),
                MenuItem::Command(CommandId::kAudioRouting, "Audio &Routing..."),
                MenuItem::Command(CommandId::kMidiSettings, "&MIDI Settings..."),
            })),
        MenuItem::Popup("&Demo Song",
            Popup({
                MenuItem::Command(CommandId::kOpenMidiFile, "&Open MIDI-File..."),
                MenuItem::Separator(),
                MenuItem::Command(CommandId::kPlay, "&Play"),
                MenuItem::Command(CommandId::kLoop, "&Loop"),
            })),
    });
}

}  // namespace

std::shared_ptr<Menu> LoadMenuResource(int id)
{
    // Every call builds the whole tree anew, so callers never share one main menu; any other id
    // gets a new empty Menu.
    return id == HostResource::kMainMenu ? MainMenu() : std::make_shared<Menu>();
}
