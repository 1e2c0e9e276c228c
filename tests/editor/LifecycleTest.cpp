// Opening and closing the editor as hosts do, the page index in the chunk,
// and the display following parameter changes from any thread.
#include "CFrame.h"
#include "EditorRig.h"
#include "OxVView.h"
#include "PageClicks.h"
#include "Q9AboutScreen.h"
#include "Q9ParameterTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

ERect rectAnswer(VstTestHost& host)
{
    ERect* rect = nullptr;
    EXPECT_EQ(host.dispatch(effEditGetRect, 0, 0, &rect), 1);
    return rect ? *rect : ERect {};
}

void expectFullRect(const ERect& r)
{
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.bottom, 493);
    EXPECT_EQ(r.right, 786);
}

// The chunk's last field is the page index.
std::vector<char> withPageIndex(std::vector<char> chunk, std::int32_t page)
{
    std::memcpy(chunk.data() + chunk.size() - 4, &page, 4);
    return chunk;
}

std::int32_t pageIndexOf(const std::vector<char>& chunk)
{
    std::int32_t page;
    std::memcpy(&page, chunk.data() + chunk.size() - 4, 4);
    return page;
}

}  // namespace

TEST(EditorLifecycle, OpensClosesAndReopensCleanly)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    EXPECT_TRUE(rig.q9->getAeffect()->flags & effFlagsHasEditor);
    expectFullRect(rectAnswer(rig.host));
    EXPECT_EQ(rig.host.dispatch(effEditOpen, 0, 0, nullptr), 0);
    EXPECT_FALSE(rig.editor->isOpen());

    ASSERT_EQ(rig.open(), 1);
    EXPECT_EQ(rig.q9->editorWindow(), &rig.parentToken);
    EXPECT_EQ(rig.q9->editorPage(), rig.editor->getPage());
    EXPECT_EQ(rig.editor->getViewIndex(), 0);
    expectFullRect(rectAnswer(rig.host));
    // A second open without a close starts again from nothing.
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
    // The keyboard page's controls, the program popup, the four menu
    // buttons, the page toggle and the keys of its five keyboards (two
    // manuals of 61, the pedals' 25, two preset rows of 12).
    EXPECT_EQ(rig.editor->getFrame()->getNbViews(), 36 + 4 + 2 * 61 + 25 + 2 * 12);

    rig.q9->setStoreMode(true);
    rig.host.dispatch(effEditClose);
    EXPECT_FALSE(rig.editor->isOpen());
    EXPECT_EQ(rig.q9->editorWindow(), nullptr);
    EXPECT_EQ(rig.q9->editorPage(), nullptr);
    EXPECT_FALSE(rig.q9->storeMode());
    EXPECT_EQ(rig.editor->getViewIndex(), 0);
    rig.host.dispatch(effEditClose);
    rig.idle();
    // effClose with the editor open closes it first.
    ASSERT_EQ(rig.open(), 1);
}

TEST(EditorLifecycle, WithoutADisplayOpenAnswersZeroAndLeavesNothing)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    useOffscreen(false);
    const char* display = std::getenv("DISPLAY");
    const std::string kept = display ? display : "";
    unsetenv("DISPLAY");
    EXPECT_EQ(rig.open(), 0);
    if (!kept.empty())
        setenv("DISPLAY", kept.c_str(), 1);
    EXPECT_FALSE(rig.editor->isOpen());
    EXPECT_EQ(rig.q9->editorWindow(), nullptr);
    EXPECT_EQ(rig.editor->getBitmap(0), nullptr);
    rig.idle();
    rig.host.dispatch(effEditClose);
}

TEST(EditorLifecycle, FirstIdleOfTheLibrarySetsFastRotorOnce)
{
    // Once per load of the library: two hosts of one loaded library.
    setenv("Q9_VSTGUI", "offscreen", 1);
    int parent = 0;
    VstTestHost first;
    ASSERT_NE(first.load(Q9_PLUGIN_PATH), nullptr) << first.loadError();
    first.start();
    first.setParameter(q9param::kRotorSpeed, 0.0f);
    first.dispatch(effEditIdle);  // closed: no first idle yet
    EXPECT_FLOAT_EQ(first.getParameter(q9param::kRotorSpeed), 0.0f);
    ASSERT_EQ(first.dispatch(effEditOpen, 0, 0, &parent), 1);
    first.dispatch(effEditIdle);
    EXPECT_FLOAT_EQ(first.getParameter(q9param::kRotorSpeed), 1.0f);
    first.setParameter(q9param::kRotorSpeed, 0.0f);
    first.dispatch(effEditIdle);
    EXPECT_FLOAT_EQ(first.getParameter(q9param::kRotorSpeed), 0.0f);

    VstTestHost second;
    ASSERT_NE(second.load(Q9_PLUGIN_PATH), nullptr) << second.loadError();
    second.start();
    second.setParameter(q9param::kRotorSpeed, 0.0f);
    ASSERT_EQ(second.dispatch(effEditOpen, 0, 0, &parent), 1);
    second.dispatch(effEditIdle);
    EXPECT_FLOAT_EQ(second.getParameter(q9param::kRotorSpeed), 0.0f);
    unsetenv("Q9_VSTGUI");
}

