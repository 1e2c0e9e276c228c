#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// One question to the user: pick an existing file to open, or name a file to
// save. Filters are (description, patterns) pairs, patterns separated by ';'.
struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::string title;
    std::string folder;
    std::string file;
    std::vector<std::pair<std::string, std::string>> filters;
    // Save only: appended (after a '.') when the typed name has no extension.
    std::string defaultExtension;
    // The window that asks (its X window; 0 for none): the chooser stays
    // above it and opens centred on it.
    unsigned long owner = 0;
};

struct FileDialogAnswer {
    bool chosen = false;
    std::string path;
};

class FileDialogBackend {
public:
    virtual ~FileDialogBackend() = default;
    virtual FileDialogAnswer Run(const FileDialogRequest& request) = 0;
};

// Asks through the current backend (by default the separate chooser program).
FileDialogAnswer RunFileDialog(const FileDialogRequest& request);

// What the calling thread does while the chooser program runs: given the
// test that tells whether the answer is in, it returns once it is. A host
// with a window loop sets one that keeps its windows alive and takes no
// input meanwhile; without one the call simply waits. GUI thread only.
using FileDialogLoop = std::function<void(const std::function<bool()>& answered)>;
void SetFileDialogLoop(FileDialogLoop loop);
const FileDialogLoop& CurrentFileDialogLoop();

// The window the message boxes of our dialog program belong to (its X
// window; 0 for none): the organ's open editor. Any thread may read it.
void SetMessageOwner(unsigned long window);
unsigned long CurrentMessageOwner();

// Replaces the backend, for tests; null restores the chooser program. Used on
// the GUI thread only.
void SetFileDialogBackend(FileDialogBackend* backend);
