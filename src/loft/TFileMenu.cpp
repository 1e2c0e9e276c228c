/*
 * Keeps up to eight recent files, most recent first, in the registry values File1 onwards, and
 * mirrors them as menu items inserted before the Exit command. The constructor loads the list and
 * the destructor stores it. Add and Remove first delete the menu items, then change the list, then
 * Rebuild inserts the items again.
 */
#include "TFileMenu.h"

#include "IMenu.h"
#include "resources/CommandIds.h"
#include "src/base/DestructorBracket.h"
#include "src/base/OutOfMemory.h"
#include "src/base/Registry.h"

#include <new>

namespace {

TStr ValueName(int n)
{
    return TStr::Format("File%d", n);
}

}  // namespace

IFileMenu* TFileMenu::Create()
{
    auto* menu = new (std::nothrow) TFileMenu;
    if (!menu) {
        ReportOutOfMemory();
    }
    return menu;
}

TFileMenu::TFileMenu()
{
    // Loading stops at the first missing or empty value, so a gap ends the list.
    for (int n = 1; n <= kMax; ++n) {
        TStr path = ReadRegistryString(ValueName(n), "");
        if (path.IsEmpty()) {
            break;
        }
        entries_[count_++]->SetFullPath(path);
    }
}

TFileMenu::~TFileMenu() noexcept(false)
{
    DestructorBracket([this] {
        const RegistryBatch list;
        // Every possible value is deleted before the current ones are written, so a list that
        // shrank leaves no old File values behind.
        for (int n = 1; n <= kMax; ++n) {
            DeleteRegistryValue(ValueName(n));
        }
        for (int i = 0; i < count_; ++i) {
            TStr path;
            WriteRegistryString(ValueName(i + 1), entries_[i]->GetFullPath(path));
        }
    });
}

void TFileMenu::Attach(IMenu* menu)
{
    if (!menu) {
        return;
    }
    menu_ = menu;
    Rebuild();
}

TStr TFileMenu::Shorten(TStr path)
{
    const std::string text = path.Text();
    std::size_t first = text.find('/');
    std::size_t last = text.rfind('/');
    std::string shown = text;
    if (first != last) {
        // For home/user/x.txt, first is 4 and last is 9, so the result is hom, then ..., then
        // x.txt: hom...x.txt.
        shown = text.substr(0, first > 0 ? first - 1 : 0) + "..." + text.substr(last + 1);
    }
    std::string escaped;
    for (char c : shown) {
        escaped += c;
        // Each & is doubled, so a&b becomes a&&b.
        if (c == '&') {
            escaped += '&';
        }
    }
    return TStr(escaped.c_str());
}

void TFileMenu::Rebuild()
{
    if (!menu_) {
        return;
    }
    for (int i = 0; i < count_; ++i) {
        TStr path;
        menu_->InsertText(
            CommandId::kExit, CommandId::kFirstRecentFile + i, Shorten(entries_[i]->GetFullPath(path)), 1);
    }
    // The separator exists only while there is an entry. Inserted before Exit after the files, it
    // sits between them and Exit.
    if (count_ != 0) {
        menu_->InsertSeparator(CommandId::kExit, CommandId::kRecentSeparator, 1);
    }
}

void TFileMenu::DeleteItems()
{
    if (!menu_) {
        return;
    }
    menu_->Delete(CommandId::kRecentSeparator, 1);
    for (int k = 0; k < kMax; ++k) {
        menu_->Delete(CommandId::kFirstRecentFile + k, 1);
    }
}

void TFileMenu::Add(IFileName* file)
{
    DeleteItems();
    int found = 0;
    while (found < count_ && !entries_[found]->Equals(*file)) {
        ++found;
    }
    // The entries keep their own names and take over the values.
    EPtr<IFileName> top;
    top->Assign(found < count_ ? *entries_[found].Get() : *file);
    // A file not yet listed takes a new slot, or the last one when all eight are used, so the
    // oldest entry drops out. With A, B, C listed, adding C gives C, A, B, and adding D gives D,
    // A, B, C.
    if (found == count_) {
        if (count_ < kMax) {
            ++count_;
        }
        found = count_ - 1;
    }
    for (int i = found; i > 0; --i) {
        entries_[i]->Assign(*entries_[i - 1].Get());
    }
    entries_[0]->Assign(*top.Get());
    Rebuild();
}

void TFileMenu::Remove(IFileName* file)
{
    DeleteItems();
    for (int i = 0; i < count_; ++i) {
        if (entries_[i]->Equals(*file)) {
            // Later entries move up one place. A file not in the list leaves the list unchanged,
            // but the menu is still rebuilt.
            for (int k = i; k + 1 < count_; ++k) {
                entries_[k]->Assign(*entries_[k + 1].Get());
            }
            --count_;
            break;
        }
    }
    Rebuild();
}

IFileName* TFileMenu::Get(int index)
{
    return index >= 0 && index < count_ ? entries_[index].Get() : nullptr;
}
