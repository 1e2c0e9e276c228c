#pragma once

#include "TMessage.h"

// "Couldn't initialize the Q9 !": the start-up could not bring the plug-in up.
extern TMessage InitFailedMessage;
