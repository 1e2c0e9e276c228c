#pragma once

#include "src/base/FileTypeTable.h"
#include "src/base/TStr.h"

// The plug-in's own file-type table. It differs from the host's: 10 "q9p"
// programs, 11 "q9a" banks, 12 to 14 the tonewheel sets ("tw0", "tws",
// "twc"), 16 the tonewheel filter of the locate dialog, 20 all files. An
// untyped name of a file that begins with a tonewheel-set header is typed by
// that header's kind; stored types 1..15 are taken; Delete removes the file.
const TFileTypeTable& PluginFileTypes();

// Makes the plug-in's table the one every new file name uses. Called when the
// plug-in object is built, before it makes any file name.
void InstallPluginFileServices();

// The plug-in's message box: 0 OK, 1 OK and Cancel, 2 Yes and No (with the
// information icon), 3 Yes, No and Cancel; any other kind a plain OK box.
// Answers 0 OK, 1 Cancel, 2 Yes, 3 No. Every plug-in message carries the
// caption "Orvex Q9" (CaptionMessage).
int PluginShowMessageBox(TStr text, TStr caption, int kind);
