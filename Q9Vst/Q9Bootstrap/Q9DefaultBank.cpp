#include "Q9.h"

#include "ErrorScheme.h"
#include "IFile.h"
#include "MessageBox.h"
#include "ModulePath.h"
#include "Q9ProgramFiles.h"
#include "Registry.h"

namespace {

constexpr char kDefaultName[] = "def";
constexpr char kDefaultFile[] = "def.q9a";

TMessage MissingDefaultMessage(TStr("Orvex Q9") + " Cannot find default file " + kDefaultFile +
    "\nPlease locate the file in order to use the default presets");

// Loads a bank file; a file that cannot be read shows the file layer's
// message and counts as not loaded, so start-up goes on with the programs
// the plug-in has.
bool loadBank(Q9& q9, IFileName* name)
{
    EPtr<IFile> file(IFile::FromBase(IFile::New()));
    if (!file.Get())
        return false;
    try {
        return q9.loadProgramStream(*file.Get(), name, false);
    } catch (int) {
        ShowPendingError(CaptionMessage);
        return false;
    }
}

}  // namespace

void Q9::findPresetFolder()
{
    presetFolder.Reset(IFileName::FromBase(IFileName::New()));
    TStr folder = ReadRegistryString("PresetDir", "");
    if (folder.IsEmpty())
        folder = TStr(ModuleFolder().c_str()) + "/" + "Q9 Presets";
    if (presetFolder.Get())
        presetFolder->SetDirectory(folder);
}

void Q9::loadDefaultBank()
{
    EPtr<IFileName> name;
    if (!presetFolder.Get() || !name.Get())
        return;
    name->SetDirectoryFrom(presetFolder.Get());
    name->SetName(kDefaultName);
    name->SetType(kBankFileType);
    if (name->Exists()) {
        if (!loadBank(*this, name.Get()))
            ShowMessage(LoadDefaultMessage, 0);
        return;
    }
    ShowMessage(MissingDefaultMessage, 0);
    EPtr<IFileName> picked;
    if (!picked.Get() ||
        !picked->OpenDialog(TStr("Please Locate ") + kDefaultFile + " !", IFileName::ProgramPath(), kAnyFileType))
        return;
    if (!loadBank(*this, picked.Get())) {
        ShowMessage(LoadLocatedMessage, 0);
        return;
    }
    presetFolder->SetDirectoryFrom(picked.Get());
    TStr folder;
    WriteRegistryString("PresetDir", presetFolder->GetDirectory(folder));
}
