#pragma once

#include "FileDialog.h"

// The real dialog: a small program of its own shows the toolkit's file
// chooser and prints the chosen path, so that no toolkit is ever loaded into
// the calling process (a plug-in lives in someone else's). It is started with
// an argument vector, never through a shell. Without a display, or with
// Q9_FILEDIALOG=cancel, it answers "cancelled" at once and starts nothing.
// A chooser that could not be shown (the program missing, not starting,
// killed by a signal, or saying so by its status) is no cancel: the user is
// told why, and where the desktop's chooser was the one that failed, the
// toolkit's own is asked for in its place.
class ChooserProgram : public FileDialogBackend {
public:
    FileDialogAnswer Run(const FileDialogRequest& request) override;

    // The argument vector of the request handed to the program (after its
    // own path and the options that tell who asks).
    static std::vector<std::string> Arguments(const FileDialogRequest& request);
    // Where the program is: beside the real file of the binary that holds
    // this code (the plug-in library, or standhost), and nowhere else, so an
    // installed copy never runs another build's; Q9_FILEDIALOG_PROGRAM names
    // another one (tests). Empty when it is not there.
    static std::string Location();

    // A message box shown by the program's message mode (the message sink's
    // dialog): the button pressed, or -1 without a display or the program.
    // Return presses the box's first button, the default of every box the
    // plug-in shows, so defaultButton needs no passing on.
    static int ShowMessage(const char* text, const char* caption, int kind, int defaultButton);

    // Ends every chooser program that is a child of this process (its own
    // and those of a plug-in's copy of this code), for an exit that no one
    // stays to answer: each is asked to end by SIGTERM, which the caller
    // that waits on it takes as a cancel (a box, as its safe answer). Waits
    // for nothing: each caller collects its own.
    static void EndChildren();
};
