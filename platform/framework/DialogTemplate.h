#pragma once

#include <string>
#include <vector>

// A dialog as data: its controls with their ids, kinds, texts and places in
// dialog units. What the data leaves open is settled here:
// - the tab order is the order of the table;
// - lists and combo boxes keep their items in the order they are added;
// - a combo box's height in the table is its dropped list; closed it is
//   kClosedComboHeight units high;
// - a dialog unit is 1.5 pixels across and 1.625 pixels down (the 8-point
//   font's average character is 6 by 13 pixels, a unit a quarter and an
//   eighth of it);
// - a dialog is centred on the main window, or on the screen without one.
namespace framework {

enum class ControlKind {
    Button,
    DefaultButton,  // Return presses it
    GroupBox,
    Static,
    Edit,
    CheckBox,
    RadioButton,
    ComboBox,  // a drop-down list
    ListBox,  // single selection
    Slider,  // horizontal, with tick marks
};

enum ControlFlags : unsigned {
    kAlignRight = 1,
    kAlignCentre = 2,
    kReadOnly = 4,
    kBorder = 8,
};

struct ControlTemplate {
    int id;  // -1 for labels and group boxes
    ControlKind kind;
    std::string text;
    int x, y, width, height;
    unsigned flags = 0;
};

struct DialogTemplate {
    int id;
    std::string title;
    int width, height;
    std::vector<ControlTemplate> controls;

    const ControlTemplate* Find(int controlId) const;
    // The id of the button that Return presses: the default button, else 1
    // (OK), also when the template has no OK button.
    int DefaultButton() const;
};

constexpr int kClosedComboHeight = 13;
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

int UnitsToPixelsX(int units);
int UnitsToPixelsY(int units);

}  // namespace framework
