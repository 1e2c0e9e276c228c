#pragma once

#include "Menu.h"

#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Item.H>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The toolkit's menu bar, generated from our menu model. Texts are shown as
// they are (a '/' is no path, an '@' no symbol); "&x" underlines x and makes
// Alt+x open that popup. Checked items show a check mark, grayed items are
// inactive and the default item is bold.
//
// Before a popup opens (a click on the bar, or its Alt shortcut), the open
// hook runs for every popup, so that the owner can grey and check items from
// its current state. A picked item's id goes to the command handler once the
// popup has closed and the bar has been rebuilt from the model: the model
// alone says what is checked, whatever the toolkit flipped on the pick.
// Changes made while a popup is open (timers keep running then) are shown
// after it closes, since the open popup still reads the old items.
namespace framework {

class MenuBar : public Fl_Menu_Bar {
public:
    MenuBar(int x, int y, int width, int height);

    void SetModel(std::shared_ptr<Menu> model);
    void SetCommandHandler(std::function<void(int id)> handler) { onCommand_ = std::move(handler); }
    void SetOpenHook(std::function<void(Menu& popup)> hook) { onOpen_ = std::move(hook); }

    // Makes the toolkit's items again from the model.
    void Rebuild();
    // The width that shows every popup's title whole.
    int NaturalWidth() const;
    int handle(int event) override;

private:
    static void Picked(Fl_Widget* widget, void* id);
    void AddItems(const Menu& menu);
    void RunOpenHook(Menu& menu);

    std::shared_ptr<Menu> model_;
    std::function<void(int)> onCommand_;
    std::function<void(Menu&)> onOpen_;
    std::vector<Fl_Menu_Item> items_;
    std::deque<std::string> labels_;
    bool open_ = false;
    bool stale_ = false;
    int picked_ = 0;
    bool hasPick_ = false;
};

}  // namespace framework
