#pragma once

#include "TMessage.h"

// Kinds: 0 OK, 1 OK and Cancel, 2 Yes and No, 3 Yes, No and Cancel (all with
// the exclamation icon), any other a plain OK box. Answers: 0 OK, 1 Cancel,
// 2 Yes, 3 No (named in msgbox::Kind and msgbox::Answer). Headless, a box is
// answered with its safe default button and never blocks.

// The title of every box that ShowMessage shows: "Orvex Q9".
extern TMessage CaptionMessage;

int ShowMessageBox(TStr text, TStr caption, int kind);
int ShowMessageWithCaption(TMessage& m, TMessage& caption, int kind);
int ShowMessage(TMessage& m, int kind);
// Shows the pending error (kind 0) and forgets it, so that it is never shown
// twice; answers 0 and shows nothing when no error is pending.
int ShowPendingError(TMessage& caption);
