#pragma once

#include "platform/framework/Menu.h"
#include "src/loft/IMenu.h"

#include <memory>

// A menu of the window framework on our menu model. Made from a menu
// resource, it is set on the application's main window when there is one;
// DWnd::SetMenu shows it on another frame.
class DMenu : public TBase, public IMenu {
public:
    explicit DMenu(int resourceId);
    // A menu of the given model (a popup to be inserted, for one).
    explicit DMenu(std::shared_ptr<framework::Menu> model);
    ~DMenu() noexcept(false) override;
    DMenu(const DMenu&) = delete;
    DMenu& operator=(const DMenu&) = delete;

    // The menu of this framework that menu is, or null for a menu of
    // another kind: callers above the framework hold menus by their
    // interface, and only the framework's own can be shown or nested.
    static DMenu* Of(IMenu* menu);

    int GetItemCount() override;
    void SetDefaultItem(int item, int byCommand) override;
    void InsertText(int position, int id, TStr text, int byCommand) override;
    void InsertSubmenu(int position, IMenu* submenu, TStr text, int byCommand) override;
    void InsertSeparator(int position, int id, int byCommand) override;
    void Delete(int item, int byCommand) override;
    TStr GetText(int item, int byCommand) override;
    void SetText(int item, TStr text, int byCommand) override;
    void Check(int item, int checked, int byCommand) override;
    int IsChecked(int item, int byCommand) override;

    const std::shared_ptr<framework::Menu>& Model() const { return model_; }

private:
    void Insert(int position, framework::MenuItem item, int byCommand);

    std::shared_ptr<framework::Menu> model_;
    DMenu* next_ = nullptr;  // the menus alive, on the GUI thread
};
