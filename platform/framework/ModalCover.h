#pragma once

#include "DialogBackend.h"

class Fl_Window;

// While a dialog or a message box is up, the main window takes no input: the
// toolkit's own modal state keeps the frame and its menu away, and a cover
// lies over the client window, where the editor takes clicks on its own
// connection to the display.
namespace framework {

class ModalCover {
public:
    // A null owner or one without a client window covers nothing.
    explicit ModalCover(const OwnerWindow* owner);
    ~ModalCover();
    ModalCover(const ModalCover&) = delete;
    ModalCover& operator=(const ModalCover&) = delete;

private:
    unsigned long cover_ = 0;
};

// Places window centred on owner, or on the screen without one.
void CentreOn(Fl_Window& window, const OwnerWindow* owner);
// Shows window modal and gives it the keyboard once it is on the screen,
// also without a window manager to do it.
void ShowModal(Fl_Window& window);

}  // namespace framework
