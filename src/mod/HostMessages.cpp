#include "HostMessages.h"

TMessage InitFailedMessage(TStr("Couldn't initialize the ") + "Q9" + " !");
