#pragma once

#include "TDlg.h"
#include "src/base/DestructorBracket.h"

#include <memory>

// A dialog over a logic object that undoes its changes when it goes, unless
// told Accept: it is told so when the dialog ended with OK, and it goes
// while the controllers still exist.
template <class Logic> class TLogicDlg : public TDlg {
public:
    using TDlg::TDlg;
    ~TLogicDlg() noexcept(false) override
    {
        DestructorBracket([this] {
            if (logic_ && WasAccepted())
                logic_->Accept();
            logic_.reset();
        });
    }

protected:
    std::unique_ptr<Logic> logic_;
};
