#pragma once

#include "src/base/IBase.h"
#include "src/base/TStr.h"

// A menu whose items are reached by command id (byCommand 1, searched
// through the popups) or by position (byCommand 0). Operations on an item
// that is not there have no effect.
class IMenu : public virtual IBase {
public:
    // The position that appends in InsertText and InsertSubmenu.
    static constexpr int kAppend = 0x3FFFFFFD;

    // The number of top-level items.
    virtual int GetItemCount() = 0;
    virtual void SetDefaultItem(int item, int byCommand) = 0;
    // Before the item at position.
    virtual void InsertText(int position, int id, TStr text, int byCommand) = 0;
    virtual void InsertSubmenu(int position, IMenu* submenu, TStr text, int byCommand) = 0;
    virtual void InsertSeparator(int position, int id, int byCommand) = 0;
    // By position: the position inside the first popup.
    virtual void Delete(int item, int byCommand) = 0;
    // At most 99 characters; "" when the item is not there.
    virtual TStr GetText(int item, int byCommand) = 0;
    // The item keeps its id and its check and grey state.
    virtual void SetText(int item, TStr text, int byCommand) = 0;
    virtual void Check(int item, int checked, int byCommand) = 0;
    // 0 also when the item is not there.
    virtual int IsChecked(int item, int byCommand) = 0;
};
