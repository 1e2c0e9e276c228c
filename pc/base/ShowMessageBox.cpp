/*
 * Forwards a message box request to the platform sink, translating its kind.
 */
#include "src/base/MessageBox.h"

#include "platform/msgbox/MessageSink.h"

int ShowMessageBox(TStr text, TStr caption, int kind)
{
    return msgbox::Show(text.Text(), caption.Text(), msgbox::ClassicKind(kind));
}
