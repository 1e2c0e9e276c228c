#pragma once

#include <deque>

#include "FileDialog.h"

// Answers dialogs from a queue that a test fills, and keeps every request it
// was asked. An empty queue answers "cancelled". While it lives it is the
// backend of RunFileDialog.
class ScriptedFileDialogs : public FileDialogBackend {
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs() override;
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    void Choose(std::string path);
    void Cancel();

    FileDialogAnswer Run(const FileDialogRequest& request) override;

    const std::vector<FileDialogRequest>& Requests() const { return requests_; }

private:
    std::deque<FileDialogAnswer> answers_;
    std::vector<FileDialogRequest> requests_;
};
