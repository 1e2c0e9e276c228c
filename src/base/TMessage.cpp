#include "TMessage.h"

TMessage::TMessage(TStr text) : text_(std::move(text)) { }

void TMessage::SetArg(int i, TStr value)
{
    if (i >= 1 && i <= 3)
        args_[i - 1] = std::move(value);
}

void TMessage::SetArgNumber(int i, float value)
{
    SetArg(i, TStr::Format("%.7G", static_cast<double>(value)));
}

TStr TMessage::Compose() const
{
    TStr result = text_;
    for (int i = 1; i <= 3; ++i) {
        const TStr placeholder = TStr::Format("$%d", i);
        const TStr& arg = args_[i - 1];
        int from = 0;
        for (int at; (at = result.Substring(from, TStr::kRest).Find(placeholder)) >= 0;) {
            at += from;
            result = result.Substring(0, at) + arg + result.Substring(at + placeholder.Length(), TStr::kRest);
            from = at + arg.Length();
        }
    }
    return result;
}
