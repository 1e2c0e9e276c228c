/*
 * Builds the test application over document doubles. Construction deletes any stale last session,
 * installs the main menu and points the working folder at the temporary folder. Start and Stop
 * make and delete the host, and the destructor undoes the setup.
 */
#include "HostRig.h"

#include "CommandIds.h"
#include "MessageSink.h"
#include "WorkingFolder.h"

HostRig::HostRig()
{
    std::filesystem::remove(LastSession());
    menu = std::make_unique<DMenu>(HostResource::kMainMenu);
    SetMainMenu(menu.get());
    WorkingFolder()->SetDirectory(files.path().c_str());
}

HostRig::~HostRig() noexcept
{
    Stop();
    SetMainMenu(nullptr);
    std::filesystem::remove(LastSession());
    msgbox::Use(msgbox::Backend::Environment);
}

void HostRig::Start()
{
    host = std::make_unique<TestHost>(rig.Parts());
    host->PostInit();
    // The working folder is set again after PostInit, so tests start in the session folder
    // whatever start-up did with it.
    WorkingFolder()->SetDirectory(files.path().c_str());
    rig.log.Clear();
}

void HostRig::Stop()
{
    host.reset();
}

std::vector<std::string> HostRig::Messages() const
{
    std::vector<std::string> texts;
    for (const msgbox::Shown& shown : msgbox::Recorded())
        texts.push_back(shown.text);
    return texts;
}

std::filesystem::path HostRig::LastSession()
{
    TStr folder;
    IFileName::ProgramPath()->GetProgramDirectory(folder);
    return std::filesystem::path(folder.Text()) / "LastSession.q9s";
}

int HostRig::Enabled(int id)
{
    int enabled = -1;
    // -1 when the command table gives no answer for the id.
    return host->IsCommandEnabled(id, &enabled) ? enabled : -1;
}
