#pragma once

#include "DialogTemplate.h"

#include <memory>
#include <string>

// The window of one dialog, made from its template by a backend: FLTK on a
// display, an in-memory fake in headless tests. Controls are named by their
// ids. Writes from the program never raise events; only what the user does
// does.
namespace framework {

// Trackbar notification codes, as the dialog layer passes them on.
enum SliderCode : int {
    kSliderLineUp = 0,
    kSliderLineDown = 1,
    kSliderThumbTrack = 5,
    kSliderEndTrack = 8,
};
// Control notification codes: a click, a selection the user changed.
enum CommandCode : int {
    kClicked = 0,
    kSelectionChanged = 1,
};

// What the user does to a dialog, as its owner hears it.
class DialogEvents {
public:
    // The window and its controls exist, not yet shown.
    virtual void OnInitDialog() = 0;
    // A button or box clicked (kClicked), a selection changed (kSelectionChanged).
    virtual void OnCommand(int id, int code) = 0;
    virtual void OnSlider(int id, int code) = 0;
    // Return, or the OK button.
    virtual void OnOk() = 0;
    // Escape, the close box, or the Cancel button.
    virtual void OnCancel() = 0;

protected:
    // Never deleted through this interface.
    ~DialogEvents() = default;
};

// A button pressed: OK, Cancel or a command of its own.
void PressButton(DialogEvents& events, int id);

// The main window that a dialog is modal over: its place on the screen and
// its client window, which takes no input meanwhile.
struct OwnerWindow {
    int x = 0, y = 0, width = 0, height = 0;
    unsigned long client = 0;
};

class DialogWindow {
public:
    virtual ~DialogWindow() = default;

    // Shows the window and waits until End; answers End's result.
    virtual int RunModal() = 0;
    // Shows the window and returns.
    virtual void Show() = 0;
    // Ends a modal run with result, or hides a modeless window.
    virtual void End(int result) = 0;
    virtual void SetTitle(const std::string& title) = 0;

    virtual bool Has(int id) const = 0;
    virtual void SetEnabled(int id, bool on) = 0;
    virtual void SetReadOnly(int id, bool on) = 0;
    virtual void SetText(int id, const std::string& text) = 0;
    virtual std::string GetText(int id) = 0;
    // 0 clear, 1 ticked, 2 indeterminate.
    virtual void SetCheck(int id, int state) = 0;
    virtual int GetCheck(int id) = 0;
    // Combo and list boxes; indexes from 0.
    virtual void ResetItems(int id) = 0;
    virtual void AddItem(int id, const std::string& text) = 0;
    virtual void DeleteItem(int id, int index) = 0;
    virtual int ItemCount(int id) = 0;
    // -1 shows no selection.
    virtual void SetCurrent(int id, int index) = 0;
    virtual int GetCurrent(int id) = 0;
    // A list's item: 1 selected, 0 not, -1 when there is no such item.
    virtual int IsItemSelected(int id, int index) = 0;
    virtual void SetSliderRange(int id, int lowest, int highest) = 0;
    virtual void SetSliderTicks(int id, int frequency) = 0;
    virtual void SetSliderPosition(int id, int position) = 0;
    virtual int GetSliderPosition(int id) = 0;
    virtual void Focus(int id) = 0;
};

class DialogBackend {
public:
    virtual ~DialogBackend() = default;
    // Null when the window cannot be made.
    virtual std::unique_ptr<DialogWindow> Create(
        const DialogTemplate& dialog, DialogEvents& events, const OwnerWindow* owner) = 0;
};

// The toolkit's backend.
DialogBackend& ToolkitDialogs();
// The backend dialogs are made with: the one set last, else the toolkit's.
DialogBackend& CurrentDialogBackend();
// Null goes back to the toolkit.
void SetDialogBackend(DialogBackend* backend);

}  // namespace framework
