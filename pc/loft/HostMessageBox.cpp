#include "HostMessageBox.h"

#include "MainWindowOwner.h"
#include "platform/framework/Application.h"
#include "platform/framework/MessageBoxWindow.h"
#include "platform/msgbox/MessageSink.h"

namespace {

// The product's title stands in for a caption left empty.
constexpr const char* kTitle = "Orvex Q9";

std::vector<framework::MessageBoxButton> Buttons(int kind)
{
    switch (kind) {
    case msgbox::kOkCancel:
        return {{"OK", msgbox::kAnswerOk}, {"Cancel", msgbox::kAnswerCancel}};
    case msgbox::kYesNo:
        return {{"Yes", msgbox::kAnswerYes}, {"No", msgbox::kAnswerNo}};
    case msgbox::kYesNoCancel:
        return {{"Yes", msgbox::kAnswerYes}, {"No", msgbox::kAnswerNo}, {"Cancel", msgbox::kAnswerCancel}};
    case msgbox::kRetryCancel:
        return {{"Retry", msgbox::kAnswerRetry}, {"Cancel", msgbox::kAnswerCancel}};
    case msgbox::kAbortRetryIgnore:
        return {{"Abort", msgbox::kAnswerAbort}, {"Retry", msgbox::kAnswerRetry}, {"Ignore", msgbox::kAnswerIgnore}};
    default:
        return {{"OK", msgbox::kAnswerOk}};
    }
}

}  // namespace

int ShowHostMessageBox(const char* text, const char* caption, int kind, int defaultButton)
{
    // With no one left to answer (a signal at logout), a box of the
    // shutdown is told on standard error instead.
    if (!framework::OnGuiThread() || framework::QuittingAtOnce())
        return -1;
    framework::MessageBoxRequest request;
    request.text = text;
    request.caption = caption && *caption ? caption : kTitle;
    request.warning = kind >= msgbox::kOk && kind <= msgbox::kYesNoCancel;
    request.buttons = Buttons(kind);
    const int count = static_cast<int>(request.buttons.size());
    request.defaultButton = defaultButton >= 0 && defaultButton < count ? defaultButton : 0;
    // Escape and the close box give the answer nobody regrets.
    request.escapeAnswer = msgbox::SafeAnswer(kind);
    framework::OwnerWindow owner;
    return framework::RunMessageBox(request, MainWindowOwner(owner));
}

void InstallHostMessageBox()
{
    if (framework::HasDisplay())
        msgbox::SetDialog(ShowHostMessageBox);
}
