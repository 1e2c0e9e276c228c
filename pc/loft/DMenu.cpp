/*
 * Wraps a shared framework menu model behind the IMenu interface and keeps every live DMenu on a
 * singly linked list, so an IMenu pointer can be mapped back to its DMenu. Each item is addressed
 * either by index or, when byCommand is nonzero, by command id, through Ref.
 */
#include "DMenu.h"

#include "DWnd.h"
#include "resources/MenuResources.h"

namespace {

framework::ItemRef Ref(int item, int byCommand)
{
    return {item, byCommand != 0};
}

// Head of the list threaded through next_: both constructors push onto it, and the destructor
// unlinks.
DMenu* liveMenus = nullptr;

}  // namespace

// A menu built from a resource is also installed on the main window, if one exists.
DMenu::DMenu(int resourceId) : model_(LoadMenuResource(resourceId)), next_(liveMenus)
{
    liveMenus = this;
    if (DWnd* main = GetMainWindow()) {
        main->SetMenu(this);
    }
}

DMenu::DMenu(std::shared_ptr<framework::Menu> model) : model_(std::move(model)), next_(liveMenus)
{
    liveMenus = this;
}

DMenu::~DMenu() noexcept(false)
{
    DMenu** link = &liveMenus;
    // Walks the links until it reaches this menu; both constructors put every DMenu on the list.
    while (*link != this) {
        link = &(*link)->next_;
    }
    *link = next_;
}

DMenu* DMenu::Of(IMenu* menu)
{
    for (DMenu* live = liveMenus; live; live = live->next_) {
        // Compares IMenu subobject addresses, because menu points at the interface part, not at
        // the start of the DMenu.
        if (static_cast<IMenu*>(live) == menu) {
            return live;
        }
    }
    return nullptr;
}

int DMenu::GetItemCount()
{
    return model_->Count();
}

void DMenu::SetDefaultItem(int item, int byCommand)
{
    model_->SetDefault(Ref(item, byCommand));
}

void DMenu::Insert(int position, framework::MenuItem item, int byCommand)
{
    // kAppend adds the item at the end and ignores byCommand.
    if (position == kAppend) {
        model_->Append(std::move(item));
    } else {
        model_->InsertBefore(Ref(position, byCommand), std::move(item));
    }
}

void DMenu::InsertText(int position, int id, TStr text, int byCommand)
{
    Insert(position, framework::MenuItem::Command(id, text.Text()), byCommand);
}

void DMenu::InsertSubmenu(int position, IMenu* submenu, TStr text, int byCommand)
{
    DMenu* menu = Of(submenu);
    // A submenu not made by this framework is not inserted.
    if (!menu) {
        return;
    }
    Insert(position, framework::MenuItem::Popup(text.Text(), menu->model_), byCommand);
}

void DMenu::InsertSeparator(int position, int id, int byCommand)
{
    model_->InsertBefore(Ref(position, byCommand), framework::MenuItem::Separator(id));
}

void DMenu::Delete(int item, int byCommand)
{
    if (byCommand) {
        model_->Delete(Ref(item, 1));
        return;
    }
    // By position, the item is removed from the popup of the first top-level item, not from this
    // menu; if that item has no popup, nothing happens.
    if (model_->Count() > 0 && model_->At(0).popup) {
        model_->At(0).popup->Delete(Ref(item, 0));
    }
}

TStr DMenu::GetText(int item, int byCommand)
{
    const framework::MenuItem* found = model_->Find(Ref(item, byCommand));
    if (!found) {
        // An unknown item yields an empty string.
        return "";
    }
    // Only the first 99 characters of the item's text are returned.
    return TStr(found->text.substr(0, 99).c_str());
}

void DMenu::SetText(int item, TStr text, int byCommand)
{
    model_->SetText(Ref(item, byCommand), text.Text());
}

void DMenu::Check(int item, int checked, int byCommand)
{
    model_->SetChecked(Ref(item, byCommand), checked != 0);
}

int DMenu::IsChecked(int item, int byCommand)
{
    const framework::MenuItem* found = model_->Find(Ref(item, byCommand));
    return found && found->checked ? 1 : 0;
}
