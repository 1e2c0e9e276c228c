/*
 * Gives TFileName its POSIX file-system side. Each operation first turns the name's parts into a
 * full path with GetFullPath, then hands that path to stat, unlink, rename or posix_spawn. Checks
 * answer 1 or 0. The program folder is a single name built on first use.
 */
#include <spawn.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "src/base/PathSyntax.h"
#include "src/base/TFileName.h"
#include "src/module/ModulePath.h"

extern char** environ;

namespace {

bool StatOf(const TStr& path, struct stat& info)
{
    // An empty path counts as absent without calling stat.
    return !path.IsEmpty() && stat(path.Text(), &info) == 0;
}

}  // namespace

int TFileName::Exists() const
{
    TStr path;
    struct stat info;
    return StatOf(GetFullPath(path), info) ? 1 : 0;
}

int TFileName::DirectoryExists() const
{
    struct stat info;
    // The directory part loses its trailing separator before stat, and it counts only if it is a
    // directory.
    return StatOf(WithoutTrailingSeparator(directory_), info) && S_ISDIR(info.st_mode) ? 1 : 0;
}

void TFileName::Delete()
{
    TStr path;
    // Deletion happens only when the name's table allows deleting files.
    if (table_->deletesFiles && Exists()) {
        unlink(GetFullPath(path).Text());
    }
}

int TFileName::RenameTo(IFileName* other)
{
    if (!Exists()) {
        return 0;
    }
    TStr oldPath;
    TStr newPath;
    TStr otherName;
    GetFullPath(oldPath);
    // The name and type are copied from other into this object, so afterwards this object names
    // the renamed file.
    SetName(other->GetName(otherName, 0));
    SetType(other->GetType());
    // oldPath was captured before the name changed; the new path comes from the updated parts.
    rename(oldPath.Text(), GetFullPath(newPath).Text());
    return 1;
}

void TFileName::Execute(TStr arguments)
{
    TStr pathText;
    std::string path = GetFullPath(pathText).Text();
    std::vector<std::string> words;
    std::string all = arguments.Text();
    // Splits on spaces with no quoting, and runs of spaces make no empty words: "a  b" gives the
    // words a and b.
    for (std::size_t start = all.find_first_not_of(' '); start != std::string::npos;
         start = all.find_first_not_of(' ', start)) {
        std::size_t end = std::min(all.find(' ', start), all.size());
        words.push_back(all.substr(start, end - start));
        start = end;
    }
    // argv[0] is the program path. The pointers refer into path and words, which live until after
    // the spawn, and the list ends with null.
    std::vector<char*> argv {path.data()};
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ) == 0) {
        // Nobody waits for the program's answer; collect it aside so that
        // it does not linger as a zombie.
        std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    }
}

IFileName* IFileName::ProgramPath()
{
    // Built on the first call from the module's folder with the default file types; every later
    // call returns the same object.
    static TFileName program = [] {
        TFileName folder(DefaultFileTypes());
        folder.SetDirectory(ModuleFolder().c_str());
        return folder;
    }();
    return &program;
}
