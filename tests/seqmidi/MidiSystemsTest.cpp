/*
 * Tests the MIDI back-end factories on machines with and without an ALSA sequencer device or a
 * JACK server. A system that is not there yields a null backend and writes nothing to stderr. A
 * sequencer that is present lists other clients' ports as names with a colon in them.
 */
#include "JackMidiBackend.h"
#include "MidiBackendChoice.h"
#include "SeqMidiBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Read and write access to the sequencer device decides which tests skip and which expectations
// apply.
bool HasSequencer()
{
    return access("/dev/snd/seq", R_OK | W_OK) == 0;
}

TEST(MidiSystems, WithoutASequencerThereIsNoBackendAndNoWord)
{
    if (HasSequencer())
        GTEST_SKIP() << "this machine has /dev/snd/seq";
    testing::internal::CaptureStderr();
    auto backend = midiport::MakeSeqMidiBackend();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(backend, nullptr);
    EXPECT_EQ(said, "");
}

TEST(MidiSystems, WithoutAJackServerThereIsNoBackendAndNoWord)
{
    std::string name = "q9-nobody-" + std::to_string(getpid());
    // Points the JACK client at a server name unique to this process, so that no running server is
    // found; the 1 overwrites any earlier value.
    setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
    testing::internal::CaptureStderr();
    auto backend = midiport::MakeJackMidiBackend();
    auto chosen = ChooseMidiBackend();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(backend, nullptr);
    // ChooseMidiBackend may still settle on the sequencer, so a null choice is only expected where
    // there is none.
    if (!HasSequencer()) {
        EXPECT_EQ(chosen, nullptr);
    }
    EXPECT_EQ(said, "");
}

TEST(MidiSystems, TheSequencerListsOtherClientsPorts)
{
    if (!HasSequencer())
        GTEST_SKIP() << "no /dev/snd/seq on this machine: the sequencer's ports cannot be tested";
    auto backend = midiport::MakeSeqMidiBackend();
    ASSERT_NE(backend, nullptr);
    for (const std::string& name : backend->Inputs()) {
        EXPECT_NE(name.find(':'), std::string::npos) << name;
        EXPECT_NE(name.rfind("standhost:", 0), 0u) << "our own ports are not listed";
        EXPECT_NE(name.rfind("System:", 0), 0u);
    }
}

}  // namespace
