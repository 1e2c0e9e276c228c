#include "ForeignModal.h"

#include "Application.h"
#include "ModalCover.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

namespace framework {
namespace {

constexpr double kPollSeconds = 0.02;

Fl_Event_Dispatch outer = nullptr;
int running = 0;

bool StartsInput(int event)
{
    switch (event) {
    case FL_PUSH:
    case FL_DRAG:
    case FL_MOUSEWHEEL:
    case FL_KEYDOWN:
    case FL_SHORTCUT:
    case FL_CLOSE:
    case FL_PASTE:
    case FL_DND_ENTER:
    case FL_DND_DRAG:
    case FL_DND_RELEASE:
        return true;
    default:
        return false;
    }
}

int Dispatch(int event, Fl_Window* window)
{
    // A message box of ours that comes up meanwhile must still be answerable.
    if (StartsInput(event) && !(Fl::modal() && window == Fl::modal()))
        return 1;
    return outer ? outer(event, window) : Fl::handle_(event, window);
}

// Holds the toolkit's input back for as long as it lives, also when a
// callback run by the loop throws.
class InputHold {
public:
    InputHold() : before_(Fl::event_dispatch())
    {
        ++running;
        if (before_ != Dispatch) {
            outer = before_;
            Fl::event_dispatch(Dispatch);
        }
    }
    ~InputHold()
    {
        if (before_ != Dispatch) {
            Fl::event_dispatch(before_);
            outer = nullptr;
        }
        --running;
    }
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

private:
    Fl_Event_Dispatch before_;
};

}  // namespace

void RunModalUntil(const OwnerWindow* owner, const std::function<bool()>& finished)
{
    ModalCover cover(owner);
    InputHold hold;
    while (!finished() && !QuittingAtOnce())
        Fl::wait(kPollSeconds);
}

void RunModalTurn()
{
    // Asked for from inside a turn, or while the loop runs under a wait
    // already, the loop is turning anyway.
    if (running > 0)
        return;
    InputHold hold;
    Fl::check();
}

bool ForeignModalRunning()
{
    return running > 0;
}

}  // namespace framework
