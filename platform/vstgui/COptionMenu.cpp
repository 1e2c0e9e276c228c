/*
 * Keeps a list of text entries with check flags and a current index that edits keep on the same
 * entry. A click opens the frame's popup with shownItems and hands the chosen index to choose,
 * which sets the current entry and value and notifies the listener. Separators are entries whose
 * text is "-", counted or skipped by setCurrent and getCurrent as asked.
 */
#include "COptionMenu.h"

#include "CFrame.h"

COptionMenu::COptionMenu(const CRect& size, CControlListener* listener, int tag, CBitmap* background, int style)
    : CParamDisplay(size, listener, tag, background, style)
{
}

bool COptionMenu::addEntry(const char* text, int index)
{
    if (index < -1)
        return false;
    // Example: with 3 entries, index -1 or 7 appends at 3, and index 1 inserts before the old
    // entry 1.
    const int at = index == -1 || index > getNbEntries() ? getNbEntries() : index;
    entries.insert(entries.begin() + at, Entry {text ? text : ""});
    // Keeps current on the same entry: current 2 with an insert at 1 becomes 3, and an insert at
    // current itself also shifts it.
    if (current >= at)
        ++current;
    return true;
}

bool COptionMenu::removeEntry(int index)
{
    if (index < 0 || index >= getNbEntries())
        return false;
    entries.erase(entries.begin() + index);
    // Removing the current entry leaves none current; the value is left as it was.
    if (current == index)
        current = -1;
    else if (current > index)
        --current;
    return true;
}

const char* COptionMenu::getEntry(int index) const
{
    return index >= 0 && index < getNbEntries() ? entries[index].text.c_str() : nullptr;
}

bool COptionMenu::isSeparator(int index) const
{
    return index >= 0 && index < getNbEntries() && entries[index].text == "-";
}

bool COptionMenu::checkEntry(int index, bool checked)
{
    if (index < 0 || index >= getNbEntries())
        return false;
    entries[index].checked = checked;
    setDirty();
    return true;
}

bool COptionMenu::isCheckEntry(int index) const
{
    return index >= 0 && index < getNbEntries() && entries[index].checked;
}

bool COptionMenu::setCurrent(int index, bool countSeparator)
{
    if (!countSeparator) {
        // seen counts the non-separators passed so far, and the loop stops once the wanted one is
        // found; entries a, -, b with index 1 find b at 2.
        int seen = -1;
        int found = -1;
        for (int i = 0; i < getNbEntries() && found < 0; ++i) {
            if (!isSeparator(i) && ++seen == index)
                found = i;
        }
        // A negative or too large index leaves found at -1, which the range check below rejects.
        index = found;
    }
    if (index < 0 || index >= getNbEntries())
        return false;
    current = index;
    value = static_cast<float>(index);
    setDirty();
    return true;
}

int COptionMenu::getCurrent(bool countSeparator) const
{
    if (countSeparator || current < 0)
        return current;
    // Counts the non-separators before current; entries a, -, b with current 2 give 1.
    int counted = 0;
    for (int i = 0; i < current; ++i)
        counted += isSeparator(i) ? 0 : 1;
    return counted;
}

std::vector<CMenuItem> COptionMenu::shownItems() const
{
    std::vector<CMenuItem> items;
    items.reserve(entries.size());
    for (int i = 0; i < getNbEntries(); ++i) {
        // Multiple-check style shows each entry's own flag; otherwise only the current entry is
        // marked, and only with check style.
        const bool checked = (style & kMultipleCheckStyle) ? entries[i].checked : (style & kCheckStyle) && i == current;
        items.push_back({entries[i].text, isSeparator(i), checked});
    }
    return items;
}

void COptionMenu::draw(CDrawContext* context)
{
    drawText(context, getEntry(current));
}

void COptionMenu::mouse(CDrawContext* context, CPoint& where)
{
    if (mouseEnabled)
        takeFocus();
}

void COptionMenu::takeFocus()
{
    if (!frame || entries.empty())
        return;
    const int chosen = frame->popupMenu(shownItems(), size);
    // The answer is acted on only if it is an existing, choosable entry and the frame did not
    // close while the popup was open.
    if (chosen >= 0 && chosen < getNbEntries() && !isSeparator(chosen) && !frame->isClosed())
        choose(chosen);
}

void COptionMenu::choose(int index)
{
    // In multiple-check style each choice toggles that entry's flag before it also becomes
    // current.
    if (style & kMultipleCheckStyle)
        entries[index].checked = !entries[index].checked;
    setCurrent(index);
    if (listener)
        listener->valueChanged(frame->drawContext(), this);
}
