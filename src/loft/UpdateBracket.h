#pragma once

// The update bracket: every menu command, dialog-control notification and
// software-timer tick runs inside it. Brackets nest; the outermost end
// redraws what the windows collected meanwhile.
void BeginUpdate();
void EndUpdate();
int UpdateDepth();
