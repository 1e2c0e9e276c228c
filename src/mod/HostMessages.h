#pragma once

#include "src/base/TMessage.h"

// "Couldn't initialize the Q9 !": the start-up could not bring the plug-in up.
extern TMessage InitFailedMessage;
// "Q9.001 crashed while loading last time. Load it again?": the question at
// every start after the plug-in took the program down as it loaded, until it
// loads; No ends the start.
extern TMessage LoadAgainMessage;
// "Q9.001 crashed while loading last time. ...": the question at a start
// after the plug-in took the program down as it loaded; Yes restores the
// last session.
extern TMessage CrashedLoadingMessage;
