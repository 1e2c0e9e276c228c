#include "Q9.h"

#include "Q9LocatedFolder.h"
#include "Q9Program.h"
#include "Q9ProgramFiles.h"
#include "src/base/ErrorScheme.h"
#include "src/base/IFile.h"
#include "src/base/MessageBox.h"
#include "src/base/PathSyntax.h"
#include "src/base/Registry.h"
#include "src/module/ModulePath.h"

namespace {

constexpr char kDefaultFile[] = "def.q9a";

TMessage MissingDefaultMessage(TStr("Orvex Q9") + " Cannot find default file " + kDefaultFile +
    "\nPlease locate the file in order to use the default presets");

// The bank the user located under a name of its own is the one loaded at the
// next start; a stored name that is no plain file name is not taken.
TStr defaultBankFile()
{
    const TStr stored = ReadRegistryString("DefaultBank", kDefaultFile);
    return stored.IsEmpty() || stored.FindChar('/', 1) >= 0 || stored == TStr(".") || stored == TStr("..")
        ? TStr(kDefaultFile)
        : stored;
}

TStr besideTheLibrary()
{
    return TStr(ModuleFolder().c_str()) + "/" + "Q9 Presets";
}

}  // namespace

// Loads a bank file; a file that cannot be read shows the file layer's
// message and counts as not loaded, so start-up goes on with the programs
// the plug-in has.
bool Q9::loadBankFile(IFileName* name)
{
    EPtr<IFile> file(IFile::FromBase(IFile::New()));
    if (!file.Get())
        return false;
    try {
        return loadProgramStream(*file.Get(), name, false);
    } catch (int) {
        ShowPendingError(CaptionMessage);
        return false;
    }
}

void Q9::findPresetFolder()
{
    presetFolder.Reset(IFileName::FromBase(IFileName::New()));
    TStr folder = ReadRegistryString("PresetDir", "");
    if (folder.IsEmpty())
        folder = besideTheLibrary();
    if (presetFolder.Get())
        presetFolder->SetDirectory(folder);
}

void Q9::loadDefaultBank()
{
    // Until a bank is loaded, and when none can be, the organ plays the
    // plain registration of the empty records.
    if (programs)
        for (int i = 0; i < kParameterCount; ++i)
            setParameter(i, programs[Q9Program::kEditBuffer].value(i));
    EPtr<IFileName> name;
    if (!presetFolder.Get() || !name.Get())
        return;
    TStr folder;
    name->SetFullPath(JoinPath(presetFolder->GetDirectory(folder), defaultBankFile()));
    // A folder in the settings that was moved or emptied must not leave the
    // organ without its bank while ours lies beside the library.
    if (!name->Exists() && !ReadRegistryString("PresetDir", "").IsEmpty()) {
        name->SetFullPath(JoinPath(besideTheLibrary(), kDefaultFile));
        if (name->Exists())
            presetFolder->SetDirectory(besideTheLibrary());
    }
    if (name->Exists()) {
        if (!loadBankFile(name.Get()))
            ShowMessage(LoadDefaultMessage, 0);
        return;
    }
    ShowMessage(MissingDefaultMessage, 0);
    EPtr<IFileName> picked;
    if (!picked.Get() ||
        !picked->OpenDialog(TStr("Please Locate ") + kDefaultFile + " !", IFileName::ProgramPath(), kAnyFileType))
        return;
    if (!loadBankFile(picked.Get())) {
        ShowMessage(LoadLocatedMessage, 0);
        return;
    }
    const TStr located = locatedFolder(picked.Get());
    if (located.IsEmpty())
        return;
    TStr path;
    picked->GetFullPath(path);
    presetFolder->SetDirectory(located);
    WriteRegistryString("PresetDir", located);
    WriteRegistryString("DefaultBank", path.Substring(located.Length() + 1, TStr::kRest));
}