TEST(EditorLifecycle, ChunkCarriesThePageIndexAndAcceptsAnyValue)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    // Before any page showed, and without a page, the chunk says 0.
    const std::vector<char> chunk = rig.host.getChunk();
    ASSERT_GE(chunk.size(), 4u);
    EXPECT_EQ(pageIndexOf(chunk), 0);
    for (std::int32_t page : {7, -1, 2, -2147483647 - 1, 1, 0}) {
        SCOPED_TRACE(page);
        const std::string name = [&] {
            char text[32] = {};
            rig.host.dispatch(effGetProgramName, 0, 0, text);
            return std::string(text);
        }();
        EXPECT_EQ(rig.host.setChunk(withPageIndex(chunk, page)), 1);
        ASSERT_EQ(rig.open(), 1);
        // The keyboard page shows for every index but the control page's.
        const int shown = page == Q9Editor::kControlPage ? Q9Editor::kControlPage : Q9Editor::kKeyboardPage;
        EXPECT_EQ(rig.editor->getViewIndex(), shown);
        EXPECT_NE(rig.editor->getPage(), nullptr);
        EXPECT_EQ(pageIndexOf(rig.host.getChunk()), shown);
        // A chunk restored while the editor is open switches there and then.
        EXPECT_EQ(rig.host.setChunk(withPageIndex(chunk, page)), 1);
        EXPECT_NE(rig.editor->getPage(), nullptr);
        rig.host.dispatch(effEditClose);
    }
}

TEST(EditorLifecycle, TwoEditorsShareBackgroundsAndOneClosingLeavesTheOther)
{
    EditorRig first;
    EditorRig second;
    ASSERT_NE(first.q9, nullptr);
    ASSERT_NE(second.q9, nullptr);
    ASSERT_EQ(first.open(), 1);
    ASSERT_EQ(second.open(), 1);
    CBitmap* shared = first.editor->getFrame()->getBackground();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(second.editor->getFrame()->getBackground(), shared);
    // A third editor that fails to open takes nothing from the others.
    EditorRig failing;
    ASSERT_NE(failing.q9, nullptr);
    useOffscreen(false);
    const char* display = std::getenv("DISPLAY");
    const std::string kept = display ? display : "";
    unsetenv("DISPLAY");
    EXPECT_EQ(failing.open(), 0);
    if (!kept.empty())
        setenv("DISPLAY", kept.c_str(), 1);
    useOffscreen(true);
    failing.host.dispatch(effEditClose);
    first.host.dispatch(effEditClose);
    second.editor->getFrame()->redraw();
    // Left of the strip's menu buttons.
    EXPECT_TRUE(showsImage(second.window(), {0, 0, 66, 20}, shared, 0, 493));
}

TEST(EditorLifecycle, ParameterChangesFromAnyThreadShowAtTheNextIdle)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    rig.host.setParameter(q9param::kUpperDrawbars + q9param::kEightFoot, 0.0f);
    rig.host.setParameter(Q9::kBankParameter, 0.0f);
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
    std::thread other([&] {
        rig.host.setParameter(q9param::kUpperDrawbars + q9param::kEightFoot, 1.0f);
        rig.host.setParameter(Q9::kVibratoModeParameter, 0.5f);
    });
    other.join();
    const CControl* drawbar = rig.editor->getPage()->getControl(17);
    CBitmap* strip = drawbar->getBackground();
    EXPECT_TRUE(showsImage(rig.window(), drawbar->getViewSize(), strip, 0, 77));
    rig.idle();
    EXPECT_TRUE(showsImage(rig.window(), drawbar->getViewSize(), strip, 8, 77));
    EXPECT_FLOAT_EQ(rig.editor->getPage()->getControl(56)->getValue(), 0.5f);
    // The bank knob shows the bank the plug-in answers, not the value set.
    rig.q9->selectBank(3);
    rig.editor->setParameter(Q9::kBankParameter, 0.5f);
    rig.idle();
    const CControl* bank = rig.editor->getPage()->getControl(55);
    EXPECT_FLOAT_EQ(bank->getValue(), 3.0f / 9.0f);
    EXPECT_TRUE(showsImage(rig.window(), bank->getViewSize(), bank->getBackground(), 3, 40));
}

// A page the host's chunk brings while the about screen shows, on the
// editor's thread or from another, is built under the picture: the picture
// still shows and takes the click that closes it, and then the new page
// takes clicks.
TEST(EditorLifecycle, APageRestoredWhileTheAboutScreenShowsGoesUnderIt)
{
    for (bool otherThread : {false, true}) {
        SCOPED_TRACE(otherThread);
        EditorRig rig;
        ASSERT_NE(rig.q9, nullptr);
        const std::vector<char> chunk = rig.host.getChunk();
        ASSERT_EQ(rig.open(), 1);
        rig.idle();
        rig.host.dispatch(effVendorSpecific, 0);
        Q9AboutScreen* about = rig.editor->getAboutScreen();
        ASSERT_EQ(about->getValue(), 1.0f);
        const auto restore = [&] { rig.host.setChunk(withPageIndex(chunk, Q9Editor::kControlPage)); };
        if (otherThread)
            std::thread(restore).join();
        else
            restore();
        rig.idle();
        ASSERT_EQ(rig.editor->getViewIndex(), Q9Editor::kControlPage);
        EXPECT_TRUE(showsImage(rig.window(), {134, 107, 300, 170}, about->getBackground(), 0, 0));
        EXPECT_EQ(rig.editor->getFrame()->getModalView(), about);
        click(rig, 300, 200);
        EXPECT_EQ(about->getValue(), 0.0f);
        click(rig, 560, 10);
        EXPECT_EQ(rig.editor->getViewIndex(), Q9Editor::kKeyboardPage);
        rig.host.dispatch(effEditClose);
    }
}
