/*
 * Builds menus of commands, separators and popups and keeps their listeners told of every change.
 * Items are found by position in one menu, or by command id anywhere below it, through Locate.
 * Each popup records the menus that hold it in owners_, so a change inside a popup calls Changed
 * up through every menu above it.
 */
#include "Menu.h"

#include <algorithm>

namespace framework {

MenuItem MenuItem::Command(int id, std::string text)
{
    MenuItem item;
    item.id = id;
    item.text = std::move(text);
    return item;
}

MenuItem MenuItem::Separator(int id)
{
    MenuItem item;
    item.kind = Kind::Separator;
    item.id = id;
    return item;
}

MenuItem MenuItem::Popup(std::string text, std::shared_ptr<Menu> popup)
{
    MenuItem item;
    item.kind = Kind::Popup;
    item.text = std::move(text);
    item.popup = std::move(popup);
    return item;
}

Menu::~Menu()
{
    // Takes this menu out of its popups' owner lists, so a later change in a popup never calls
    // Changed on a destroyed menu.
    for (auto& item : items_) {
        if (item.popup) {
            std::erase(item.popup->owners_, this);
        }
    }
}

void Menu::Append(MenuItem item)
{
    InsertBefore({Count(), false}, std::move(item));
}

bool Menu::InsertBefore(ItemRef where, MenuItem item)
{
    Menu* menu = this;
    // An index past the end is clamped to it: in a three-item menu, item 7 inserts at 3, the end.
    int position = std::clamp(where.item, 0, Count());
    // By command, the item goes before the item with that id, in whichever popup holds it; with no
    // such id nothing is inserted.
    if (where.byCommand) {
        auto place = Locate(where);
        if (!place) {
            return false;
        }
        menu = place->menu;
        position = place->position;
    } else if (where.item < 0) {
        position = Count();
    }
    // The menu that receives the popup becomes its owner, so the popup's changes reach that menu's
    // listener.
    if (item.popup) {
        item.popup->owners_.push_back(menu);
    }
    menu->items_.insert(menu->items_.begin() + position, std::move(item));
    menu->Changed();
    return true;
}

bool Menu::Delete(ItemRef which)
{
    auto place = Locate(which);
    if (!place) {
        return false;
    }
    auto& items = place->menu->items_;
    if (auto& popup = items[place->position].popup) {
        std::erase(popup->owners_, place->menu);
    }
    items.erase(items.begin() + place->position);
    place->menu->Changed();
    return true;
}

const MenuItem* Menu::Find(ItemRef which) const
{
    // Locate only reads here; it is non-const because Change and Delete use the same place to
    // modify the item.
    auto place = const_cast<Menu*>(this)->Locate(which);
    return place ? &place->menu->items_[place->position] : nullptr;
}

bool Menu::SetText(ItemRef which, std::string text)
{
    return Change(which, [&](MenuItem& item) { item.text = std::move(text); });
}

bool Menu::SetChecked(ItemRef which, bool checked)
{
    return Change(which, [&](MenuItem& item) { item.checked = checked; });
}

bool Menu::SetGrayed(ItemRef which, bool grayed)
{
    return Change(which, [&](MenuItem& item) { item.grayed = grayed; });
}

bool Menu::SetDefault(ItemRef which)
{
    return Change(which, [](MenuItem& item) { item.isDefault = true; });
}

void Menu::SetListener(std::function<void()> listener)
{
    listener_ = std::move(listener);
}

std::optional<Menu::Place> Menu::Locate(ItemRef which)
{
    if (!which.byCommand) {
        if (which.item < 0 || which.item >= Count()) {
            return std::nullopt;
        }
        return Place {this, which.item};
    }
    for (int i = 0; i < Count(); ++i) {
        MenuItem& item = items_[i];
        // A popup item is never matched by its own id; its contents are searched depth-first, and
        // the first match in menu order wins.
        if (item.kind == MenuItem::Kind::Popup) {
            if (auto inside = item.popup->Locate(which)) {
                return inside;
            }
        } else if (item.id == which.item) {
            return Place {this, i};
        }
    }
    return std::nullopt;
}

bool Menu::Change(ItemRef which, const std::function<void(MenuItem&)>& change)
{
    auto place = Locate(which);
    if (!place) {
        return false;
    }
    change(place->menu->items_[place->position]);
    place->menu->Changed();
    return true;
}

void Menu::Changed()
{
    if (listener_) {
        listener_();
    }
    // Each owner passes the call on to its own owners, up to the top menu.
    for (Menu* owner : owners_) {
        owner->Changed();
    }
}

}  // namespace framework
