#pragma once

// Gives the ports their dialog windows and the message sink its box; the
// message box only with a display, headless runs keep standard error. With
// a display the file chooser runs modal over the main window, the loop
// going on meanwhile.
void InstallDialogs();
