// What a host reads and writes as text: names, labels, displays and the text
// entry of every parameter, through the dispatcher.
#include "OrganRig.h"
#include "Q9ParameterTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kNames[kQ9ParameterCount] = {
    "Pd 16",
    "Pd5 1/3",
    "Pd 8",
    "Pd 4",
    "Pd2 2/3",
    "Pd 2",
    "Lo 16",
    "Lo5 1/3",
    "Lo 8",
    "Lo 4",
    "Lo2 2/3",
    "Lo 2",
    "Lo1 3/5",
    "Lo1 1/3",
    "Lo 1",
    "Up 16",
    "Up5 1/3",
    "Up 8",
    "Up 4",
    "Up2 2/3",
    "Up 2",
    "Up1 3/5",
    "Up1 1/3",
    "Up 1",
    "RotatSpd",
    "Express",
    "Low Vib",
    "Up  Vib",
    "Perc On",
    "DriveOn",
    "Rot  On",
    "Vel  On",
    "PercVol",
    "PercDcy",
    "PercHar",
    "Vib Mix",
    "VibDpth",
    "KeyClck",
    "Drive",
    "Volume",
    "Body",
    "Bright",
    "TrebSlo",
    "TrebFst",
    "TrebAcc",
    "TrebTon",
    "BassSlo",
    "BassFst",
    "BassAcc",
    "BassTon",
    "Balance",
    "Pan",
    "Spread",
    "Distnce",
};

bool parse(VstTestHost& host, int index, const char* text)
{
    return host.dispatch(effString2Parameter, index, 0, const_cast<char*>(text)) != 0;
}

TEST(ParameterText, NamesAndLabelsAreTheOrgansOwn)
{
    OrganRig rig;
    for (int i = 0; i < kQ9ParameterCount; ++i) {
        EXPECT_EQ(rig.host.text(effGetParamName, i), kNames[i]) << i;
        EXPECT_EQ(rig.host.text(effGetParamLabel, i), kNames[i]) << i;
    }
    for (int i : {-1, 54, 55, 56, 60})
        EXPECT_EQ(rig.host.text(effGetParamName, i), "no name") << i;
}

struct Shown {
    float value;
    const char* text;
};

// Every parameter shows its value as the plain number display and takes
// that text back.
TEST(ParameterText, DisplayAndEntryRoundTripForEveryParameter)
{
    const Shown shown[] = {{0.0f, "0.000000"}, {0.25f, "0.250000"}, {0.5f, "0.500000"}, {1.0f, "1.000000"}};
    OrganRig rig;
    for (int i = 0; i < kQ9ParameterCount; ++i) {
        for (const Shown& s : shown) {
            rig.host.setParameter(i, s.value);
            const std::string text = rig.host.text(effGetParamDisplay, i);
            EXPECT_EQ(text, s.text) << "parameter " << i;
            rig.host.setParameter(i, s.value == 0.0f ? 1.0f : 0.0f);
            EXPECT_TRUE(parse(rig.host, i, text.c_str())) << "parameter " << i << " " << text;
            EXPECT_EQ(rig.host.getParameter(i), s.value) << "parameter " << i << " " << text;
        }
    }
    for (int i : {-1, 54, 56, 60})
        EXPECT_EQ(rig.host.text(effGetParamDisplay, i), "oo") << i;
}

// Lo 4, a continuous one.
constexpr int kLowerFour = q9param::kLowerDrawbars + q9param::kFourFoot;

struct Entry {
    int index;
    const char* text;
    bool taken;
    float value;  // afterwards, when taken
};

TEST(ParameterText, EntryTakesOnlyValuesFromZeroToOne)
{
    const Entry entries[] = {
        {kLowerFour, "0.25", true, 0.25f},
        {kLowerFour, " 1", true, 1.0f},
        {kLowerFour, "0", true, 0.0f},
        {kLowerFour, "1.5", false, 0.0f},
        {kLowerFour, "-0.1", false, 0.0f},
        {kLowerFour, "nan", false, 0.0f},
        {kLowerFour, "inf", false, 0.0f},
        {54, "0.5", false, 0.0f},
        {-1, "0.5", false, 0.0f},
        // Text that is not wholly a number is refused, never read as 0 or
        // as the number it begins with.
        {kLowerFour, "0.75abc", false, 0.0f},
        {kLowerFour, "", false, 0.0f},
        {kLowerFour, "0,5", false, 0.0f},
        {kLowerFour, " ", false, 0.0f},
        {kLowerFour, "0.5 ", true, 0.5f},
    };
    for (const Entry& e : entries) {
        OrganRig rig;
        rig.host.setParameter(kLowerFour, 0.5f);
        EXPECT_EQ(parse(rig.host, e.index, e.text), e.taken) << e.index << " \"" << e.text << "\"";
        EXPECT_EQ(rig.host.getParameter(kLowerFour), e.taken ? e.value : 0.5f) << e.index << " \"" << e.text << "\"";
    }
}

// A host asks with a null text whether the organ takes text at all.
TEST(ParameterText, ANullTextAnswersTheProbe)
{
    OrganRig rig;
    rig.host.setParameter(kLowerFour, 0.5f);
    EXPECT_EQ(rig.host.dispatch(effString2Parameter, kLowerFour, 0, nullptr), 1);
    EXPECT_EQ(rig.host.dispatch(effString2Parameter, 54, 0, nullptr), 0);
    EXPECT_EQ(rig.host.getParameter(kLowerFour), 0.5f);
}

}  // namespace
