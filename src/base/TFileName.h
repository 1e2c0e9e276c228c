#pragma once

#include "FileTypeTable.h"
#include "IBase.h"
#include "IFileName.h"

class TFileName : public TBase, public IFileName {
public:
    explicit TFileName(const TFileTypeTable& table);
    ~TFileName() noexcept(false) override;

    // Copies directory, name, type and table, not the codes.
    void CopyFrom(const IBase& other) override;
    // Directories and names equal without regard to case, and types equal.
    int IsEqual(const IBase& other) const override;

    TStr& GetDirectory(TStr& out) const override;
    void SetDirectory(TStr text) override;
    TStr& GetProgramDirectory(TStr& out) const override;
    TStr& GetName(TStr& out, int withExtension) const override;
    void SetName(TStr text) override;
    int GetType() override;
    int SetType(int type) override;
    TStr& GetFullPath(TStr& out) const override;
    void SetFullPath(TStr text) override;
    void SetDirectoryFrom(IFileName* other) override;
    void SetCodes(std::intptr_t code1, std::intptr_t code2) override;
    int GetCodes(std::intptr_t& code1, std::intptr_t& code2) const override;
    int OpenDialog(TStr title, IFileName* start, int type, void* owner) override;
    int SaveDialog(TStr title, IFileName* start, int type, void* owner) override;
    int Exists() const override;
    int DirectoryExists() const override;
    void Delete() override;
    int RenameTo(IFileName* other) override;
    void Execute(TStr arguments) override;
    TInOut& ReadFrom(TInOut& in) override;
    TInOut& WriteTo(TInOut& out) override;

    const TFileTypeTable& Table() const { return *table_; }

private:
    // Takes the type and the name from text, keeping the extension's spelling.
    void ParseName(const TStr& text, TStr& name);

    const TFileTypeTable* table_;
    TStr directory_;
    TStr name_;
    int type_ = 0;
    // The extension as a parsed name spelled it ("TWS"), so that the file
    // found is the one opened; used while it still names type_.
    TStr spelling_;
    std::intptr_t code1_ = 0;
    std::intptr_t code2_ = 0;
};
