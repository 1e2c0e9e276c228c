#pragma once

#include <FL/Fl_Check_Button.H>

// A check box that can also show the indeterminate state, which the
// toolkit's own has not: a filled square in the box, neither clear nor
// ticked.
namespace framework {

class TriStateCheck : public Fl_Check_Button {
public:
    TriStateCheck(int x, int y, int w, int h) : Fl_Check_Button(x, y, w, h) { }

    // 0 clear, 1 ticked, 2 indeterminate.
    void State(int state);
    int State() const { return indeterminate_ ? 2 : value(); }
    // The user toggled it (its callback runs): from indeterminate it is
    // ticked now.
    void Toggled() { indeterminate_ = false; }

    void draw() override;

private:
    bool indeterminate_ = false;
};

}  // namespace framework
