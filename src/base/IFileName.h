#pragma once

#include <cstdint>

#include "EPtr.h"
#include "IBase.h"
#include "TStr.h"

class TInOut;
struct TFileTypeTable;

// A file described as a folder, a name without extension and a file type of
// the deliverable's file-type table; the extension is never stored but always
// derived from the type. Paths use '/' as the separator.
class IFileName : public virtual IBase {
public:
    virtual TStr& GetDirectory(TStr& out) const = 0;
    // Stores text without one trailing separator (the root folder stays "/").
    virtual void SetDirectory(TStr text) = 0;
    // The folder of the running program, ignoring this name.
    virtual TStr& GetProgramDirectory(TStr& out) const = 0;
    // With withExtension set and a non-empty name whose type has an
    // extension: name + "." + extension.
    virtual TStr& GetName(TStr& out, int withExtension) const = 0;
    // Stores text unchanged; the type stays.
    virtual void SetName(TStr text) = 0;
    // The stored type; an untyped name may be typed from its file's contents
    // when the table can do that (the answer is then stored).
    virtual int GetType() = 0;
    virtual int SetType(int type) = 0;
    // directory + "/" + name with extension (no separator when either is
    // empty).
    virtual TStr& GetFullPath(TStr& out) const = 0;
    // Splits a path into directory, name and type. A last part without a
    // known extension names a folder: the whole path becomes the directory.
    virtual void SetFullPath(TStr text) = 0;
    virtual void SetDirectoryFrom(IFileName* other) = 0;
    // Two free codes; the plug-in's memory files keep a buffer address in
    // them, so they are pointer-sized.
    virtual void SetCodes(std::intptr_t code1, std::intptr_t code2) = 0;
    // 0 when code 1 is 0 (outputs untouched), else both codes and 1.
    virtual int GetCodes(std::intptr_t& code1, std::intptr_t& code2) const = 0;
    // The file dialogs with the filter of type; 1 when a file was chosen,
    // which then becomes this name (and start's folder, when start is given).
    // owner is the window the dialog belongs to, null for none.
    virtual int OpenDialog(TStr title, IFileName* start, int type, void* owner = nullptr) = 0;
    virtual int SaveDialog(TStr title, IFileName* start, int type, void* owner = nullptr) = 0;
    virtual int Exists() const = 0;
    virtual int DirectoryExists() const = 0;
    // Removes the file where the table allows it (the plug-in's); otherwise
    // does nothing.
    virtual void Delete() = 0;
    // Renames the file to other's name and type in this folder; 0 when this
    // file does not exist.
    virtual int RenameTo(IFileName* other) = 0;
    // Starts the file as a program with the blank-separated arguments (never
    // through a shell); the outcome is not looked at.
    virtual void Execute(TStr arguments) = 0;
    // The file-name record: directory, name with extension (strings), type.
    virtual TInOut& ReadFrom(TInOut& in) = 0;
    virtual TInOut& WriteTo(TInOut& out) = 0;

    // A new empty name on the default file-type table, or on table.
    static IBase* New();
    static IBase* New(const TFileTypeTable& table);
    static IFileName* FromBase(IBase* base);
    // The folder of the running program (the binary that holds this code:
    // the host's executable, or the plug-in library itself), made on first use.
    static IFileName* ProgramPath();
};

// An owning file-name pointer owns a new empty name from the start.
template <> struct EPtrDefault<IFileName> {
    static IFileName* Make();
};
