/*
 * Names the host's last-session file in the program's folder and moves a damaged copy aside.
 */
#include "LastSession.h"

#include "platform/settings/DurableFile.h"
#include "src/base/EPtr.h"
#include "src/base/IFileName.h"

const char* const kLastSessionName = "LastSession";

void NameLastSession(IFileName& name)
{
    TStr folder;
    IFileName::ProgramPath()->GetProgramDirectory(folder);
    name.SetDirectory(folder);
    name.SetName(kLastSessionName);
    name.SetType(1);
}

void SetLastSessionAside()
{
    EPtr<IFileName> name;
    NameLastSession(*name.Get());
    TStr path;
    const std::string full = name->GetFullPath(path).Text();
    const std::size_t dot = full.rfind('.');
    // The path is split at the last dot, and its stem and type go to SetAside separately.
    settings::SetAside(full.substr(0, dot), full.substr(dot));
}
