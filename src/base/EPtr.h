#pragma once

#include "DestructorBracket.h"
#include "IBase.h"

// What a default-constructed EPtr<I> owns: nothing, unless an interface
// specialises this to give its pointers an object at once.
template <class I> struct EPtrDefault {
    static I* Make() { return nullptr; }
};

// Owning pointer to an interface object: destroying it destroys the object
// (through the object's IBase part). Null owns nothing.
template <class I> class EPtr {
public:
    EPtr() : p_(EPtrDefault<I>::Make()) { }
    explicit EPtr(I* object) : p_(object) { }
    EPtr(const EPtr&) = delete;
    EPtr& operator=(const EPtr&) = delete;
    virtual ~EPtr() noexcept(false)
    {
        DestructorBracket([this] { Reset(nullptr); });
    }

    I* Get() const { return p_; }
    I* operator->() const { return p_; }
    // Destroys the object owned so far and takes object.
    void Reset(I* object)
    {
        I* old = p_;
        p_ = object;
        if (old)
            static_cast<IBase*>(old)->Destroy();
    }

private:
    I* p_;
};
