// bankgen PATH: writes our default bank, 120 programs and the start-up sound,
// with the plug-in's own program-stream writer.
#include <cstdio>
#include <vector>

#include "CommandLine.h"
#include "ErrorScheme.h"
#include "IFile.h"
#include "Q9FileServices.h"
#include "Q9ProgramStream.h"
#include "Registrations.h"
#include "StreamTag.h"

int main(int argc, char** argv)
{
    const cli::Usage usage {"bankgen", "PATH", "Writes our default bank to PATH.\n"};
    // A status from Answer ends the program with that status; otherwise exactly one argument, the
    // output path, must follow the program name.
    if (const auto status = usage.Answer(cli::Arguments(argc, argv)))
        return *status;
    if (argc != 2)
        return usage.Wrong();
    // Installed first, before any record is built or file object is created below.
    InstallPluginFileServices();
    std::vector<Q9Program> records;
    for (const Registration& registration : defaultRegistrations())
        records.push_back(programFor(registration));
    EPtr<IFileName> name;
    EPtr<IFile> file(IFile::FromBase(IFile::New()));
    if (!name.Get() || !file.Get())
        return 1;
    name->SetFullPath(argv[1]);
    try {
        file->OpenWrite(name.Get());
        WriteFileTag(*file.Get());
        // The file tag comes first, then all kRecordCount records starting at index 0, in the
        // table's order.
        if (!writeProgramBody(*file.Get(), records.data(), 0, Q9Program::kRecordCount, 0))
            return 1;
        file->Close();
    } catch (int) {
        std::fprintf(stderr, "bankgen: %s\n", PendingMessage ? PendingMessage->Compose().Text() : argv[1]);
        return 1;
    }
    return 0;
}
