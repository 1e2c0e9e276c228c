#pragma once

// Root of the object model. Every interface and every implementation class
// derives from IBase virtually, so an object holds one IBase part however
// many interfaces it implements. An object has exactly one owner and dies
// only through Destroy.
//
// Destructors may raise (through DestructorBracket), so the destructor is
// declared noexcept(false) and every derived destructor inherits that.
class IBase {
public:
    // Self-delete: runs the deleting destructor of the whole object.
    virtual void Destroy();
    virtual int IsValid() const = 0;
    virtual ~IBase() noexcept(false) = default;
    virtual void CopyFrom(const IBase& other) = 0;
    virtual int IsEqual(const IBase& other) const = 0;

    // CopyFrom(other) unless other is this very object; answers this object.
    IBase& Assign(const IBase& other);
    // 1 when other is this very object, otherwise IsEqual(other).
    int Equals(const IBase& other) const;
};

// The default implementation: valid, copies nothing, equal to nothing else.
class TBase : public virtual IBase {
public:
    int IsValid() const override { return 1; }
    void CopyFrom(const IBase&) override { }
    int IsEqual(const IBase&) const override { return 0; }
    ~TBase() noexcept(false) override;
};
