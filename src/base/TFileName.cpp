/*
 * Implements the file name as a directory, a bare name and a numeric type, with the extension
 * derived from the type through the file-type table rather than stored. Parsing a full path lets
 * the table pick the type and strip the extension; GetName and GetFullPath rebuild the extension
 * from the type. A name goes to a stream as directory, name with extension and type, and comes
 * back through the same parsing.
 */
#include "TFileName.h"

#include "Factory.h"
#include "PathSyntax.h"
#include "TInOut.h"

namespace {

TStr Lowered(TStr text)
{
    text.ToLower();
    return text;
}

}  // namespace

TFileName::TFileName(const TFileTypeTable& table) : table_(&table) { }

TFileName::~TFileName() noexcept(false) = default;

void TFileName::CopyFrom(const IBase& other)
{
    if (const auto* name = dynamic_cast<const TFileName*>(&other)) {
        table_ = name->table_;
        directory_ = name->directory_;
        name_ = name->name_;
        type_ = name->type_;
        spelling_ = name->spelling_;
    }
}

int TFileName::IsEqual(const IBase& other) const
{
    const auto* name = dynamic_cast<const TFileName*>(&other);
    // Only directory and name are compared without regard to case; spelling_ and the codes play no
    // part.
    return name && Lowered(directory_) == Lowered(name->directory_) && Lowered(name_) == Lowered(name->name_) &&
            type_ == name->type_
        ? 1
        : 0;
}

TStr& TFileName::GetDirectory(TStr& out) const
{
    out = directory_;
    return out;
}

void TFileName::SetDirectory(TStr text)
{
    directory_ = WithoutTrailingSeparator(text);
}

TStr& TFileName::GetProgramDirectory(TStr& out) const
{
    return ProgramPath()->GetDirectory(out);
}

TStr& TFileName::GetName(TStr& out, int withExtension) const
{
    TStr extension = table_->Extension(type_);
    // The parsed spelling is used only while, lowered, it still equals the table's extension for
    // type_: if the table answers "tws" and "song.TWS" was parsed, the name comes out as
    // "song.TWS"; after SetType to another type the table's extension is used.
    if (Lowered(spelling_) == extension) {
        extension = spelling_;
    }
    // No dot is added to an empty name or for a type whose extension is empty.
    out = withExtension && !name_.IsEmpty() && !extension.IsEmpty() ? name_ + "." + extension : name_;
    return out;
}

void TFileName::SetName(TStr text)
{
    name_ = text;
}

int TFileName::GetType()
{
    // Only an untyped name of an existing file asks the table's typeFromContents; a nonzero answer
    // is kept in type_, while a 0 answer means the question is asked again on the next call.
    if (type_ == 0 && table_->typeFromContents && Exists()) {
        TStr path;
        type_ = table_->typeFromContents(GetFullPath(path));
    }
    return type_;
}

int TFileName::SetType(int type)
{
    type_ = type;
    return type_;
}

TStr& TFileName::GetFullPath(TStr& out) const
{
    TStr name;
    out = JoinPath(directory_, GetName(name, 1));
    return out;
}

void TFileName::ParseName(const TStr& text, TStr& name)
{
    type_ = table_->Parse(text, name);
    // spelling_ is the text after the parsed name and its dot, so "song.TWS" parsed to "song"
    // gives "TWS"; an untyped result clears it.
    spelling_ = type_ != 0 ? text.Substring(name.Length() + 1, TStr::kRest) : TStr();
}

void TFileName::SetFullPath(TStr text)
{
    TStr base;
    ParseName(text, base);
    directory_ = TStr();
    name_ = TStr();
    // Three cases: no separator gives a bare name; an untyped path not ending in a separator, such
    // as "/a/b", is taken whole as a directory; otherwise it splits at the last separator, "/a/"
    // giving directory "/a" and an empty name, and a separator at index 0 keeping "/" as the
    // directory.
    int separator = LastSeparator(base);
    if (separator < 0) {
        name_ = base;
    } else if (type_ == 0 && separator != base.Length() - 1) {
        directory_ = base;
    } else {
        directory_ = separator == 0 ? TStr("/") : base.Substring(0, separator);
        name_ = base.Substring(separator + 1, TStr::kRest);
    }
}

void TFileName::SetDirectoryFrom(IFileName* other)
{
    TStr directory;
    // The directory is copied as other answers it, without SetDirectory's trailing-separator
    // trimming.
    directory_ = other->GetDirectory(directory);
}

void TFileName::SetCodes(std::intptr_t code1, std::intptr_t code2)
{
    code1_ = code1;
    code2_ = code2;
}

int TFileName::GetCodes(std::intptr_t& code1, std::intptr_t& code2) const
{
    // A zero first code means no codes were set; the out parameters are then left untouched.
    if (code1_ == 0) {
        return 0;
    }
    code1 = code1_;
    code2 = code2_;
    return 1;
}

TInOut& TFileName::ReadFrom(TInOut& in)
{
    TStr directory;
    TStr nameText;
    std::int32_t stored = 0;
    in.ReadString(directory);
    SetDirectory(directory);
    in.ReadString(nameText);
    // ParseName writes straight into name_, and a type found from the extension takes precedence
    // over the stored one.
    ParseName(nameText, name_);
    in.ReadInt32(stored);
    // The stored type is used only when the extension gave none and it lies in
    // 1..highestStoredType; any other stored value leaves the name untyped.
    if (type_ == 0 && stored >= 1 && stored <= table_->highestStoredType) {
        type_ = stored;
    }
    return in;
}

TInOut& TFileName::WriteTo(TInOut& out)
{
    TStr name;
    out.WriteString(directory_);
    out.WriteString(GetName(name, 1));
    out.WriteInt(type_);
    return out;
}

IBase* IFileName::New()
{
    return New(DefaultFileTypes());
}

IBase* IFileName::New(const TFileTypeTable& table)
{
    return NewObject<TFileName>(table);
}

IFileName* IFileName::FromBase(IBase* base)
{
    return FromBaseCast<IFileName>(base);
}

IFileName* EPtrDefault<IFileName>::Make()
{
    return IFileName::FromBase(IFileName::New());
}
