#pragma once

#include "platform/framework/DialogTemplate.h"

// The host's dialogs by template id; null for an unknown id.
const framework::DialogTemplate* FindDialogTemplate(int id);

// Makes a template findable by its id, after the host's own; for tests and
// tools that show dialogs of their own. The template must outlive its use.
void AddDialogTemplate(const framework::DialogTemplate& dialog);
