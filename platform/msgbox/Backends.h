/*
 * The two backends that Show picks between besides an installed dialog.
 */
#pragma once

namespace msgbox {

int ShowOnStderr(const char* text, const char* caption, int kind);
int Record(const char* text, const char* caption, int kind, int defaultButton);

}  // namespace msgbox
