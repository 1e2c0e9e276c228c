/*
 * Keeps an edit field's text while its dialog is closed, and is the one controller here built to
 * validate on OK. Setters write through and GetText reads first while the dialog is open. Enabling
 * maps to read-only rather than grey.
 */
#include "TCtrlers.h"
#include "platform/framework/DialogBackend.h"

#include <new>

ICtrlerEdit* TCtrlerEdit::Create(TTView* parent, int id, TStr initialText, CtrlerHandler handler)
{
    return new (std::nothrow) TCtrlerEdit(parent, id, std::move(initialText), std::move(handler));
}

TCtrlerEdit::TCtrlerEdit(TTView* parent, int id, TStr text, CtrlerHandler handler)
    : TCtrlerCtrl(parent, id, std::move(handler), 1), text_(std::move(text))
{
}

TStr TCtrlerEdit::GetText()
{
    if (IsDialogOpen())
        ReadControl();
    return text_;
}

void TCtrlerEdit::SetText(TStr text)
{
    text_ = std::move(text);
    if (IsDialogOpen())
        WriteValue();
}

void TCtrlerEdit::ApplyEnabled()
{
    if (auto* control = Control())
        control->SetReadOnly(ControlId(), !enabled_);
}

void TCtrlerEdit::ReadControl()
{
    auto* control = Control();
    if (!control)
        return;
    // Text beyond kMaxText characters is cut off, so a 1200-character entry reads back as its
    // first 999; changed_ is set only when the result differs from the stored text.
    const std::string read = control->GetText(ControlId()).substr(0, kMaxText);
    if (read != text_.Text()) {
        text_ = TStr(read.c_str());
        changed_ = 1;
    }
}

void TCtrlerEdit::WriteControl()
{
    ApplyEnabled();
    WriteValue();
}

void TCtrlerEdit::WriteValue()
{
    if (auto* control = Control())
        control->SetText(ControlId(), text_.Text());
}

void TCtrlerEdit::SetFocus()
{
    if (auto* control = Control())
        control->Focus(ControlId());
}
