// The program-stream reader over arbitrary bytes, as program files, bank
// files and host chunks reach it: it must answer with a verdict, never read
// outside the data, and fill a whole image only for an acceptable stream.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "EPtr.h"
#include "IMemoryFile.h"
#include "Q9FileServices.h"
#include "Q9ProgramStream.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void readOnce(IMemoryFile& file, IFileName& name, bool chunk)
{
    check(file.OpenRead(&name));
    ProgramStreamImage image;
    Q9PerformanceSettings performance;
    if (readProgramStream(file, image, chunk ? &performance : nullptr) != ProgramStreamVerdict::ok)
        return;
    check(image.count == 1 || image.count == Q9Program::kRecordCount);
    check(image.records.size() == std::size_t(image.count));
    for (const Q9Program& record : image.records)
        for (int i = 0; i < Q9Program::kValueCount; ++i)
            check(std::isfinite(record.value(i)) && record.value(i) >= 0.0f && record.value(i) <= 1.0f);
    check(!chunk || (performance.currentProgram >= 0 && performance.currentProgram < Q9Program::kProgramCount));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool installed = (InstallPluginFileServices(), true);
    (void)installed;
    EPtr<IMemoryFile> file(IMemoryFile::FromBase(IMemoryFile::New()));
    EPtr<IFileName> name;
    // A memory file needs an address even for no bytes.
    static const std::uint8_t none = 0;
    name->SetCodes(reinterpret_cast<std::intptr_t>(size ? data : &none), static_cast<std::intptr_t>(size));
    for (bool chunk : {false, true})
        readOnce(*file.Get(), *name.Get(), chunk);
    return 0;
}
