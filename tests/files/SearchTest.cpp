/*
 * Walks folder trees through IFileSearch and checks what Next reports, and in which order. Next
 * fills a reused IFileName with each hit and says whether that hit is a folder. A folder opens a
 * level that the caller must count, and a false return closes the current level, so a walk ends
 * once there has been one more end than folders. The tests build their trees in a TempFolder and
 * cover symlinks, the case of extensions, FIFOs, depth and the number of entries read.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "EPtr.h"
#include "IFileSearch.h"
#include "Q9FileServices.h"
#include "TempFolder.h"

namespace {

// One report of Next; when more is false it is an end, and all the other fields are compared as
// empty.
struct Step {
    bool more;
    bool isFolder;
    std::string directory;
    std::string name;

    bool operator==(const Step&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Step& step)
{
    return out << (step.more ? (step.isFolder ? "folder " : "file ") : "end") << step.directory << " " << step.name;
}

// Walks the whole tree as the catalogue does: +1 per folder, -1 per end.
std::vector<Step> Walk(const std::string& folder, int type)
{
    EPtr<IFileName> start(IFileName::FromBase(IFileName::New(PluginFileTypes())));
    start->SetDirectory(folder.c_str());
    start->SetType(type);
    std::unique_ptr<IFileSearch> search(IFileSearch::New(start.Get()));
    EPtr<IFileName> found(IFileName::FromBase(IFileName::New(PluginFileTypes())));
    std::vector<Step> steps;
    // open starts at 0 for the start folder and drops below zero at that folder's own end; the cap
    // of 100 steps stops a walk whose ends never balance.
    for (int open = 0; open >= 0 && steps.size() < 100;) {
        int isFolder = 0;
        bool more = search->Next(found.Get(), &isFolder);
        TStr directory;
        TStr name;
        found->GetDirectory(directory);
        found->GetName(name, 1);
        // An end step ignores whatever found still holds, so only more decides how it compares.
        steps.push_back(more ? Step {true, isFolder == 1, directory.Text(), name.Text()} : Step {false, false, "", ""});
        open += more ? (isFolder ? 1 : 0) : -1;
    }
    return steps;
}

TEST(FileSearch, WalksSubFoldersFirstAndMatchesExtensionsWithoutCaseKeepingTheirSpelling)
{
    TempFolder tree;
    TempFolder outside;
    tree.Put("a.tws", "");
    tree.Put("notes.txt", "");
    tree.Put("B/b.TWS", "");
    tree.Put("B/C/c.Tws", "");
    tree.Put("D/d.q9a", "");
    outside.Put("o.tws", "");
    // These links make cycles and exits: a folder link back to the root, one to a subfolder, one
    // out of the tree, and file links to a file outside and to one inside.
    std::filesystem::create_directory_symlink(tree.Path(), tree / "B/loop");
    std::filesystem::create_directory_symlink(tree / "B/C", tree / "again");
    std::filesystem::create_directory_symlink(outside.Path(), tree / "out");
    std::filesystem::create_symlink(outside / "o.tws", tree / "linked.tws");
    std::filesystem::create_symlink(tree / "a.tws", tree / "inner.tws");

    // Subfolders are reported and walked before their parent's own files; a folder step carries
    // only its name, a file step its folder. No folder link is entered, notes.txt and d.q9a are
    // absent with type 13, and of the two file links only the one whose target lies inside the
    // tree is listed.
    const std::vector<Step> expected = {
        {true, true, "", "B"},
        {true, true, "", "C"},
        {true, false, tree / "B/C", "c.Tws"},
        {false, false, "", ""},
        {true, false, tree / "B", "b.TWS"},
        {false, false, "", ""},
        {true, true, "", "D"},
        {false, false, "", ""},
        {true, false, tree.Path(), "a.tws"},
        {true, false, tree.Path(), "inner.tws"},
        {false, false, "", ""},
    };
    EXPECT_EQ(Walk(tree.Path(), 13), expected);
}

TEST(FileSearch, AFolderWithoutSubFoldersAndAMissingFolder)
{
    TempFolder flat;
    flat.Put("x.q9a", "");
    flat.Put("y.q9p", "");
    const std::vector<Step> flatWalk = {{true, false, flat.Path(), "x.q9a"}, {false, false, "", ""}};
    EXPECT_EQ(Walk(flat.Path(), 11), flatWalk);
    const std::vector<Step> nothing = {{false, false, "", ""}};
    // A start folder that does not exist gives a single end step, so open falls to -1 at once.
    EXPECT_EQ(Walk(flat / "missing", 11), nothing);
}

// What a walk reports, as full paths of files.
std::vector<std::string> FilesFound(const std::string& folder, int type)
{
    EPtr<IFileName> start(IFileName::FromBase(IFileName::New(PluginFileTypes())));
    start->SetDirectory(folder.c_str());
    start->SetType(type);
    std::unique_ptr<IFileSearch> search(IFileSearch::New(start.Get()));
    EPtr<IFileName> found(IFileName::FromBase(IFileName::New(PluginFileTypes())));
    std::vector<std::string> files;
    // There is no step cap here, so each of these tests depends on the walk ending.
    for (int open = 0; open >= 0;) {
        int isFolder = 0;
        const bool more = search->Next(found.Get(), &isFolder);
        open += more ? (isFolder ? 1 : 0) : -1;
        TStr path;
        if (more && !isFolder)
            files.push_back(found->GetFullPath(path).Text());
    }
    return files;
}

// A FIFO (it would block the catalogue's reads) is no file of the walk; a
// name in capitals is reported as spelled, so that it opens.
TEST(FileSearch, ReportsOnlyRegularFilesByTheirOwnNames)
{
    TempFolder tree;
    tree.Put("X.TWS", "set");
    // One FIFO has a matching extension, so only its kind of file keeps it out of the result; the
    // other has no extension at all.
    ASSERT_EQ(mkfifo((tree / "pipe.tws").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((tree / "pipe").c_str(), 0600), 0);
    const std::vector<std::string> expected = {tree / "X.TWS"};
    EXPECT_EQ(FilesFound(tree.Path(), 13), expected);
    // With type 0 this walk is expected to report no files.
    EXPECT_TRUE(FilesFound(tree.Path(), 0).empty());
}

TEST(FileSearch, GoesAtMostEightLevelsDeep)
{
    TempFolder tree;
    std::string path;
    // Level n puts sn.tws under d1/…/dn, ten levels in all.
    for (int level = 1; level <= 10; ++level) {
        path += "d" + std::to_string(level) + "/";
        tree.Put(path + "s" + std::to_string(level) + ".tws", "");
    }
    const std::vector<std::string> found = FilesFound(tree.Path(), 13);
    // Only levels one to eight are read. Subfolders come before files, so the deepest file
    // reached, s8.tws, is the first one reported.
    ASSERT_EQ(found.size(), 8u);
    EXPECT_NE(found.front().find("/s8.tws"), std::string::npos);
    for (const std::string& file : found)
        EXPECT_EQ(file.find("/d9/"), std::string::npos) << file;
}

TEST(FileSearch, ReadsAtMostTenThousandEntries)
{
    TempFolder tree;
    // 10100 matching files in a single folder; the walk stops after 10000 entries, and the folder
    // holds nothing else, so exactly 10000 files come back.
    for (int i = 0; i < 10100; ++i)
        std::ofstream(tree / ("s" + std::to_string(i) + ".tws"));
    EXPECT_EQ(FilesFound(tree.Path(), 13).size(), 10000u);
}

}  // namespace
