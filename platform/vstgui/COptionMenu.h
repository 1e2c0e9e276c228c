// A button that opens a popup menu below itself. Entries are texts (an
// entry "-" is a separator, which cannot be chosen), each with a check flag
// that moves with it when entries are inserted or removed. Choosing an entry
// makes it current, sets the value to its index and tells the listener.
#pragma once

#include "CParamDisplay.h"

#include <string>
#include <vector>

class COptionMenu : public CParamDisplay {
public:
    // Choosing an entry toggles its own check flag, and only those flags
    // are shown.
    static constexpr int kMultipleCheckStyle = 0x001;
    // The current entry is shown checked.
    static constexpr int kCheckStyle = 0x400;

    COptionMenu(const CRect& size, CControlListener* listener, int tag, CBitmap* background = nullptr, int style = 0);

    // At index (counting separators), or at the end for -1 or an index past
    // it; false for another index.
    bool addEntry(const char* text, int index = -1);
    // An index that does not exist removes nothing.
    bool removeEntry(int index);
    int getNbEntries() const { return static_cast<int>(entries.size()); }
    // Null for an index that does not exist.
    const char* getEntry(int index) const;
    bool isSeparator(int index) const;
    bool checkEntry(int index, bool checked);
    bool isCheckEntry(int index) const;
    // countSeparator false: index counts only the entries that are not
    // separators.
    bool setCurrent(int index, bool countSeparator = true);
    // -1 without a current entry.
    int getCurrent(bool countSeparator = true) const;
    // The entries as the popup shows them, with the marks of the style.
    std::vector<struct CMenuItem> shownItems() const;

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    // Opens the popup and waits for a choice; Escape or a click outside
    // chooses nothing.
    virtual void takeFocus();

private:
    struct Entry {
        std::string text;
        bool checked = false;
    };
    void choose(int index);

    std::vector<Entry> entries;
    int current = -1;
};
