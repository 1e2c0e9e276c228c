#pragma once

#include "DialogBackend.h"

#include <string>
#include <vector>

// A message box on the toolkit: text, an optional warning icon and a row of
// buttons, modal over its owner. Return presses the default button, Space the
// focused one; Escape and the close box answer escapeAnswer.
namespace framework {

struct MessageBoxButton {
    std::string label;
    int answer;
};

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    bool warning = false;
    std::vector<MessageBoxButton> buttons;
    int defaultButton = 0;  // index into buttons
    int escapeAnswer = 0;
};

// The answer of the button pressed.
int RunMessageBox(const MessageBoxRequest& request, const OwnerWindow* owner);

}  // namespace framework
