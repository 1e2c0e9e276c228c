#pragma once

#include <string>

// Texts as the toolkit's widgets would otherwise read them as markup.
namespace framework {

// A menu item of a choice: '/' opens a submenu, '\\' escapes, '_' draws a
// divider, unless escaped; its label then takes '&' for a shortcut and '@'
// for a symbol, unless doubled.
std::string ChoiceItemText(const std::string& text);
// A label: '@' starts a symbol and '&' marks a shortcut, unless doubled.
std::string LabelText(const std::string& text);

}  // namespace framework

namespace framework {

// The face and size of every dialog and box: a sans face with the widths of
// the 8-point font that dialog units are measured in.
int DialogFont();
constexpr int kDialogFontSize = 10;

}  // namespace framework
