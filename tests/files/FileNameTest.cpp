/*
 * Tests IFileName over the host and plug-in type tables. It covers splitting a path into
 * directory, bare name and numeric type and joining it back, equality, the two pointer-sized
 * codes, and the record that ReadFrom and WriteTo use. It also covers typing an untyped file by
 * its header and the file-system actions. NewName and TableNamed build a name on either table, so
 * one case list runs through both. Every failure streams the table and path of its case.
 */
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "ByteStream.h"
#include "FileTypeTable.h"
#include "ModulePath.h"
#include "Q9FileServices.h"
#include "TempFolder.h"

namespace {

// Wraps the New then FromBase pairing for a given table.
IFileName* NewName(const TFileTypeTable& table)
{
    return IFileName::FromBase(IFileName::New(table));
}

struct SplitCase {
    const char* table;
    const char* path;
    const char* directory;
    const char* name;
    int type;
    const char* fullPath;
};

// Any string other than "host" selects the plug-in table.
const TFileTypeTable& TableNamed(const std::string& which)
{
    return which == "host" ? HostFileTypes() : PluginFileTypes();
}

// A parsed extension keeps its spelling, so that the path built again names
// the file that is there.
TEST(FileNames, SplitAndJoinThroughBothTables)
{
    // An extension the table does not know leaves the whole path as the directory, with an empty
    // name and type 0, as with Readme.txt, or .sd2 on both tables. .q9a is known only to the
    // plug-in table and .q9s only to the host. A trailing slash is dropped, a root file keeps "/",
    // and backslashes stay part of the folder.
    const SplitCase cases[] = {
        {"host", "/music/Take.Q9S", "/music", "Take", 1, "/music/Take.Q9S"},
        {"host", "/music/Readme.txt", "/music/Readme.txt", "", 0, "/music/Readme.txt"},
        {"host", "/music/", "/music", "", 0, "/music"},
        {"host", "song.mid", "", "song", 7, "song.mid"},
        {"host", "/song.mid", "/", "song", 7, "/song.mid"},
        {"host", "/a\\b/c.wav", "/a\\b", "c", 4, "/a\\b/c.wav"},
        {"host", "/presets/Bank.q9a", "/presets/Bank.q9a", "", 0, "/presets/Bank.q9a"},
        {"host", "/x/a.sd2", "/x/a.sd2", "", 0, "/x/a.sd2"},
        {"plug-in", "/presets/Bank.Q9A", "/presets", "Bank", 11, "/presets/Bank.Q9A"},
        {"plug-in", "/sets/Clean.TWS", "/sets", "Clean", 13, "/sets/Clean.TWS"},
        {"plug-in", "/x/Sound.sd2", "/x/Sound.sd2", "", 0, "/x/Sound.sd2"},
        {"plug-in", "/x/take.q9s", "/x/take.q9s", "", 0, "/x/take.q9s"},
        {"plug-in", "/x/tool.exe", "/x", "tool", 15, "/x/tool.exe"},
        {"plug-in", "/x/ens.dir/p.q9p", "/x/ens.dir", "p", 10, "/x/ens.dir/p.q9p"},
    };
    for (const SplitCase& c : cases) {
        EPtr<IFileName> name(NewName(TableNamed(c.table)));
        name->SetFullPath(c.path);
        TStr directory;
        TStr bare;
        TStr full;
        EXPECT_STREQ(name->GetDirectory(directory).Text(), c.directory) << c.table << " " << c.path;
        // Flag 0 asks for the bare name; below, flag 1 adds the type's extension.
        EXPECT_STREQ(name->GetName(bare, 0).Text(), c.name) << c.table << " " << c.path;
        EXPECT_EQ(name->GetType(), c.type) << c.table << " " << c.path;
        EXPECT_STREQ(name->GetFullPath(full).Text(), c.fullPath) << c.table << " " << c.path;
    }
}

TEST(FileNames, DirectoriesNamesAndEquality)
{
    EPtr<IFileName> name;
    TStr out;
    // Only one trailing slash is stripped: "/music//" is stored as "/music/", and the root stays
    // "/".
    const std::pair<const char*, const char*> directories[] = {
        {"/music/", "/music"}, {"/music//", "/music/"}, {"", ""}, {"/", "/"}};
    for (const auto& [given, stored] : directories) {
        name->SetDirectory(given);
        EXPECT_STREQ(name->GetDirectory(out).Text(), stored) << given;
    }
    // SetName keeps a dotted name as given, so with type 1 the extension is added again, giving
    // x.q9s.q9s.
    name->SetType(1);
    name->SetName("x.q9s");
    EXPECT_STREQ(name->GetName(out, 1).Text(), "x.q9s.q9s");

    EPtr<IFileName> a;
    EPtr<IFileName> b;
    // Equality ignores letter case in directory and name but compares types, so changing b's type
    // makes the two differ.
    a->SetFullPath("/A/x.q9s");
    b->SetFullPath("/a/X.q9s");
    EXPECT_EQ(a->Equals(*b.Get()), 1);
    b->SetType(7);
    EXPECT_EQ(a->Equals(*b.Get()), 0);
}

TEST(FileNames, CodesArePointerSized)
{
    EPtr<IFileName> name;
    // The codes start at 5 and 6 so the test can see that GetCodes answers 0 and leaves them
    // untouched when none are set.
    std::intptr_t code1 = 5;
    std::intptr_t code2 = 6;
    EXPECT_EQ(name->GetCodes(code1, code2), 0);
    EXPECT_EQ(code1, 5);
    int local = 0;
    // A real address shows that the first code holds a full pointer value.
    const auto address = reinterpret_cast<std::intptr_t>(&local);
    name->SetCodes(address, 12);
    EXPECT_EQ(name->GetCodes(code1, code2), 1);
    EXPECT_EQ(code1, address);
    EXPECT_EQ(code2, 12);
}

TEST(FileNames, RecordsReadBackWithEachTablesStoredTypes)
{
    struct Case {
        const char* table;
        const char* name;
        std::int32_t stored;
        int type;
    };
    // A stored type the table does not know reads back as 0: 12 on the host table, 16 and -1 on
    // the plug-in table. An extension in the name wins over the stored type, so b.mid with 3
    // stored gives 7. A known type is kept for a name without an extension.
    const Case cases[] = {
        {"host", "b.mid", 3, 7},
        {"host", "b", 3, 3},
        {"host", "b", 12, 0},
        {"host", "b", 9, 9},
        {"plug-in", "b", 12, 12},
        {"plug-in", "b", 15, 15},
        {"plug-in", "b", 16, 0},
        {"plug-in", "b.q9a", 3, 11},
        {"plug-in", "b", -1, 0},
    };
    for (const Case& c : cases) {
        ByteStream out;
        // A record holds the directory, then the name, then the type.
        out.WriteString("/a").WriteString(c.name).WriteLong(c.stored);
        ByteStream in(out.Bytes());
        EPtr<IFileName> name(NewName(TableNamed(c.table)));
        name->ReadFrom(in);
        TStr directory;
        EXPECT_STREQ(name->GetDirectory(directory).Text(), "/a");
        EXPECT_EQ(name->GetType(), c.type) << c.table << " " << c.name << " " << c.stored;
    }

    EPtr<IFileName> name;
    name->SetFullPath("/a/Take.q9s");
    ByteStream record;
    name->WriteTo(record);
    // Each string is a little-endian length followed by its bytes: 2 and "/a", then 8 and
    // "Take.q9s", with the extension kept, then type 1.
    EXPECT_EQ(record.Bytes(),
        (std::vector<unsigned char> {
            2, 0, 0, 0, '/', 'a', 8, 0, 0, 0, 'T', 'a', 'k', 'e', '.', 'q', '9', 's', 1, 0, 0, 0}));
}

TEST(FileNames, ThePluginTypesAnUntypedFileByItsTonewheelHeader)
{
    TempFolder folder;
    struct Case {
        const char* what;
        std::int32_t magic;
        std::int32_t kind;
        int type;
    };
    // Each header is the magic, two longs, a 32-byte set name and the kind. The kind picks the
    // type; any other kind or magic gives 0.
    const Case cases[] = {
        {"kind 0", 0x4F785139, 0, 12},
        {"kind 1", 0x4F785139, 1, 14},
        {"kind 2", 0x4F785139, 2, 13},
        {"kind 3", 0x4F785139, 3, 0},
        {"wrong magic", 0x39517834, 2, 0},
    };
    for (const Case& c : cases) {
        ByteStream header;
        char setName[32] = "set";
        header.WriteLong(c.magic).WriteLong(0).WriteLong(7);
        header.WriteBytes(setName, 32);
        header.WriteLong(c.kind);
        folder.Put("set", std::string(header.Bytes().begin(), header.Bytes().end()));
        EPtr<IFileName> name(NewName(PluginFileTypes()));
        name->SetFullPath((folder / "set").c_str());
        EXPECT_EQ(name->GetType(), c.type) << c.what;
    }
    // A file too short to hold a header is left untyped.
    folder.Put("short", "OxQ9");
    EPtr<IFileName> name(NewName(PluginFileTypes()));
    name->SetFullPath((folder / "short").c_str());
    EXPECT_EQ(name->GetType(), 0);
}

TEST(FileNames, ExistenceDeletionAndRenaming)
{
    TempFolder folder;
    folder.Put("a.mid", "x");
    for (const char* table : {"host", "plug-in"}) {
        EPtr<IFileName> name(NewName(TableNamed(table)));
        name->SetFullPath((folder / "a.mid").c_str());
        EXPECT_EQ(name->Exists(), 1) << table;
        EXPECT_EQ(name->DirectoryExists(), 1) << table;
        name->Delete();
        // Only the host table's Delete removes the file.
        EXPECT_EQ(std::filesystem::exists(folder / "a.mid"), std::string(table) == "host") << table;
    }
    EPtr<IFileName> missing;
    missing->SetFullPath((folder / "none/b.q9s").c_str());
    EXPECT_EQ(missing->Exists(), 0);
    EXPECT_EQ(missing->DirectoryExists(), 0);

    folder.Put("old.q9s", "take");
    EPtr<IFileName> from;
    EPtr<IFileName> to;
    from->SetFullPath((folder / "old.q9s").c_str());
    to->SetFullPath("/elsewhere/new.mid");
    // RenameTo keeps the source's folder and takes only the target's name and extension, so
    // old.q9s becomes new.mid in the temporary folder. A source that is missing gives 0.
    EXPECT_EQ(from->RenameTo(to.Get()), 1);
    EXPECT_EQ(folder.Get("new.mid"), "take");
    EXPECT_EQ(from->RenameTo(to.Get()), 1);
    missing->SetFullPath((folder / "gone.q9s").c_str());
    EXPECT_EQ(missing->RenameTo(to.Get()), 0);
}

TEST(FileNames, TheProgramFolderIsTheBinarysOwn)
{
    TStr directory;
    EPtr<IFileName> name;
    // The program directory is the running binary's folder as /proc/self/exe resolves it, and it
    // is also written into the given TStr.
    EXPECT_EQ(std::string(name->GetProgramDirectory(directory).Text()),
        std::filesystem::canonical("/proc/self/exe").parent_path().string());
    EXPECT_EQ(std::string(directory.Text()), ModuleFolder());
}

TEST(FileNames, ExecuteStartsTheProgramWithItsArguments)
{
    TempFolder folder;
    // The script writes its first two arguments, joined by a dash, beside itself. Execute drops
    // the extra spaces and does not wait, so the test polls up to 500 times at 10 ms.
    folder.Put("mark", "#!/bin/sh\necho \"$1-$2\" > \"$0.out\"\n");
    std::filesystem::permissions(folder / "mark", std::filesystem::perms::owner_all);
    EPtr<IFileName> program;
    program->SetFullPath((folder / "mark").c_str());
    program->Execute(" one  two ");
    for (int wait = 0; wait < 500 && folder.Get("mark.out").empty(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(folder.Get("mark.out"), "one-two\n");
}

}  // namespace
