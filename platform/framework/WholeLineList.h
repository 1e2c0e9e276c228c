#pragma once

#include <FL/Fl_Hold_Browser.H>

// A single-selection list with the line height of the dialog font's list
// box (8 dialog units), as tall as the whole lines that fit into the height
// it is given: the last line is never cut, and what the template places
// just under the list (its buttons, a group box's frame) stays clear of it.
namespace framework {

class WholeLineList : public Fl_Hold_Browser {
public:
    WholeLineList(int x, int y, int w, int h);

protected:
    int item_height(void* item) const override;
};

}  // namespace framework
