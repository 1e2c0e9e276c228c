#pragma once

#include <string>

class DWnd;

// A hook for tests of the running program. When Q9_FRAME_SCRIPT is set, the
// first window shown runs its steps once the loop runs, separated by blanks:
// a number is a menu command (the popups are prepared first, as opening the
// menu does); "menu" writes the menu on standard output, one item a line:
//     popup "&File"
//       1001 "&Open Session..."
//       separator 0
//       1155 "&Play" checked grey
// indented by depth, with "checked", "grey" and "default" where they hold;
// the dump ends with "end".
void ScheduleTestScript(DWnd& window);

// The dump of the window's menu (the popups prepared first).
std::string DumpMenu(DWnd& window);
