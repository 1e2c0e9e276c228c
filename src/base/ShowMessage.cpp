/*
 * Shows a composed message in a message box under a composed caption; ShowPendingError shows the
 * pending error once, clears it and answers the box's answer, or 0 when none waits.
 */
#include "MessageBox.h"

#include "ErrorScheme.h"

TMessage CaptionMessage("Orvex Q9");

int ShowMessageWithCaption(TMessage& m, TMessage& caption, int kind)
{
    TStr title = caption.Compose();
    TStr text = m.Compose();
    return ShowMessageBox(std::move(text), std::move(title), kind);
}

int ShowMessage(TMessage& m, int kind)
{
    return ShowMessageWithCaption(m, CaptionMessage, kind);
}

int ShowPendingError(TMessage& caption)
{
    if (!PendingMessage)
        return 0;
    const int answer = ShowMessageWithCaption(*PendingMessage, caption, 0);
    ClearPending();
    return answer;
}
