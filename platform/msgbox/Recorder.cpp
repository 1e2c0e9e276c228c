/*
 * Keeps every message shown through the record backend, with a first-in, first-out queue of
 * scripted answers. Each function takes the one mutex, so tests may queue answers and inspect
 * records from any thread.
 */
#include "Backends.h"
#include "MessageSink.h"

#include <deque>
#include <mutex>

namespace msgbox {

namespace {

struct Recorder {
    std::mutex lock;
    std::vector<Shown> shown;
    std::deque<int> answers;
};

Recorder& TheRecorder()
{
    static Recorder recorder;
    return recorder;
}

}  // namespace

int Record(const char* text, const char* caption, int kind, int defaultButton)
{
    Recorder& r = TheRecorder();
    std::lock_guard<std::mutex> hold(r.lock);
    int answer = SafeAnswer(kind);
    // A queued answer is used as it is, even when the kind has no such button; only an empty queue
    // gives SafeAnswer.
    if (!r.answers.empty()) {
        answer = r.answers.front();
        r.answers.pop_front();
    }
    r.shown.push_back({text, caption, kind, defaultButton, answer});
    return answer;
}

std::vector<Shown> Recorded()
{
    Recorder& r = TheRecorder();
    std::lock_guard<std::mutex> hold(r.lock);
    return r.shown;
}

void QueueAnswer(int answer)
{
    Recorder& r = TheRecorder();
    std::lock_guard<std::mutex> hold(r.lock);
    r.answers.push_back(answer);
}

void ClearRecorded()
{
    Recorder& r = TheRecorder();
    std::lock_guard<std::mutex> hold(r.lock);
    r.shown.clear();
    r.answers.clear();
}

}  // namespace msgbox
