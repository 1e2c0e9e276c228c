#pragma once

// The host's message box: a toolkit box modal over the main window, with the
// buttons and icon of the message sink's kinds. It answers -1 (the message
// then goes to standard error) without a display and on any thread but the
// GUI thread, where no window may be made.
int ShowHostMessageBox(const char* text, const char* caption, int kind, int defaultButton);

// Makes it the message sink's dialog when there is a display; headless runs
// keep standard error and the recorder.
void InstallHostMessageBox();
