// Damaged chunks, banks and programs: each is refused with its message and
// leaves everything the organ holds as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "MessageSink.h"
#include "OrganRig.h"
#include "ScriptedFileDialogs.h"
#include "StreamLayout.h"

namespace {

// These are the exact texts of the organ's message boxes. The tests compare the recorded boxes
// against them whole and in order.
const std::string kLoadProgram = "Could not load Q9 Program File !";
const std::string kLoadAll = "Could not load Q9 All File !";
const std::string kNotOurs = "Cannot import this program file!";
const std::string kNewer = "Newer file version, please get a update of the Q9!";

// Keeps the order in which the boxes were shown, so an expectation checks both the count and the
// sequence, not just membership.
std::vector<std::string> shownTexts()
{
    std::vector<std::string> texts;
    for (const auto& shown : msgbox::Recorded())
        texts.push_back(shown.text);
    return texts;
}

// An organ holding a state of its own, and its chunk.
struct Held {
    // Moves the organ away from its start: parameter i gets ((i*3) mod 9)/8, so parameter 4 gives
    // 12 mod 9 = 3, which is 0.375. It then selects program 61. The chunk and its parsed fields
    // are taken last, so each damage can aim at one exact field of this state.
    Held()
    {
        for (int i = 0; i < 54; ++i)
            organ.q9->setParameter(i, float((i * 3) % 9) / 8.0f);
        organ.q9->selectProgram(61, false);
        chunk = organ.host.getChunk();
        fields = streamFields(chunk);
    }
    // The last ten fields are the performance settings. k=0 is the expression, 1 the current
    // program, 2 and 3 the splits, 4 to 6 the transpositions, 7 the tone count and 8 the set.
    const StreamField& performance(int k) const { return fields[fields.size() - 10 + k]; }

