/*
 * Shows a message box through the platform sink and reports any answer other than Cancel, Yes or
 * No as OK.
 */
#include "Q9FileServices.h"
#include "platform/msgbox/MessageSink.h"

int PluginShowMessageBox(TStr text, TStr caption, int kind)
{
    int answer = msgbox::Show(text.Text(), caption.Text(), msgbox::ClassicKind(kind));
    switch (answer) {
    case msgbox::kAnswerCancel:
    case msgbox::kAnswerYes:
    case msgbox::kAnswerNo:
        return answer;
    default:
        return msgbox::kAnswerOk;
    }
}
