#pragma once

#include <string>
#include <vector>

// The one place where messages meet the user. A message never blocks a
// headless run: without a dialog it goes to standard error and is answered
// with the safe default button.
//
// The backend is chosen by Q9_MSGBOX ("record", "stderr" or "dialog"); when it
// is unset, the dialog is used if one has been installed and can show, else
// standard error. Tests may also choose it with Use(). Safe to call from any
// thread (never from the audio thread).
namespace msgbox {

// Kinds of box. 0 to 3 carry the warning icon; Retry/Cancel and
// Abort/Retry/Ignore (the host library's system boxes) carry none; any other
// kind is a plain OK box without icon.
enum Kind : int {
    kOk = 0,
    kOkCancel = 1,
    kYesNo = 2,
    kYesNoCancel = 3,
    kRetryCancel = 4,
    kAbortRetryIgnore = 5,
    kPlain = 6,
};
// The answers: which button was pressed.
enum Answer : int {
    kAnswerOk = 0,
    kAnswerCancel = 1,
    kAnswerYes = 2,
    kAnswerNo = 3,
    kAnswerAbort = 4,
    kAnswerRetry = 5,
    kAnswerIgnore = 6,
};

// The answer nobody regrets when no one is there to press a button: OK for
// the OK kinds, Cancel when there is one, No for Yes/No, Abort for
// Abort/Retry/Ignore (retrying unattended could loop for ever, ignoring
// could lose work).
int SafeAnswer(int kind);

// The kinds that the foundation's and the plug-in's message boxes know: 0 to
// 3 stay, any other becomes the plain OK box.
int ClassicKind(int kind);

// Shows text with caption in a box of the given kind; answers the button.
// defaultButton is the index (from 0, in the order of the kind's name) of
// the button that Return presses; a box with no one to answer it is still
// answered with SafeAnswer.
int Show(const char* text, const char* caption, int kind, int defaultButton = 0);

enum class Backend { Environment, Stderr, Record, Dialog };
void Use(Backend backend);

// A real dialog (installed by the editor when a display is there). Answers
// the button, or -1 when it cannot show; the message then goes to stderr.
using DialogFunction = int (*)(const char* text, const char* caption, int kind, int defaultButton);
void SetDialog(DialogFunction dialog);

// The recording backend: keeps every message shown and answers from a queue
// of scripted answers, or with SafeAnswer when the queue is empty.
struct Shown {
    std::string text;
    std::string caption;
    int kind;
    int defaultButton;
    int answer;
};
std::vector<Shown> Recorded();
void QueueAnswer(int answer);
// Forgets the records and the queued answers.
void ClearRecorded();

}  // namespace msgbox
