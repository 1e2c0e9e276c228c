/*
 * Maps the library's button codes and default answer onto a msgbox kind and a default button
 * index.
 */
#include "XQ.h"

#include "platform/msgbox/MessageSink.h"

namespace {

struct ButtonSet {
    int kind;
    int secondWhen;  // the default answer that makes the second button the default
    int thirdWhen;
};

}  // namespace

int SystemMessageBox(const char* text, int buttons, int defaultResult)
{
    static const ButtonSet sets[] = {
        {msgbox::kPlain, -1, -1},
        {msgbox::kOkCancel, 1, -1},
        {msgbox::kYesNo, 3, -1},
        {msgbox::kYesNoCancel, 3, 1},
        {msgbox::kRetryCancel, 6, -1},
        {msgbox::kAbortRetryIgnore, 5, 6},
    };
    const ButtonSet& set = sets[buttons >= 1 && buttons <= 5 ? buttons : 0];
    int defaultButton = 0;
    // E.g. buttons 3 with defaultResult 3 (No) gives button 1, with 1 (Cancel) button 2, and any
    // other answer button 0.
    if (defaultResult == set.secondWhen)
        defaultButton = 1;
    else if (defaultResult == set.thirdWhen)
        defaultButton = 2;
    return msgbox::Show(text, "", set.kind, defaultButton);
}
