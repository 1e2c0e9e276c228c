// The strip's program popup and page toggle, the about screen, and what the
// program fields hand to the editor.
#include "Q9Editor.h"

#include "EditorTags.h"
#include "ProgramNumberText.h"
#include "Q9AboutScreen.h"
#include "Q9NumberEdit.h"
#include "Q9OptionMenu.h"
#include "Q9Vst/OxV/OxVView.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/COnOffButton.h"

#include <new>

using namespace EditorTag;

void Q9Editor::createAboutScreen()
{
    CBitmap* picture = aboutBitmap.take();
    about.reset(new (std::nothrow) Q9AboutScreen({0, 20, kWidth, kHeight - 20}, this, kAbout, picture));
}

void Q9Editor::closeStrip()
{
    if (!frame)
        return;
    // The about screen is held by the editor, so it is detached without being deleted before the
    // editor's pointer releases it.
    if (about && frame->isChild(about.get()))
        frame->removeView(about.get(), false);
    about.reset();
    aboutBitmap.release();
    // The frame deletes what it holds.
    programPopup = nullptr;
    viewToggle = nullptr;
    fileMenu = keyboardMenu = tonesMenu = viewMenu = nullptr;
}

void Q9Editor::showAbout(bool mouseEnabled)
{
    // The about screen is shown only while it is hidden (its value is 0) and the frame is open.
    if (!frame || frame->isClosed() || !about || about->getValue() != 0.0f)
        return;
    frame->addView(about.get());
    frame->setModalView(about.get());
    about->setMouseEnabled(mouseEnabled);
    about->setValue(1.0f);
    about->setDirty();
    frame->idle();
}

void Q9Editor::keepAboutOnTop()
{
    if (!about || !frame->isChild(about.get()))
        return;
    // The page's views went in above the picture; it goes back over them,
    // still the one view that takes the mouse.
    frame->removeView(about.get(), false);
    frame->addView(about.get());
    frame->setModalView(about.get());
}

void Q9Editor::requestAbout()
{
    // On the editor thread the about screen is shown at once; any other thread only leaves a flag.
    if (std::this_thread::get_id() == editorThread.load())
        showAbout(true);
    else
        aboutWanted.store(true);
}

void Q9Editor::requestPage(int index)
{
    // With no frame open, the page index is stored directly, whatever the thread.
    if (frame && std::this_thread::get_id() != editorThread.load()) {
        wantedPage.store(index);
        pageWanted.store(true);
        return;
    }
    viewIndex = index;
    if (frame)
        showPageOf(index);
}

void Q9Editor::onNumberEdit(Q9NumberEdit* field)
{
    const int tag = field->getTag();
    if (tag != kProgramNumber && tag != kBankAndKey)
        return;
    const int program = tag == kProgramNumber ? parsePresetNumber(field->getText()) : parseBankNumber(field->getText());
    // In store mode the current settings are first stored under the typed number, and that program
    // is then selected.
    if (organ.storeMode())
        organ.storeProgram(program);
    organ.selectProgram(program, false);
}

void Q9Editor::showEngineDisplays()
{
    if (!page)
        return;
    const IOrganEditing::Displays shown = organ.displays();
    page->update(kTrebleDisplay, shown.horn);
    page->update(kBassDisplay, shown.drum);
    page->update(kDriveDisplay, shown.drive);
}
