// twgen KEY FILE: builds our tonewheel set KEY ("clean" or "aged") from the
// generator model and writes it to FILE.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>

#include "CommandLine.h"
#include "SampleLayout.h"
#include "SetRecipe.h"
#include "SetTables.h"
#include "SetWriter.h"

namespace {

// Reports "twgen: WHAT: WHY" on stderr and returns 1, so main can return its result as the exit
// status.
int fail(const char* what, const std::string& why)
{
    std::fprintf(stderr, "twgen: %s: %s\n", what, why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const cli::Usage usage {
        "twgen", "KEY FILE", "Builds our tonewheel set KEY (clean or aged) and writes it to FILE.\n"};
    // A status from Answer ends the program before the argument count is looked at.
    if (const auto status = usage.Answer(cli::Arguments(argc, argv)))
        return *status;
    if (argc != 3)
        return usage.Wrong();
    const SetRecipe* recipe = findRecipe(argv[1]);
    if (!recipe)
        return fail(argv[1], "no such set");

    auto set = std::make_unique<TonewheelSet>();
    wireContacts(*recipe, *set);
    shapeControls(*recipe, *set);
    // The 22.05 kHz waves are laid out first and the 24 kHz waves follow them, since sampleCount
    // keeps growing across both calls. A rate that cannot be laid out ends the program with its
    // reason.
    for (const auto& [rate, reload, starts] : {std::tuple {22050.0, set->counterReload22k, set->wavePtr22k},
             std::tuple {24000.0, set->counterReload24k, set->wavePtr24k}})
        if (std::string why = layOutCoreRate(*recipe, rate, reload, starts, *set); !why.empty())
            return fail(argv[1], why);
    // Checked before anything is written, so an unplayable set never reaches a file.
    if (!set->isPlayable())
        return fail(argv[1], "the set would not be playable");

    TonewheelFile::Header header;
    header.magic = TonewheelFile::kMagic;
    header.id = recipe->id;
    header.name = std::string(recipe->name);
    header.kind = TonewheelFile::kPlayableKind;
    const std::vector<uint8_t> bytes = setFileBytes(header, *set);
    // The file is opened only after every check has passed, so a failed build leaves an existing
    // FILE untouched.
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Write errors show up in the stream state; flush reports them here before the program exits
    // successfully.
    if (!file.flush())
        return fail(argv[2], "cannot write");
    return 0;
}
