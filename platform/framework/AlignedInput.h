#pragma once

#include <FL/Fl_Input.H>

// An edit field whose text can sit at its right edge, which the toolkit's
// own cannot: the text is laid out in the part of the field it fills, and
// clicks land where it is drawn.
namespace framework {

class AlignedInput : public Fl_Input {
public:
    AlignedInput(int x, int y, int w, int h, bool right) : Fl_Input(x, y, w, h), right_(right) { }

    void draw() override;
    int handle(int event) override;

private:
    // How far the text moves right: what the field has to spare.
    int Shift() const;

    bool right_;
};

}  // namespace framework
