#pragma once

#include "DMenu.h"
#include "DocumentDoubles.h"
#include "LoftRig.h"
#include "ScriptedFileDialogs.h"
#include "SettingsSandbox.h"
#include "THost.h"
#include "TemporaryFolder.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The application as the program makes it, over doubles of the document's
// parts, with its timers on a fake clock.
class TestHost : public THost {
public:
    explicit TestHost(KEnsembleParts parts) : THost(std::move(parts)) { }

protected:
    std::unique_ptr<ITimerSource> MakeTimerSource() override { return std::make_unique<FakeTimerSource>(clock_); }

private:
    FakeClock clock_;
};

// Fresh settings, recorded messages, scripted file dialogs, a folder for
// session files, the main menu, and no last session left behind.
class HostRig {
public:
    HostRig();
    ~HostRig() noexcept;

    // Makes the application, with its post-initialisation as the start-up
    // runs it; the rig's log is cleared afterwards.
    void Start();
    // Deletes the application as the shut-down does.
    void Stop();

    std::vector<std::string> Messages() const;
    std::filesystem::path File(const std::string& name) const { return files.path() / name; }
    static std::filesystem::path LastSession();
    // Whether the main menu has a check mark on the item.
    bool Checked(int id) const { return menu->IsChecked(id, 1) != 0; }
    // The enabled answer of the application's command table.
    int Enabled(int id);

    SettingsSandbox settings {"q9-host"};
    TemporaryFolder files {"q9-sessions"};
    ScriptedFileDialogs dialogs;
    TDocumentRig rig;
    std::unique_ptr<DMenu> menu;
    std::unique_ptr<TestHost> host;
};
