/*
 * Installs itself as the dialog backend for its lifetime and clears it on destruction. Choose and
 * Cancel queue answers, which Run hands out in order after recording each request.
 */
#include "ScriptedFileDialogs.h"

ScriptedFileDialogs::ScriptedFileDialogs()
{
    SetFileDialogBackend(this);
}

ScriptedFileDialogs::~ScriptedFileDialogs()
{
    SetFileDialogBackend(nullptr);
}

void ScriptedFileDialogs::Choose(std::string path)
{
    answers_.push_back({true, std::move(path)});
}

void ScriptedFileDialogs::Cancel()
{
    answers_.push_back({});
}

FileDialogAnswer ScriptedFileDialogs::Run(const FileDialogRequest& request)
{
    requests_.push_back(request);
    if (answers_.empty()) {
        return {};
    }
    FileDialogAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}
