/*
 * Builds the plug-in's file-type table and the function that types a tonewheel-set file from its
 * header. PluginFileTypes builds the table once, on its first call, and returns that same object
 * every time. InstallPluginFileServices hands it to SetDefaultFileTypes.
 */
#include "Q9FileServices.h"

#include <cstdint>

#include "Q9Vst/Q9Audio/TonewheelFile.h"
#include "src/base/EPtr.h"
#include "src/base/IFile.h"
#include "src/base/IFileName.h"

namespace {

// The type of a tonewheel-set file by the kind in its header: 0 gives
// "tw0", 2 "tws", 1 "twc".
int TonewheelType(const TStr& fullPath)
{
    // Every failure gives 0, meaning no type: an object that cannot be made, a failed read, a
    // header that does not parse or has another magic, an unknown kind, or an int thrown while
    // opening or reading.
    try {
        EPtr<IFileName> name(IFileName::FromBase(IFileName::New(PluginFileTypes())));
        EPtr<IFile> file(IFile::FromBase(IFile::New()));
        if (!name.Get() || !file.Get()) {
            return 0;
        }
        name->SetFullPath(fullPath);
        file->OpenRead(name.Get());
        std::uint8_t head[TonewheelFile::kHeaderBytes];
        file->ReadBytes(head, int(sizeof head));
        TonewheelFile::Header header;
        if (file->Failed() || !TonewheelFile::readHeader(head, header) || header.magic != TonewheelFile::kMagic) {
            return 0;
        }
        // The results are the positions of the tonewheel entries in the table, so kind 2 gives 13,
        // the "tws" entry.
        return header.kind == 0 ? 12 : header.kind == 2 ? 13 : header.kind == 1 ? 14 : 0;
    } catch (int) {
        return 0;
    }
}

}  // namespace

const TFileTypeTable& PluginFileTypes()
{
    // This is the shared extra filter. The program, bank, snapshot and tonewheel entries offer
    // only their own filter, without it.
    static const std::pair<const char*, const char*> all {"All Files (*.*)", "*.*"};
    // An entry's place in this list is its type number: place 10 is "q9p" and 12 to 14 are the
    // tonewheel sets. Inserting or moving an entry renumbers every entry after it.
    static const TFileTypeTable table {
        {
            {"", {}},
            {"ens", {{"Ensembles (*.ens)", "*.ens"}, all}},
            {"ism", {{"Instruments (*.ism)", "*.ism"}, all}},
            {"mdl", {{"Macros (*.mdl)", "*.mdl"}, all}},
            {"wav", {{"WAV Files (*.wav)", "*.wav"}, all}},
            {"aif", {{"AIFF Files (*.aif)", "*.aif"}, all}},
            {"sd2", {{"SD2 Files (*.sd2)", "*.sd2"}, all}},
            {"map", {{"Map Files (*.map)", "*.map"}, all}},
            {"mid", {{"Standard Midi Files (*.mid)", "*.mid"}, all}},
            {"ssf", {{"Snapshot Files (*.ssf)", "*.ssf"}}},
            {"q9p", {{"Q9 Program (*.q9p)", "*.q9p"}}},
            {"q9a", {{"Q9 All (*.q9a)", "*.q9a"}}},
            {"tw0", {{"Q9 Tonewheel (*.tw0)", "*.tw0"}}},
            {"tws", {{"Q9 Tonewheel (*.tws)", "*.tws"}}},
            {"twc", {{"Q9 Tonewheel (*.twc)", "*.twc"}}},
            {"exe", {{"Program Files (*.exe)", "*.exe"}, all}},
            {"", {{"Q9 Tonewheels (*.tws)(*.twc)", "*.tws;*.twc"}}},
            {"",
                {{"Ensembles (*.ens)", "*.ens"}, {"Structure Files (*.ens)(*.ism)(*.mdl)", "*.ens;*.ism;*.mdl"},
                    {"Instruments (*.ism)", "*.ism"}, {"Macros (*.mdl)", "*.mdl"}, all}},
            {"",
                {{"Audiofiles (*.wav)(*.aif)", "*.wav;*.aif"}, {"WAV Files (*.wav)", "*.wav"},
                    {"AIFF Files (*.aif)", "*.aif"}, all}},
            {"",
                {{"Samplefiles (*.map)(*.wav)(*.aif)", "*.map;*.wav;*.aif"}, {"Map Files (*.map)", "*.map"},
                    {"WAV Files (*.wav)", "*.wav"}, {"AIFF Files (*.aif)", "*.aif"}, all}},
            {"", {all}},
        },
        // "sd2" names no type: it is not in this list.
        {1, 3, 2, 4, 5, 7, 15, 8, 9, 10, 11, 12, 13, 14},
        15,
        TonewheelType,
        true,
    };
    return table;
}

void InstallPluginFileServices()
{
    SetDefaultFileTypes(PluginFileTypes());
}
