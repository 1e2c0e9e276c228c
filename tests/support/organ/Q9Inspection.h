// What a test looks at inside the organ where no host can: the engine whose
// notes, tones and paths it measures or sets up, the program records it
// seeds and compares, and the scratch buffers whose loss it simulates.
#pragma once

#include "Q9.h"
#include "Q9AudioData.h"
#include "Q9Program.h"

struct Q9Inspection {
    static Q9AudioData& engine(Q9& organ) { return *organ.audioData; }
    // Records 0..119 and the edit buffer.
    static Q9Program* records(Q9& organ) { return organ.programs.get(); }
    static void dropScratch(Q9& organ)
    {
        organ.scratch[0].reset();
        organ.scratch[1].reset();
    }
};
