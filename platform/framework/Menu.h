#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Our menu model: a menu is a list of items, each a command (id and text), a
// separator or a popup with a menu of its own. Texts keep the mnemonic
// convention of the system's menus: "&x" underlines x, "&&" shows "&".
//
// Items are found by position in one menu, or by command id anywhere in the
// menu and its popups (depth first, in item order). Operations on an item
// that is not there do nothing and answer false. A listener (the menu bar
// that shows the menu) hears of every change.
//
// Usage:
//     auto file = std::make_shared<framework::Menu>();
//     file->Append(framework::MenuItem::Command(1001, "&Open Session..."));
//     auto bar = std::make_shared<framework::Menu>();
//     bar->Append(framework::MenuItem::Popup("&File", file));
//     bar->SetChecked({1001, true}, true);
namespace framework {

class Menu;

struct MenuItem {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Command;
    int id = 0;
    std::string text;
    bool checked = false;
    bool grayed = false;
    bool isDefault = false;
    std::shared_ptr<Menu> popup;

    static MenuItem Command(int id, std::string text);
    static MenuItem Separator(int id = 0);
    static MenuItem Popup(std::string text, std::shared_ptr<Menu> popup);
};

// Which item: a command id, searched through the popups, or a position in
// this menu.
struct ItemRef {
    int item;
    bool byCommand;
};

class Menu {
public:
    Menu() = default;
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    const MenuItem& At(int position) const { return items_[position]; }

    void Append(MenuItem item);
    // Puts the item before the one that where names; a position at or past
    // the end appends.
    bool InsertBefore(ItemRef where, MenuItem item);
    bool Delete(ItemRef which);
    // Null when the item is not there.
    const MenuItem* Find(ItemRef which) const;
    bool SetText(ItemRef which, std::string text);
    bool SetChecked(ItemRef which, bool checked);
    bool SetGrayed(ItemRef which, bool grayed);
    bool SetDefault(ItemRef which);

    // Called after every change of this menu or of a popup in it.
    void SetListener(std::function<void()> listener);

private:
    struct Place {
        Menu* menu;
        int position;
    };
    std::optional<Place> Locate(ItemRef which);
    bool Change(ItemRef which, const std::function<void(MenuItem&)>& change);
    void Changed();

    std::vector<MenuItem> items_;
    std::function<void()> listener_;
    // The menus this one is a popup of, for their listeners.
    std::vector<Menu*> owners_;
};

}  // namespace framework
