#pragma once

class IFileName;

// The folder every open and save dialog of the host starts in: read from
// "WorkDir" at start-up and written back at exit.
IFileName* WorkingFolder();
