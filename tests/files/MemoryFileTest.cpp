/*
 * Tests IMemoryFile, which writes into a buffer it grows and reads a buffer given by address and
 * size. Its name's two codes carry that address and the written size. The fixture keeps one file
 * and one empty name, and Codes reads the codes back from the file's own name. Handing the
 * writer's codes to a second file reads the same bytes in place.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "EPtr.h"
#include "IMemoryFile.h"
#include "StreamTag.h"

namespace {

class MemoryFiles : public ::testing::Test {
protected:
    ~MemoryFiles() noexcept override { }

    // The own name's codes: buffer address and written size.
    std::pair<std::intptr_t, std::intptr_t> Codes()
    {
        std::intptr_t address = 0;
        std::intptr_t size = 0;
        file_->GetName()->GetCodes(address, size);
        return {address, size};
    }

    EPtr<IMemoryFile> file_ {IMemoryFile::FromBase(IMemoryFile::New())};
    EPtr<IFileName> name_;
};

TEST_F(MemoryFiles, WritingGrowsAndThenReadsBackInPlace)
{
    ASSERT_TRUE(file_->OpenWrite(name_.Get()));
    WriteFileTag(*file_.Get());
    std::vector<std::int32_t> values(62500);
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<std::int32_t>(i * 7);
    }
    // 62500 longs take 250000 bytes; with the 5-byte file tag, the written size and position are
    // 250005.
    EXPECT_EQ(file_->WriteLongs(values.data(), static_cast<int>(values.size())), 250000);
    EXPECT_FALSE(file_->Failed());
    auto [address, size] = Codes();
    EXPECT_EQ(size, 250005);
    EXPECT_EQ(file_->Tell(), 250005);

    // The host hands the same bytes back: they are read where they are.
    EPtr<IFileName> chunk;
    chunk->SetCodes(address, size);
    EPtr<IMemoryFile> reader(IMemoryFile::FromBase(IMemoryFile::New()));
    ASSERT_TRUE(reader->OpenRead(chunk.Get()));
    std::intptr_t readAddress = 0;
    std::intptr_t readSize = 0;
    reader->GetName()->GetCodes(readAddress, readSize);
    EXPECT_EQ(readAddress, address);
    EXPECT_TRUE(TryReadFileTag(*reader.Get()));
    std::vector<std::int32_t> back(values.size() + 1);
    // Asking for one long more than was written returns only the count present and marks the
    // reader failed. A write on a reader fails too and leaves the position at the end.
    EXPECT_EQ(reader->ReadLongs(back.data(), static_cast<int>(back.size())), static_cast<int>(values.size()));
    back.pop_back();
    EXPECT_EQ(back, values);
    EXPECT_TRUE(reader->Failed());
    EXPECT_EQ(reader->WriteLong(1).Failed(), 1);
    EXPECT_EQ(reader->Tell(), 250005);
}

TEST_F(MemoryFiles, SeekingRules)
{
    ASSERT_TRUE(file_->OpenWrite(name_.Get()));
    // Seeking past the end while writing grows the written size to the seek position. A negative
    // seek fails, and one byte written after it makes the size 150001.
    EXPECT_TRUE(file_->Seek(150000));
    EXPECT_EQ(Codes().second, 150000);
    EXPECT_FALSE(file_->Seek(-1));
    file_->WriteInt8(9);
    EXPECT_EQ(Codes().second, 150001);

    unsigned char data[4] = {1, 2, 3, 4};
    EPtr<IFileName> borrowed;
    borrowed->SetCodes(reinterpret_cast<std::intptr_t>(data), 4);
    ASSERT_TRUE(file_->OpenRead(borrowed.Get()));
    // A borrowed four-byte buffer can be sought up to its end, 4, but not beyond, and its size
    // stays 4.
    EXPECT_TRUE(file_->Seek(3));
    EXPECT_TRUE(file_->Seek(4));
    EXPECT_FALSE(file_->Seek(5));
    EXPECT_EQ(Codes().second, 4);
}

TEST_F(MemoryFiles, OpeningAndClosing)
{
    EXPECT_FALSE(file_->IsOpen());
    EXPECT_FALSE(file_->OpenRead(name_.Get()));
    name_->SetCodes(1, -1);
    // A name without codes, or with a negative size, cannot be opened for reading, and read-write
    // is refused; writing needs no codes.
    EXPECT_FALSE(file_->OpenRead(name_.Get()));
    EXPECT_FALSE(file_->OpenReadWrite(name_.Get()));
    ASSERT_TRUE(file_->OpenWrite(name_.Get()));
    EXPECT_TRUE(file_->IsOpen());
    TStr path("x");
    // A memory file has no path, so GetPath empties the given string.
    EXPECT_TRUE(file_->GetPath(path).IsEmpty());
    file_->Close();
    EXPECT_FALSE(file_->IsOpen());
    // No code may point at the freed buffer.
    std::intptr_t address = 0;
    std::intptr_t size = 0;
    EXPECT_EQ(file_->GetName()->GetCodes(address, size), 0);
}

}  // namespace
