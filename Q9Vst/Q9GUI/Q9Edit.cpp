/*
 * The plug-in with its editor: Q9Edit passes itself to the editor both as the plug-in and as the
 * organ interface. It forwards parameter changes, page requests and about requests only while the
 * editor exists. A failed editor allocation marks startup as failed.
 */
#include "Q9Edit.h"

#include "Q9Editor.h"
#include "Q9Vst/Q9Bootstrap/Q9ChooserWait.h"

#include <new>

Q9Edit::Q9Edit(audioMasterCallback audioMaster) : Q9(audioMaster)
{
    // When startup already failed in the base, no editor is made.
    if (q9StartupFailed)
        return;
    q9Editor = new (std::nothrow) Q9Editor(this, *this);
    if (!q9Editor) {
        q9StartupFailed = true;
        return;
    }
    setEditor(q9Editor);
    // The plug-in joins the chooser wait only once the editor exists, and the destructor leaves it
    // before closing the editor.
    JoinChooserWait(this);
}

Q9Edit::~Q9Edit() noexcept
{
    LeaveChooserWait(this);
    if (q9Editor)
        q9Editor->close();
}

void Q9Edit::setParameter(VstInt32 index, float value)
{
    Q9::setParameter(index, value);
    // The base takes the value first, so the editor's next idle reads the new value from the
    // plug-in.
    editorSetParameter(index, value);
}

void Q9Edit::editorSetParameter(int index, float value)
{
    if (q9Editor)
        q9Editor->setParameter(index, value);
}

void Q9Edit::showEditorAbout()
{
    if (q9Editor)
        q9Editor->requestAbout();
}

int Q9Edit::editorViewIndex() const
{
    const int index = q9Editor ? q9Editor->getViewIndex() : 0;
    // A negative index, such as the editor's -1 before any page shows, reads as 0, the keyboard
    // page.
    return index < 0 ? 0 : index;
}

void Q9Edit::showEditorView(int index)
{
    if (!q9Editor)
        return;
    q9Editor->requestPage(index);
}
