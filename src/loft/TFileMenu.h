#pragma once

#include "IFileMenu.h"
#include "src/base/EPtr.h"
#include "src/base/IFileName.h"
#include "src/base/TStr.h"

class TFileMenu : public IFileMenu {
public:
    // Null after the out-of-memory message.
    static IFileMenu* Create();
    ~TFileMenu() noexcept(false) override;

    void Attach(IMenu* menu) override;
    void Add(IFileName* file) override;
    void Remove(IFileName* file) override;
    IFileName* Get(int index) override;
    void Destroy() override { delete this; }

    // The menu text of a path: the characters before the first separator but
    // one, "...", and the name after the last one; a path with at most one
    // separator is shown whole. "&" shows as itself, not as a mnemonic.
    static TStr Shorten(TStr path);

private:
    static constexpr int kMax = 8;
    TFileMenu();
    void Rebuild();
    void DeleteItems();

    IMenu* menu_ = nullptr;
    EPtr<IFileName> entries_[kMax];
    int count_ = 0;
};
