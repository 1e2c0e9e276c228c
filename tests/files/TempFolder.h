#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "EPtr.h"
#include "IFileName.h"
#include "TemporaryFolder.h"

// A fresh folder for one test, removed with everything in it afterwards,
// and the files the test puts in it.
class TempFolder {
public:
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    void Put(const std::string& name, const std::string& contents) const
    {
        std::filesystem::create_directories(std::filesystem::path(*this / name).parent_path());
        std::ofstream(*this / name, std::ios::binary) << contents;
    }
    std::string Get(const std::string& name) const
    {
        std::ifstream in(*this / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    TemporaryFolder folder_ {"q9-files"};
    std::string path_ = folder_.path().string();
};

// A new name on the default table for path.
inline IFileName* NameFor(EPtr<IFileName>& owner, const std::string& path)
{
    owner->SetFullPath(path.c_str());
    return owner.Get();
}
