// The organ waiting on a file chooser of its own: meanwhile it asks its host
// for time, through an organ that is still there.
#include "FileDialog.h"
#include "InProcessOrgan.h"

#include <gtest/gtest.h>

namespace {

// The chooser's wait as the organ's menus meet it, answered after some
// looks; the audioMasterIdle calls the host got meanwhile.
std::size_t IdlesWhileWaiting(VstTestHost& host, int looks)
{
    const std::size_t before = host.callsOf(audioMasterIdle).size();
    const FileDialogLoop& wait = CurrentFileDialogLoop();
    EXPECT_TRUE(wait) << "the organ waits in a loop of its own";
    if (wait)
        wait([&looks] { return --looks < 0; });
    return host.callsOf(audioMasterIdle).size() - before;
}

TEST(ChooserWait, TheHostOfTheNewestLiveOrganIsAskedForTimeWhileTheChooserRuns)
{
    VstTestHost first;
    ASSERT_NE(startOrgan(first), nullptr);
    EXPECT_EQ(IdlesWhileWaiting(first, 4), 4u);
    {
        VstTestHost second;
        ASSERT_NE(startOrgan(second), nullptr);
        EXPECT_EQ(IdlesWhileWaiting(second, 3), 3u);
        EXPECT_EQ(first.callsOf(audioMasterIdle).size(), 4u) << "the older organ's host is left alone";
    }
    EXPECT_EQ(IdlesWhileWaiting(first, 2), 2u) << "the closed organ is asked through no more";
    first.close();
    VstTestHost none;
    EXPECT_EQ(IdlesWhileWaiting(none, 2), 0u) << "with no organ left the wait still ends";
}

}  // namespace
