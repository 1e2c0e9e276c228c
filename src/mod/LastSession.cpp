#include "LastSession.h"

#include "IFileName.h"

const char* const kLastSessionName = "LastSession";

void NameLastSession(IFileName& name)
{
    TStr folder;
    IFileName::ProgramPath()->GetProgramDirectory(folder);
    name.SetDirectory(folder);
    name.SetName(kLastSessionName);
    name.SetType(1);
}
