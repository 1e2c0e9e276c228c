#pragma once

#include "platform/framework/DialogBackend.h"

// The main window as the owner of a modal dialog or box: null while there is
// none on the screen (at start-up, or headless); the answer points to owner.
const framework::OwnerWindow* MainWindowOwner(framework::OwnerWindow& owner);
