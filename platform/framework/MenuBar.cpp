/*
 * Turns the menu model into the toolkit's flat item array and sends picks back as command ids.
 * SetModel points the model's listener at Rebuild, so every model change regenerates items_ and
 * labels_. While a popup is open, Rebuild only sets stale_. handle runs the open hook and rebuilds
 * before the toolkit runs the popup. Afterwards it rebuilds again, and only then passes on the id
 * that Picked recorded.
 */
#include "MenuBar.h"

#include <FL/Fl.H>

#include <cstdint>

namespace framework {
namespace {

// The toolkit draws "@..." as a symbol; "@@" is a plain '@'. '&' keeps its
// meaning, which is ours too.
std::string ToolkitLabel(const std::string& text)
{
    std::string label;
    for (char c : text) {
        label += c;
        // Each '@' is doubled, so "user@host" becomes "user@@host", which the toolkit shows as
        // "user@host".
        if (c == '@') {
            label += '@';
        }
    }
    return label;
}

}  // namespace

MenuBar::MenuBar(int x, int y, int width, int height) : Fl_Menu_Bar(x, y, width, height) { }

void MenuBar::SetModel(std::shared_ptr<Menu> model)
{
    model_ = std::move(model);
    model_->SetListener([this] { Rebuild(); });
    Rebuild();
}

void MenuBar::Rebuild()
{
    if (open_) {
        stale_ = true;
        return;
    }
    stale_ = false;
    // Labels live in a deque, so emplace_back never moves the earlier strings whose c_str()
    // pointers sit in items_.
    items_.clear();
    labels_.clear();
    AddItems(*model_);
    // The toolkit reads items until one has a null text; this empty item ends the top level.
    items_.push_back(Fl_Menu_Item {});
    menu(items_.data());
    redraw();
}

int MenuBar::NaturalWidth() const
{
    // The bar lays its titles out from 6 pixels in, each 16 wider than its
    // text; the same margin again at the right.
    int width = 12;
    // next() skips past submenu contents. Two titles measuring 30 and 40 give 12 + 46 + 56 = 114.
    for (const Fl_Menu_Item* item = menu(); item && item->text; item = item->next()) {
        width += item->measure(nullptr, this) + 16;
    }
    return width;
}

void MenuBar::AddItems(const Menu& menu)
{
    auto& items = items_;
    for (int i = 0; i < menu.Count(); ++i) {
        const MenuItem& item = menu.At(i);
        if (item.kind == MenuItem::Kind::Separator) {
            // The toolkit draws a divider below an item, not as an item.
            if (!items.empty() && items.back().text) {
                items.back().flags |= FL_MENU_DIVIDER;
            }
            continue;
        }
        Fl_Menu_Item entry {};
        entry.text = labels_.emplace_back(ToolkitLabel(item.text)).c_str();
        entry.labelfont_ = item.isDefault ? FL_BOLD : FL_HELVETICA;
        entry.labelsize_ = FL_NORMAL_SIZE;
        entry.labelcolor_ = FL_FOREGROUND_COLOR;
        if (item.grayed) {
            entry.flags |= FL_MENU_INACTIVE;
        }
        if (item.kind == MenuItem::Kind::Popup) {
            entry.flags |= FL_SUBMENU;
            items.push_back(entry);
            AddItems(*item.popup);
            items.push_back(Fl_Menu_Item {});
            continue;
        }
        if (item.checked) {
            entry.flags |= FL_MENU_TOGGLE | FL_MENU_VALUE;
        }
        entry.callback_ = Picked;
        entry.user_data_ = reinterpret_cast<void*>(static_cast<std::intptr_t>(item.id));
        items.push_back(entry);
    }
}

int MenuBar::handle(int event)
{
    // A popup opens on a click, or on a shortcut that matches a submenu title, such as Alt+x.
    bool opens = event == FL_PUSH;
    if (event == FL_SHORTCUT && menu()) {
        const Fl_Menu_Item* item = menu()->find_shortcut(nullptr, true);
        opens = item && item->submenu();
    }
    if (opens && model_ && onOpen_) {
        RunOpenHook(*model_);
    }
    if (opens && model_) {
        Rebuild();
    }
    // open_ is set only after the rebuild above, so rebuilds caused inside the toolkit's popup
    // loop just mark the bar stale.
    open_ = opens;
    int handled = Fl_Menu_Bar::handle(event);
    open_ = false;
    if (stale_ || hasPick_) {
        // After a pick, this rebuild throws away the check mark the toolkit flipped and shows the
        // model's state.
        Rebuild();
    }
    if (hasPick_) {
        hasPick_ = false;
        if (onCommand_) {
            onCommand_(picked_);
        }
    }
    return handled;
}

void MenuBar::RunOpenHook(Menu& menu)
{
    for (int i = 0; i < menu.Count(); ++i) {
        if (auto popup = menu.At(i).popup) {
            onOpen_(*popup);
            RunOpenHook(*popup);
        }
    }
}

void MenuBar::Picked(Fl_Widget* widget, void* id)
{
    auto* bar = static_cast<MenuBar*>(widget);
    // Picked only records the id; handle delivers it once the popup has closed.
    bar->picked_ = static_cast<int>(reinterpret_cast<std::intptr_t>(id));
    bar->hasPick_ = true;
}

}  // namespace framework
