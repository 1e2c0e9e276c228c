#include "TMandrelFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <exception>

#include "ErrorScheme.h"
#include "Factory.h"
#include "FoundationMessages.h"

namespace {

std::string FolderOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes a new, uniquely named file beside target (hidden, so that a folder
// listing does not show it while it is written); answers its descriptor and
// fills replacement, or answers -1.
int OpenReplacement(const std::string& target, std::string& replacement)
{
    static std::atomic<unsigned> counter {0};
    std::size_t slash = target.rfind('/');
    std::string prefix =
        slash == std::string::npos ? "." + target : target.substr(0, slash + 1) + "." + target.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        replacement = prefix + ".new-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        int fd = open(replacement.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

void SyncFolder(const std::string& path)
{
    int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

}  // namespace

TMandrelFile::~TMandrelFile() noexcept(false)
{
    // A file abandoned by an error on its way up is not complete.
    const bool unwinding = std::uncaught_exceptions() > 0;
    DestructorBracket([this, unwinding] { Finish(!unwinding); });
}

void TMandrelFile::Raise(TMessage& message, const TStr& path)
{
    message.SetArg(1, path);
    MarkFailed();
    broken_ = true;
    RaiseError(message);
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

void TMandrelFile::OpenInPlace(IFileName* name, int flags)
{
    Close();
    TStr path;
    name->GetFullPath(path);
    int fd = IsFolder(path.Text()) ? -1 : open(path.Text(), flags | O_CLOEXEC, 0666);
    if (fd < 0) {
        Raise(FileOpenMessage, path);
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
    std::string target = path.Text();
    std::string replacement;
    int fd = target.empty() || IsFolder(target) ? -1 : OpenReplacement(target, replacement);
    if (fd < 0) {
        Raise(FileOpenMessage, path);
    }
    struct stat old;
    if (stat(target.c_str(), &old) == 0) {
        fchmod(fd, old.st_mode & 07777);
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
    SyncFolder(target_);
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
