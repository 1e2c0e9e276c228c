#include "TMandrelFile.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <exception>

#include "platform/settings/DurableFile.h"
#include "src/base/ErrorScheme.h"
#include "src/base/Factory.h"
#include "src/base/FoundationMessages.h"

namespace {

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The kernel's files look regular but are none: a read of /proc/kmsg waits
// for ever, others never end.
bool IsKernelFile(int fd)
{
    struct statfs where;
    return fstatfs(fd, &where) != 0 || where.f_type == PROC_SUPER_MAGIC || where.f_type == SYSFS_MAGIC;
}

// The new file is renamed over the old one, which the folder's permission
// allows even where the file's own forbids it: a file the user could not
// write in place is refused instead.
bool MayReplace(const std::string& target)
{
    struct stat info;
    return lstat(target.c_str(), &info) != 0 || faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

// Only an explicit Close commits a written file: one dropped on a path that
// returned early is not known to be complete.
TMandrelFile::~TMandrelFile() noexcept(false)
{
    DestructorBracket([this] { Finish(false); });
}

void TMandrelFile::Raise(TMessage& message, const TStr& path)
{
    TMessage raised = message;
    raised.SetArg(1, path);
    MarkFailed();
    broken_ = true;
    RaiseError(raised);
}

void TMandrelFile::Raise(TMessage& message)
{
    TStr path;
    Raise(message, GetPath(path));
}

void TMandrelFile::Opened(IFileName* name, int fd)
{
    fd_ = fd;
    name_->Assign(*name);
    broken_ = false;
    ClearFailed();
    SetByteOrder(0);
    SetMacText(0);
    SetPCText(0);
}

// Only a regular file outside the kernel's file systems is opened: a FIFO, a
// device or a file of /proc would block the open or the reads for ever.
// O_NONBLOCK keeps the open itself from waiting on a FIFO with no writer; the
// flag is dropped again once the file is known to be regular.
void TMandrelFile::OpenInPlace(IFileName* name, int flags)
{
    Close();
    TStr path;
    name->GetFullPath(path);
    int fd = open(path.Text(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    const bool tooLong = fd < 0 && errno == ENAMETOOLONG;
    struct stat info;
    if (fd >= 0 &&
        (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || IsKernelFile(fd) ||
            fcntl(fd, F_SETFL, flags & O_ACCMODE) != 0)) {
        close(fd);
        fd = -1;
    }
    if (fd < 0) {
        Raise(tooLong ? FileNameTooLongMessage : FileOpenMessage, path);
    }
    Opened(name, fd);
}

void TMandrelFile::OpenRead(IFileName* name)
{
    OpenInPlace(name, O_RDONLY);
}

void TMandrelFile::OpenReadWrite(IFileName* name)
{
    OpenInPlace(name, O_RDWR | O_CREAT);
}

void TMandrelFile::OpenWrite(IFileName* name)
{
    Close();
    TStr path;
    name->GetFullPath(path);
    // A save over a symbolic link replaces the file it leads to, and keeps
    // the link.
    std::string target = settings::ThroughLinks(path.Text());
    if (settings::NameTooLong(target)) {
        Raise(FileNameTooLongMessage, path);
    }
    std::string replacement;
    int fd = target.empty() || IsFolder(target) || !MayReplace(target)
        ? -1
        : settings::CreateBeside(target, replacement, 0666);
    if (fd < 0) {
        Raise(FileOpenMessage, path);
    }
    Opened(name, fd);
    replacement_ = replacement;
    target_ = target;
}

void TMandrelFile::Finish(bool keep)
{
    if (fd_ < 0) {
        return;
    }
    // Whatever close answers, the descriptor is gone afterwards: it is
    // never closed a second time.
    int fd = fd_;
    fd_ = -1;
    std::string replacement = std::move(replacement_);
    replacement_.clear();
    keep = keep && !broken_;
    if (replacement.empty()) {
        if (close(fd) != 0) {
            Raise(FileCloseMessage);
        }
        return;
    }
    if (keep && fsync(fd) != 0) {
        close(fd);
        unlink(replacement.c_str());
        Raise(FileWriteMessage);
    }
    if (close(fd) != 0 || !keep) {
        unlink(replacement.c_str());
        if (keep) {
            Raise(FileCloseMessage);
        }
        return;
    }
    if (rename(replacement.c_str(), target_.c_str()) != 0) {
        unlink(replacement.c_str());
        Raise(FileCloseMessage);
    }
    settings::SyncFolder(target_);
}

void TMandrelFile::Close()
{
    Finish(true);
}

TStr& TMandrelFile::GetPath(TStr& out)
{
    return name_->GetFullPath(out);
}

int TMandrelFile::ReadRaw(void* data, int n)
{
    int done = 0;
    while (done < n) {
        ssize_t got = read(fd_, static_cast<char*>(data) + done, static_cast<std::size_t>(n - done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            Raise(FileReadMessage);
        }
        if (got == 0) {
            break;
        }
        done += static_cast<int>(got);
    }
    return done;
}

int TMandrelFile::WriteRaw(const void* data, int n)
{
    int done = 0;
    while (done < n) {
        ssize_t put = write(fd_, static_cast<const char*>(data) + done, static_cast<std::size_t>(n - done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            Raise(FileWriteMessage);
        }
        done += static_cast<int>(put);
    }
    return done;
}

std::int32_t TMandrelFile::Tell()
{
    off_t position = lseek(fd_, 0, SEEK_CUR);
    if (position < 0 || position > INT32_MAX) {
        Raise(FileAccessMessage);
    }
    return static_cast<std::int32_t>(position);
}

std::int32_t TMandrelFile::Seek(std::int32_t position)
{
    if (position < 0 || lseek(fd_, position, SEEK_SET) < 0) {
        Raise(FileAccessMessage);
    }
    return position;
}

IBase* IFile::New()
{
    return NewObject<TMandrelFile>();
}

IFile* IFile::FromBase(IBase* base)
{
    return FromBaseCast<IFile>(base);
}