    Organ organ;
    std::vector<char> chunk;
    std::vector<StreamField> fields;
};

using Damage = std::function<void(const Held&, std::vector<char>&)>;

struct DamageCase {
    const char* what;
    Damage damage;
    std::vector<std::string> messages;
};

// The field is looked up in the held organ's own field list when the damage runs. This keeps the
// offsets right however long the bank's names are.
Damage intAt(std::function<const StreamField&(const Held&)> field, int value)
{
    return [=](const Held& held, std::vector<char>& bytes) { setInt(bytes, field(held), value); };
}

Damage floatAt(std::function<const StreamField&(const Held&)> field, float value)
{
    return [=](const Held& held, std::vector<char>& bytes) { setFloat(bytes, field(held), value); };
}

auto fieldAt(std::size_t index)
{
    return [index](const Held& held) -> const StreamField& { return held.fields[index]; };
}
auto performanceAt(int k)
{
    return [k](const Held& held) -> const StreamField& { return held.performance(k); };
}
// The bank's own current program and expression lie before the performance settings.
auto bankField(int k)
{
    // fields.size()-12 points two fields before the performance block: k=0 is the bank's current
    // program and k=1 its expression.
    return [k](const Held& held) -> const StreamField& { return held.fields[held.fields.size() - 12 + k]; };
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

// Each case gives the damage and the boxes it must raise, in order. An empty list means the chunk
// is refused silently.
const DamageCase kDamages[] = {
    // No program stream at all: a host probing with foreign data sees no box.
    {"a tag of neither kind", [](const Held&, std::vector<char>& b) { b[2] = 2; }, {}},
    {"another magic", intAt(fieldAt(1), 0x4F785138), {kNotOurs, kLoadProgram}},
    {"a newer version", intAt(fieldAt(2), 0x20001), {kNewer, kLoadProgram}},
    {"a negative version", intAt(fieldAt(2), -1), {kNewer, kLoadProgram}},
    {"count 5", intAt(fieldAt(3), 5), {kLoadProgram}},
    {"count 0", intAt(fieldAt(3), 0), {kLoadProgram}},
    {"count -121", intAt(fieldAt(3), -121), {kLoadProgram}},
    {"a negative name length", intAt(fieldAt(recordField(4)), -1), {kLoadProgram}},
    {"a name longer than the stream", intAt(fieldAt(recordField(4)), 9999), {kLoadProgram}},
    {"a name beyond any length", intAt(fieldAt(recordField(4)), 1 << 30), {kLoadProgram}},
    {"a value that is not a number", floatAt(fieldAt(valueField(3, 17)), kNaN), {kLoadProgram}},
    {"an infinite value", floatAt(fieldAt(valueField(0, 0)), kInfinity), {kLoadProgram}},
    {"a value of 1.5", floatAt(fieldAt(valueField(119, 34)), 1.5f), {kLoadProgram}},
    {"a negative value in the edit buffer", floatAt(fieldAt(valueField(120, 24)), -0.25f), {kLoadProgram}},
    {"the bank's current program 120", intAt(bankField(0), 120), {kLoadProgram}},
    {"the bank's current program -1", intAt(bankField(0), -1), {kLoadProgram}},
    {"the bank's expression not a number", floatAt(bankField(1), kNaN), {kLoadProgram}},
    {"the expression 1.5", floatAt(performanceAt(0), 1.5f), {kLoadProgram}},
    {"the current program 120", intAt(performanceAt(1), 120), {kLoadProgram}},
    {"a split above the keys", intAt(performanceAt(2), 128), {kLoadProgram}},
    {"a negative split", intAt(performanceAt(3), -1), {kLoadProgram}},
    {"a transposition of 13", intAt(performanceAt(4), 13), {kLoadProgram}},
    {"a transposition of -13", intAt(performanceAt(5), -13), {kLoadProgram}},
    {"a transposition of 127", intAt(performanceAt(6), 127), {kLoadProgram}},
    {"92 tones, more than there are wheels", intAt(performanceAt(7), 92), {kLoadProgram}},
    {"no tones", intAt(performanceAt(7), 0), {kLoadProgram}},
    {"a negative tone count", intAt(performanceAt(7), -25), {kLoadProgram}},
};

TEST(DamagedInput, EachDamagedChunkIsRefusedAndChangesNothing)
{
    Held held;
    // The organ is shared by all cases and is never reset. So the getChunk check also shows that
    // every earlier refusal left the state untouched.
    for (const auto& c : kDamages) {
        std::vector<char> bytes = held.chunk;
        c.damage(held, bytes);
        // Cleared before each call so that only this setChunk's boxes are compared.
        msgbox::ClearRecorded();
        EXPECT_EQ(held.organ.host.setChunk(bytes), 0) << c.what;
        EXPECT_EQ(shownTexts(), c.messages) << c.what;
        EXPECT_EQ(held.organ.host.getChunk(), held.chunk) << c.what;
    }
}

// Cuts at the start of every field, in the middle of every field wider than one byte, and one byte
// short of the end. This truncates each field both before and inside its bytes.
TEST(DamagedInput, AChunkCutAnywhereIsRefused)
{
    Held held;
    std::vector<std::size_t> cuts;
    for (const StreamField& field : held.fields) {
        cuts.push_back(field.offset);
        if (field.size > 1)
            cuts.push_back(field.offset + field.size / 2);
    }
    cuts.push_back(held.chunk.size() - 1);
    for (std::size_t cut : cuts) {
        // A cut at 0 is an empty chunk, which is tested on its own below.
        if (cut == 0)
            continue;  // no bytes at all: below
        msgbox::ClearRecorded();
        ASSERT_EQ(held.organ.host.setChunk({held.chunk.begin(), held.chunk.begin() + std::ptrdiff_t(cut)}), 0)
            << "cut at " << cut;
        // A cut tag is no program stream: refused without a box.
        const bool tagCut = cut < held.fields.front().offset + held.fields.front().size;
        ASSERT_EQ(shownTexts(), tagCut ? std::vector<std::string> {} : std::vector<std::string> {kLoadProgram})
            << "cut at " << cut;
    }
    EXPECT_EQ(held.organ.host.getChunk(), held.chunk);
}

TEST(DamagedInput, AChunkWithoutBytesIsRefusedWithoutABox)
{
    Held held;
    char byte = 0x3A;
    msgbox::ClearRecorded();
    // A zero or negative size is refused even with a valid pointer, and so is a null pointer with
    // a positive size. Both refusals happen before any box could appear.
    for (VstIntPtr size : {VstIntPtr(0), VstIntPtr(-1), VstIntPtr(-30000)})
        EXPECT_EQ(held.organ.host.dispatch(effSetChunk, 0, size, &byte), 0) << size;
    EXPECT_EQ(held.organ.host.dispatch(effSetChunk, 0, 100, nullptr), 0);
    EXPECT_EQ(held.organ.host.getChunk(), held.chunk);
    EXPECT_TRUE(shownTexts().empty());
}

// A chunk naming a set this organ does not have: the programs come back, and
// the host learns that the organ does not sound as it was saved.
TEST(DamagedInput, AChunkWhoseSetCannotLoadAnswersZero)
{
    Held held;
    const int playing = held.organ.q9->getTonewheelSetId();
    std::vector<char> bytes = held.chunk;
    // The ninth performance field is the set. 9999 names none, so the call answers 0 while the set
    // that was playing stays loaded.
    setInt(bytes, held.performance(8), 9999);
    EXPECT_EQ(held.organ.host.setChunk(bytes), 0);
    EXPECT_EQ(held.organ.q9->getTonewheelSetId(), playing);
}

TEST(DamagedInput, AnOlderVersionIsRead)
{
    Held held;
    std::vector<char> bytes = held.chunk;
    // Field 2 is the version. 0x10000 is accepted, while 0x20001 and -1 are refused in kDamages.
    setInt(bytes, held.fields[2], 0x10000);
    EXPECT_EQ(held.organ.host.setChunk(bytes), 1);
}

// The import commands read program and bank files the same careful way.
TEST(DamagedInput, ADamagedBankFileIsRefusedAndChangesNothing)
{
    Held held;
    const auto path = testFolders().root / "damaged.q9a";
    // Dropping the trailing 40 bytes, the performance settings, leaves the bank stream, so it
    // starts at the same offsets as the chunk.
    const std::vector<char> bank(held.chunk.begin(), held.chunk.end() - 40);  // a bank stream
    struct FileCase {
        const char* what;
        std::vector<char> bytes;
        std::vector<std::string> messages;
    };
    std::vector<char> nan = bank;
    // held.fields indexes the chunk, and the bank is a prefix of it, so the same offset reaches
    // program 50's value in the bank copy.
    setFloat(nan, held.fields[valueField(50, 3)], kNaN);
    const FileCase cases[] = {
        {"a truncated bank", {bank.begin(), bank.begin() + 20000}, {kLoadAll}},
        {"a value that is not a number", nan, {kLoadAll}},
        {"not a program stream", {'R', 'I', 'F', 'F', 0, 0, 0, 0}, {kLoadAll}},
        {"an empty file", {}, {kLoadAll}},
    };
    // Every case reuses one path. The file is rewritten, the dialog is scripted to pick it, and
    // importAll must fail with the single bank message and the state unchanged.
    for (const auto& c : cases) {
        writeFileBytes(path, c.bytes);
        // A fresh dialog script for each case, so every import gets its own chosen file.
        ScriptedFileDialogs dialogs;
        dialogs.Choose(path.string());
        msgbox::ClearRecorded();
        EXPECT_FALSE(held.organ.q9->importAll()) << c.what;
        EXPECT_EQ(shownTexts(), c.messages) << c.what;
        EXPECT_EQ(held.organ.host.getChunk(), held.chunk) << c.what;
    }
}

}  // namespace
