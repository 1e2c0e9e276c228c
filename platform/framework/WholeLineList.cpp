#include "WholeLineList.h"

#include "DialogTemplate.h"

#include <FL/Fl.H>

#include <algorithm>

namespace framework {

namespace {

constexpr int kLineUnits = 8;

int LineHeight()
{
    return UnitsToPixelsY(kLineUnits);
}

// Without a box of its own the list draws a sunken one.
int Fitted(int height)
{
    const int inside = height - Fl::box_dh(FL_DOWN_BOX);
    return inside > LineHeight() ? height - inside % LineHeight() : height;
}

}  // namespace

WholeLineList::WholeLineList(int x, int y, int w, int h) : Fl_Hold_Browser(x, y, w, Fitted(h)) { }

int WholeLineList::item_height(void* item) const
{
    return std::max(LineHeight(), Fl_Hold_Browser::item_height(item));
}

}  // namespace framework
