/*
 * Builds the host's file-type table once, on first call, and answers the same static object each
 * time after.
 */
#include "FileTypeTable.h"

const TFileTypeTable& HostFileTypes()
{
    // The "All Files" filter shared by every type except 8, whose dialog shows snapshot files
    // only.
    static const std::pair<const char*, const char*> all {"All Files (*.*)", "*.*"};
    // Types 1 to 9 have extensions, type 0 is none, and 10 to 13 only filter dialogs. Names are
    // tested in the order 1, 3, 2, 4, 5, 6, 9, 7, 8; stored types 1 to 9 are accepted, names are
    // typed by extension only, and Delete removes no file.
    static const TFileTypeTable table {
        {
            {"", {}},
            {"q9s", {{"Session (*.q9s)", "*.q9s"}, all}},
            {"ism", {{"Instruments (*.ism)", "*.ism"}, all}},
            {"mdl", {{"Macros (*.mdl)", "*.mdl"}, all}},
            {"wav", {{"WAV Files (*.wav)", "*.wav"}, all}},
            {"aif", {{"AIFF Files (*.aif)", "*.aif"}, all}},
            {"map", {{"Map Files (*.map)", "*.map"}, all}},
            {"mid", {{"Standard Midi Files (*.mid)", "*.mid"}, all}},
            {"ssf", {{"Snapshot Files (*.ssf)", "*.ssf"}}},
            {"exe", {{"Program Files (*.exe)", "*.exe"}, all}},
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
        {1, 3, 2, 4, 5, 6, 9, 7, 8},
        9,
        nullptr,
        false,
    };
    return table;
}
