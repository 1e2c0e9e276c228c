/*
 * Routes each message to one backend: the one set with Use or, while that is Environment, the one
 * Q9_MSGBOX names at the moment of the call. Record and stderr answer without waiting; the dialog
 * answers only when one is installed and can show.
 */
#include "MessageSink.h"

#include "Backends.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace msgbox {

namespace {

std::atomic<Backend> chosen {Backend::Environment};
std::atomic<DialogFunction> installedDialog {nullptr};

Backend FromEnvironment()
{
    // Read at every Show, not once. Unset, "dialog" or any unknown value gives Dialog, which falls
    // back to standard error when no dialog can show.
    const char* name = std::getenv("Q9_MSGBOX");
    if (!name)
        return Backend::Dialog;
    if (std::strcmp(name, "record") == 0)
        return Backend::Record;
    if (std::strcmp(name, "stderr") == 0)
        return Backend::Stderr;
    return Backend::Dialog;
}

}  // namespace

int SafeAnswer(int kind)
{
    switch (kind) {
    case kOkCancel:
    case kYesNoCancel:
        return kAnswerCancel;
    case kRetryCancel:
        return kAnswerCancel;
    case kYesNo:
        return kAnswerNo;
    case kAbortRetryIgnore:
        return kAnswerAbort;
    default:
        return kAnswerOk;
    }
}

int ClassicKind(int kind)
{
    // Negative kinds and kinds from 4 up alike become kPlain.
    return kind >= kOk && kind <= kYesNoCancel ? kind : kPlain;
}

void Use(Backend backend)
{
    chosen = backend;
}

void SetDialog(DialogFunction dialog)
{
    installedDialog = dialog;
}

int Show(const char* text, const char* caption, int kind, int defaultButton)
{
    // Emptied before any backend runs, so neither the recorder nor standard error is handed a null
    // pointer.
    text = text ? text : "";
    caption = caption ? caption : "";
    Backend backend = chosen;
    if (backend == Backend::Environment)
        backend = FromEnvironment();
    if (backend == Backend::Record)
        return Record(text, caption, kind, defaultButton);
    if (backend == Backend::Dialog) {
        if (DialogFunction dialog = installedDialog) {
            const int answer = dialog(text, caption, kind, defaultButton);
            if (answer >= 0)
                return answer;
        }
    }
    return ShowOnStderr(text, caption, kind);
}

}  // namespace msgbox
