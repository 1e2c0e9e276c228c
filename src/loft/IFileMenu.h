#pragma once

class IFileName;
class IMenu;

// The most-recently-used files, kept in the settings as "File1" to "File8"
// and shown in the File menu before Exit (items from
// CommandId::kFirstRecentFile, then the separator
// CommandId::kRecentSeparator). Read at creation, written back at
// destruction.
class IFileMenu {
public:
    virtual void Attach(IMenu* menu) = 0;
    // To the top: a file already listed moves there, a new one pushes the
    // oldest out when eight are listed.
    virtual void Add(IFileName* file) = 0;
    virtual void Remove(IFileName* file) = 0;
    // The entry at index (0 the most recent), or null past the last.
    virtual IFileName* Get(int index) = 0;
    virtual void Destroy() = 0;
    virtual ~IFileMenu() noexcept(false) = default;
};
