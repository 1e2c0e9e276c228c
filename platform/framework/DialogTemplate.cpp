/*
 * Looks up controls in a dialog template, picks its default button, sends a pressed button to the
 * right event, and turns dialog units into pixels.
 */
#include "DialogTemplate.h"
#include "DialogBackend.h"

namespace framework {

const ControlTemplate* DialogTemplate::Find(int controlId) const
{
    // A negative id never matches, so Find(-1) is null.
    for (const ControlTemplate& control : controls)
        if (control.id == controlId && controlId >= 0)
            return &control;
    return nullptr;
}

int DialogTemplate::DefaultButton() const
{
    for (const ControlTemplate& control : controls)
        if (control.kind == ControlKind::DefaultButton)
            return control.id;
    // Without a DefaultButton control, OK is the default.
    return kIdOk;
}

void PressButton(DialogEvents& events, int id)
{
    if (id == kIdOk)
        events.OnOk();
    else if (id == kIdCancel)
        events.OnCancel();
    else
        events.OnCommand(id, kClicked);
}

int UnitsToPixelsX(int units)
{
    // Times 3/2, rounded: 10 units give (30+1)/2 = 15 pixels.
    return (units * 3 + 1) / 2;
}

int UnitsToPixelsY(int units)
{
    // Times 13/8, rounded: 8 units give (104+4)/8 = 13 pixels.
    return (units * 13 + 4) / 8;
}

}  // namespace framework
