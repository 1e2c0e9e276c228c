/*
 * Fills the caller's owner from the main window's frame and answers its address, or null while no
 * frame exists or it is hidden.
 */
#include "MainWindowOwner.h"

#include "DWnd.h"

const framework::OwnerWindow* MainWindowOwner(framework::OwnerWindow& owner)
{
    DWnd* main = GetMainWindow();
    framework::FrameWindow* frame = main ? main->Frame() : nullptr;
    if (!frame || !frame->IsShown())
        return nullptr;
    // The height adds the menu bar to the client area.
    owner = {frame->X(), frame->Y(), frame->ClientWidth(), frame->ClientHeight() + frame->MenuHeight(),
        frame->ClientWindow()};
    return &owner;
}
