// Choosing, recalling and storing programs, as the host, the editor and MIDI
// choose them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "OrganRig.h"
#include "Q9Inspection.h"
#include "Q9ParameterTable.h"
#include "Q9Program.h"

namespace {

constexpr int kEdit = Q9Program::kEditBuffer;
// Index of the upper manual's eight-foot drawbar: the start of the upper drawbar block plus the
// eight-foot offset.
constexpr int kUpperEight = q9param::kUpperDrawbars + q9param::kEightFoot;

// Gives program p values of its own (p + 1 steps of 1/256, offset by the
// index) so that a recall shows where every value came from.
float programValue(int p, int i)
{
    // For p = 42, i = 3: (294 + 3) % 200 + 1 = 98, so 98/256; the + 1 keeps every value above zero
    // and the % 200 keeps it below 1.
    return float((p * 7 + i) % 200 + 1) / 256.0f;
}

// Names and values go straight into the program records through Q9Inspection, with no program
// chosen.
void fillPrograms(Q9& q9)
{
    for (int p = 0; p < Q9Program::kProgramCount; ++p) {
        Q9Inspection::records(q9)[p].setName(("Program " + std::to_string(p)).c_str());
        for (int i = 0; i < Q9Program::kValueCount; ++i)
            Q9Inspection::records(q9)[p].setValue(i, programValue(p, i));
    }
}

std::string nameOf(const Q9Program& program)
{
    char text[Q9Program::kNameLength + 1];
    program.getName(text);
    return text;
}

// Program number, bank and preset key expected after one action.
struct Where {
    int program, bank, preset;
};

struct SelectionCase {
    const char* what;
    std::function<void(Q9&)> act;
    Where expected;
};

TEST(ProgramSelection, NumbersProgramsInBanksOfTwelve)
{
    // Programs are numbered bank * 12 + preset: 29 is bank 2, preset 5; a bank choice keeps the
    // preset, so program 5 then bank 3 gives 41; out-of-range choices are clamped, e.g. bank 12
    // becomes 9 and 9 * 12 + 2 = 110.
    const SelectionCase cases[] = {
        {"a program beyond the last is the last", [](Q9& q9) { q9.selectProgram(130, false); }, {119, 9, 11}},
        {"a negative program is the first", [](Q9& q9) { q9.selectProgram(-4, false); }, {0, 0, 0}},
        {"the host's choice", [](Q9& q9) { q9.setProgram(29); }, {29, 2, 5}},
        {"a bank keeps the preset",
            [](Q9& q9) {
                q9.selectProgram(5, false);
                q9.selectBank(3);
            },
            {41, 3, 5}},
        {"a bank beyond the last",
            [](Q9& q9) {
                q9.selectProgram(2, false);
                q9.selectBank(12);
            },
            {110, 9, 2}},
        {"a preset of the current bank",
            [](Q9& q9) {
                q9.selectProgram(50, false);
                q9.selectPreset(7);
            },
            {55, 4, 7}},
        {"a preset beyond the last",
            [](Q9& q9) {
                q9.selectProgram(12, false);
                q9.selectPreset(15);
            },
            {23, 1, 11}},
        {"MIDI program change on the upper channel", [](Q9& q9) { q9.selectProgram(77, false); }, {77, 6, 5}},
    };
    for (const auto& c : cases) {
        Organ organ;
        c.act(*organ.q9);
        EXPECT_EQ(organ.q9->getProgram(), c.expected.program) << c.what;
        // The bank parameter is checked both truncated and exactly, so it must hold a whole bank
        // number.
        EXPECT_EQ(static_cast<int>(organ.q9->getParameter(Q9::kBankParameter)), c.expected.bank) << c.what;
        EXPECT_EQ(organ.q9->selectedPresetKey(), c.expected.preset) << c.what;
        EXPECT_EQ(organ.q9->getParameter(Q9::kBankParameter), float(c.expected.bank)) << c.what;
    }
}

TEST(ProgramSelection, RecallBringsTheUpperManualAndSettingsOnly)
{
    Organ organ;
    Q9& q9 = *organ.q9;
    fillPrograms(q9);
    // Every value starts at 1, so a kept value reads 1 and a recalled one reads its programValue,
    // which never reaches 1.
    for (int i = 0; i < Q9Program::kValueCount; ++i)
        q9.setParameter(i, 1.0f);
    q9.selectProgram(42, false);
    for (int i = 0; i < Q9Program::kValueCount; ++i) {
        // Pedal and lower drawbars, rotor speed, expression and the lower
        // vibrato switch stay as the player set them.
        const bool kept = i < q9param::kUpperDrawbars || i == q9param::kRotorSpeed || i == q9param::kExpression ||
            i == q9param::kLowerVibrato;
        EXPECT_FLOAT_EQ(q9.getParameter(i), kept ? 1.0f : programValue(42, i)) << "index " << i;
    }
    // The recall also carries the program's name into the edit buffer.
    EXPECT_EQ(nameOf(Q9Inspection::records(q9)[kEdit]), "Program 42");
}

TEST(ProgramSelection, TheHostsChoiceOfTheCurrentProgramChangesNothing)
{
    Organ organ;
    Q9& q9 = *organ.q9;
    fillPrograms(q9);
    q9.selectProgram(8, false);
    // Moving a drawbar after choosing program 8 makes the edit buffer differ from it; the host's
    // setProgram(8) leaves that change, while the editor's selectProgram(8) recalls the program
    // again.
    q9.setParameter(kUpperEight, 1.0f);
    q9.setProgram(8);
    EXPECT_FLOAT_EQ(q9.getParameter(kUpperEight), 1.0f);
    q9.selectProgram(8, false);
    EXPECT_FLOAT_EQ(q9.getParameter(kUpperEight), programValue(8, kUpperEight));
}

TEST(ProgramSelection, StoreModeStoresIntoTheChosenPreset)
{
    Organ organ;
    Q9& q9 = *organ.q9;
    fillPrograms(q9);
    q9.selectProgram(24, false);  // bank 2
    q9.setParameter(kUpperEight, 0.875f);
    // The name is exactly 23 characters, the most a name keeps, so it must be stored whole.
    q9.setProgramName(const_cast<char*>("Twenty-three characters"));

    // In store mode selectBank only moves the bank; going back to bank 2 and choosing preset 3
    // stores into 2 * 12 + 3 = 27, leaves store mode and makes 27 current.
    q9.setStoreMode(true);
    q9.selectBank(4);  // in store mode only the bank changes
    EXPECT_EQ(q9.getProgram(), 24);
    EXPECT_EQ(static_cast<int>(q9.getParameter(Q9::kBankParameter)), 4);
    q9.selectBank(2);

    q9.selectPreset(3);
    EXPECT_FALSE(q9.storeMode());
    EXPECT_EQ(q9.getProgram(), 27);
    EXPECT_FLOAT_EQ(Q9Inspection::records(q9)[27].value(kUpperEight), 0.875f);
    EXPECT_EQ(nameOf(Q9Inspection::records(q9)[27]), "Twenty-three characters");
    // Choosing another program and coming back shows the name was stored in program 27 itself, not
    // only in the edit buffer.
    q9.selectProgram(0, false);
    q9.selectProgram(27, false);
    EXPECT_EQ(nameOf(Q9Inspection::records(q9)[kEdit]), "Twenty-three characters");
}

TEST(ProgramSelection, StoringOutsideTheProgramsDoesNothing)
{
    Organ organ;
    Q9& q9 = *organ.q9;
    fillPrograms(q9);
    q9.setParameter(kUpperEight, 0.0f);
    // -1, 120 and 500 all lie outside 0 to 119; the zeroed drawbar must reach no program.
    for (int outside : {-1, 120, 500})
        q9.storeProgram(outside);
    for (int p = 0; p < Q9Program::kProgramCount; ++p)
        ASSERT_FLOAT_EQ(Q9Inspection::records(q9)[p].value(kUpperEight), programValue(p, kUpperEight));
}

TEST(ProgramSelection, ANameIsCutToTwentyThreeCharacters)
{
    Organ organ;
    // The host reads back only the first 23 characters.
    organ.q9->setProgramName(const_cast<char*>("A name that is much longer than the field"));
    EXPECT_EQ(organ.host.text(effGetProgramName), "A name that is much lon");
}

// That host asks for program 0 right after it restored a chunk; the request
// is ignored once so that the restored edit buffer survives.
TEST(ProgramSelection, OneRequestForProgramZeroAfterAChunkIsIgnoredInThatHost)
{
    struct Case {
        const char* host;
        int first;
        int expected;
    };
    // Only the product "Cubase VST" with a first request for program 0 stays on 7; a request for
    // another program, another product name or a second request for 0 is obeyed.
    const Case cases[] = {
        {"Cubase VST", 0, 7},
        {"Cubase VST", 5, 5},
        {"Cubase VST 5", 0, 0},
        {"Test Host", 0, 0},
    };
    for (const auto& c : cases) {
        Organ organ(c.host);
        Q9& q9 = *organ.q9;
        q9.selectProgram(7, false);
        // Restoring the organ's own chunk is what arms the one ignored request.
        ASSERT_EQ(organ.host.setChunk(organ.host.getChunk()), 1);
        q9.setProgram(c.first);
        EXPECT_EQ(q9.getProgram(), c.expected) << c.host << " first " << c.first;
        q9.setProgram(0);
        EXPECT_EQ(q9.getProgram(), 0) << c.host << ": only one request is ignored";
    }
}

}  // namespace
