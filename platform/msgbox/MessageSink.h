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

// Kinds of box; any other kind is a plain OK box without icon.
enum Kind : int { kOk = 0, kOkCancel = 1, kYesNo = 2, kYesNoCancel = 3 };
// The answers: which button was pressed.
enum Answer : int { kAnswerOk = 0, kAnswerCancel = 1, kAnswerYes = 2, kAnswerNo = 3 };

// The answer nobody regrets when no one is there to press a button: OK for
// the OK kinds, Cancel when there is one, otherwise No.
int SafeAnswer(int kind);

// Shows text with caption in a box of the given kind; answers the button.
int Show(const char* text, const char* caption, int kind);

enum class Backend { Environment, Stderr, Record, Dialog };
void Use(Backend backend);

// A real dialog (installed by the editor when a display is there). Answers
// the button, or -1 when it cannot show; the message then goes to stderr.
using DialogFunction = int (*)(const char* text, const char* caption, int kind);
void SetDialog(DialogFunction dialog);

// The recording backend: keeps every message shown and answers from a queue
// of scripted answers, or with SafeAnswer when the queue is empty.
struct Shown {
    std::string text;
    std::string caption;
    int kind;
    int answer;
};
std::vector<Shown> Recorded();
void QueueAnswer(int answer);
// Forgets the records and the queued answers.
void ClearRecorded();

}  // namespace msgbox
