/*
 * Defines the start-up messages declared in the header, built at static initialisation.
 */
#include "HostMessages.h"

TMessage InitFailedMessage(TStr("Couldn't initialize the ") + "Q9" + " !");
TMessage CrashedLoadingMessage("Q9.001 crashed while loading last time.\n\nDo you want to restore the last session?");
TMessage LoadAgainMessage("Q9.001 crashed while loading last time. Load it again?");
