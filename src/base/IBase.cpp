/*
 * Carries out IBase's self-delete, self-guarded copy and comparison.
 */
#include "IBase.h"

#include "DestructorBracket.h"

void IBase::Destroy()
{
    delete this;
}

IBase& IBase::Assign(const IBase& other)
{
    if (&other != this)
        CopyFrom(other);
    return *this;
}

int IBase::Equals(const IBase& other) const
{
    return &other == this ? 1 : IsEqual(other);
}

TBase::~TBase() noexcept(false)
{
    // Runs an empty body, so only DestructionDepth changes, and only while it runs.
    DestructorBracket([] {});
}
