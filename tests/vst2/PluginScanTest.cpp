// The plug-in as a host's scan sees it: loaded from the built library, with
// its announced properties, the small dispatcher answers and its exports.
#include "DenormalGuard.h"
#include "VstTestHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <thread>

namespace {

// One row of the property table: a label for the failure message, the value read from the AEffect,
// and the value it must equal. VstIntPtr is wide enough for the flags, the packed ID and the
// pointer check taken as 0 or 1.
struct Expected {
    const char* what;
    VstIntPtr actual;
    VstIntPtr expected;
};

// Fields are read straight after load, before effOpen, as a scanning host sees them. The unique ID
// is the four characters O, x, 4, S packed with the first one in the highest byte.
TEST(PluginScan, AnnouncesItsProperties)
{
    VstTestHost host;
    AEffect* effect = host.load(Q9_PLUGIN_PATH);
    ASSERT_NE(effect, nullptr) << host.loadError();
    const Expected properties[] = {
        {"magic", effect->magic, kEffectMagic},
        {"unique ID", effect->uniqueID, ('O' << 24) | ('x' << 16) | ('4' << 8) | 'S'},
        {"inputs", effect->numInputs, 0},
        {"outputs", effect->numOutputs, 2},
        {"programs", effect->numPrograms, 120},
        {"parameters", effect->numParams, 54},
        {"flags", effect->flags, effFlagsIsSynth | effFlagsCanReplacing | effFlagsProgramChunks | effFlagsHasEditor},
        {"object", effect->object != nullptr, 1},
    };
    for (const auto& property : properties)
        EXPECT_EQ(property.actual, property.expected) << property.what;
}

TEST(PluginScan, AnswersTheDispatcher)
{
    VstTestHost host;
    ASSERT_NE(host.load(Q9_PLUGIN_PATH), nullptr) << host.loadError();
    host.dispatch(effOpen);
    struct Question {
        VstInt32 opcode;
        VstInt32 index;
        VstIntPtr answer;
        const char* text;  // null: the text is not looked at
    };
    // Program names answer 1 for indices 0 through 120, and 0 with an empty text for 121 and -1.
    // An unknown vendor-specific request answers 0.
    const Question questions[] = {
        {effGetVendorString, 0, 1, "Orvex"},
        {effGetProductString, 0, 1, "Orvex Q9"},
        {effGetEffectName, 0, 1, "Orvex Q9"},
        {effGetVendorVersion, 0, 0x20000, nullptr},
        {effGetPlugCategory, 0, kPlugCategSynth, nullptr},
        {effGetVstVersion, 0, kVstVersion, nullptr},
        {effGetProgramNameIndexed, 0, 1, nullptr},
        {effGetProgramNameIndexed, 120, 1, nullptr},
        {effGetProgramNameIndexed, 121, 0, ""},
        {effGetProgramNameIndexed, -1, 0, ""},
        {effVendorSpecific, 0xFFFF, 0, nullptr},
    };
    for (const auto& question : questions) {
        // Starts at -99 so that an answer left unwritten can never pass as 0 or 1.
        VstIntPtr answer = -99;
        const std::string text = host.text(question.opcode, question.index, &answer);
        EXPECT_EQ(answer, question.answer) << "opcode " << question.opcode << " index " << question.index;
        if (question.text) {
            EXPECT_EQ(text, question.text) << "opcode " << question.opcode;
        }
    }

    // The two outputs carry their labels and the active and stereo flags. Index 2 lies past
    // numOutputs, so it answers 0. The zero-initialised pin must stay empty, which proves nothing
    // was written into it.
    for (VstInt32 index : {0, 1, 2}) {
        VstPinProperties pin {};
        const VstIntPtr answer = host.dispatch(effGetOutputProperties, index, 0, &pin);
        EXPECT_EQ(answer, index < 2 ? 1 : 0) << "output " << index;
        EXPECT_STREQ(pin.label, index == 0 ? " Q9 L" : index == 1 ? " Q9 R" : "") << "output " << index;
        EXPECT_EQ(pin.flags, index < 2 ? kVstPinIsActive | kVstPinIsStereo : 0) << "output " << index;
    }

    // Indices at or beyond numParams (54) read 0.0, and so does -1. After selecting program 40,
    // index 55 reads 3.0, the bank given as a plain number.
    for (VstInt32 index : {54, 57, 58, 59, 60, -1})
        EXPECT_EQ(host.getParameter(index), 0.0f) << "parameter " << index;
    host.dispatch(effSetProgram, 0, 40);
    EXPECT_EQ(host.getParameter(55), 3.0f) << "the bank as a plain number";
}

// The forty-character name is cut to its first 23 characters. It is read back the same way through
// the current program and through indexed name 120, which answers 1. The array is writable because
// the dispatcher takes a non-const pointer.
TEST(PluginScan, ProgramNamesKeepTwentyThreeCharacters)
{
    VstTestHost host;
    ASSERT_NE(host.load(Q9_PLUGIN_PATH), nullptr) << host.loadError();
    char name[] = "A name of forty characters, far too long";
    host.dispatch(effSetProgramName, 0, 0, name);
    EXPECT_EQ(host.text(effGetProgramName), "A name of forty charact");
    VstIntPtr answer = 0;
    EXPECT_EQ(host.text(effGetProgramNameIndexed, 120, &answer), "A name of forty charact");
    EXPECT_EQ(answer, 1);
}

// A host that reports version 0 gets no effect. The call log must hold exactly one callback, the
// version query, so nothing else was asked or built before the refusal.
TEST(PluginScan, RefusesAHostWithoutVersion)
{
    VstHostAnswers answers;
    answers.version = 0;
    VstTestHost host(answers);
    EXPECT_EQ(host.load(Q9_PLUGIN_PATH), nullptr);
    ASSERT_EQ(host.calls().size(), 1u) << "nothing is built after the version answer";
    EXPECT_EQ(host.calls()[0].opcode, audioMasterVersion);
}

TEST(PluginScan, ExportsOnlyItsEntries)
{
    // nm -D --defined-only prints the dynamic symbols the library defines, one "address type name"
    // per line.
    const std::string command = std::string("nm -D --defined-only '") + Q9_PLUGIN_PATH + "'";
    // pclose as the deleter closes the pipe on every exit path, including a failed ASSERT below.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> exported;
    char line[1024];
    while (fgets(line, sizeof line, pipe.get())) {
        char type = 0;
        char name[1024] = {};
        // Skips the address, then reads the type letter and up to 1023 characters of name. Lines
        // that do not yield both fields are dropped.
        if (std::sscanf(line, "%*s %c %1023s", &type, name) == 2)
            exported.insert(name);
    }
    // The set must equal these two exactly. Any other exported symbol fails the test.
    EXPECT_EQ(exported, (std::set<std::string> {"VSTPluginMain", "main"}));
}

// The host's loading thread keeps its own float mode, whichever it is: the
// audio entries set theirs for each call.
TEST(PluginScan, EntryGivesTheLoadingThreadItsFloatModeBack)
{
    constexpr unsigned kFlushBits = DenormalGuard::kFlushToZero | DenormalGuard::kDenormalsAreZero;
    // Runs once with both flush bits cleared and once with both set. A fresh thread keeps the test
    // thread's own mode untouched, and only the flush bits are compared after load.
    for (const unsigned before : {0u, kFlushBits}) {
        unsigned afterLoad = 0;
        std::thread loader([&] {
            DenormalGuard::write((DenormalGuard::read() & ~kFlushBits) | before);
            VstTestHost host;
            host.load(Q9_PLUGIN_PATH);
            afterLoad = DenormalGuard::read();
        });
        loader.join();
        EXPECT_EQ(afterLoad & kFlushBits, before);
    }
}

}  // namespace
