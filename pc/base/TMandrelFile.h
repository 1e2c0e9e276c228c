#pragma once

#include <string>

#include "src/base/EPtr.h"
#include "src/base/IFile.h"

// IFile on a POSIX file descriptor.
class TMandrelFile : public TBase, public IFile {
public:
    TMandrelFile() = default;
    ~TMandrelFile() noexcept(false) override;

    int WriteRaw(const void* data, int n) override;
    int ReadRaw(void* data, int n) override;

    void OpenRead(IFileName* name) override;
    void OpenWrite(IFileName* name) override;
    void OpenReadWrite(IFileName* name) override;
    void Close() override;
    TStr& GetPath(TStr& out) override;
    std::int32_t Tell() override;
    std::int32_t Seek(std::int32_t position) override;
    int IsOpen() override { return fd_ >= 0 ? 1 : 0; }
    IFileName* GetName() override { return name_.Get(); }

private:
    // Opens path in place with the given flags (read, or read and write).
    void OpenInPlace(IFileName* name, int flags);
    // Takes name as the file's own name for a freshly opened descriptor.
    void Opened(IFileName* name, int fd);
    // Closes the descriptor; in write mode puts the new file in place when
    // keep is set, else drops it.
    void Finish(bool keep);
    [[noreturn]] void Raise(TMessage& message, const TStr& path);
    [[noreturn]] void Raise(TMessage& message);

    int fd_ = -1;
    EPtr<IFileName> name_;
    // Write mode: the new file beside the target, and the target.
    std::string replacement_;
    std::string target_;
    // Set by any failure since the file was opened: the new file is then not
    // complete and never replaces the old one.
    bool broken_ = false;
};
