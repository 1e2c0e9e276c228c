#pragma once

#include "OutOfMemory.h"
#include "TList.h"

#include <new>

// A list of values: a TList of EIterator<T>::ELink, and a cursor over it.
// The operations are static functions that take the list and a cursor:
//   EIterator<TStr> it;
//   for (EIterator<TStr>::First(list, it); !EIterator<TStr>::IsEnd(it); EIterator<TStr>::Next(it)) ...
template <class T> class EIterator {
public:
    class ELink : public TLink {
    public:
        explicit ELink(const T& v) : value(v) { }
        T value;
    };

    EIterator() = default;
    EIterator(const EIterator&) = default;
    EIterator& operator=(const EIterator&) = default;
    virtual ~EIterator() = default;

    static void First(const TList& list, EIterator& it) { it.current_ = static_cast<ELink*>(list.First()); }
    static void Next(EIterator& it) { it.current_ = static_cast<ELink*>(it.current_->Next()); }
    static int IsEnd(const EIterator& it) { return it.current_ ? 0 : 1; }
    static T Get(const EIterator& it) { return it.current_->value; }
    // Stands on the link with index n (0-based); past the end when n is not
    // smaller than the count.
    static void At(const TList& list, int n, EIterator& it)
    {
        for (First(list, it); n > 0 && !IsEnd(it); --n)
            Next(it);
    }
    // Appends value; after the out-of-memory report nothing is added.
    static void Add(TList& list, const T& value)
    {
        ELink* link = new (std::nothrow) ELink(value);
        if (!link) {
            ReportOutOfMemory();
            return;
        }
        list.PushBack(link);
    }
    // Takes out the current link and answers its value; the cursor moves on
    // to the next link.
    static T Remove(TList& list, EIterator& it)
    {
        TLink* cursor = it.current_;
        ELink* link = static_cast<ELink*>(list.RemoveAndNext(cursor));
        it.current_ = static_cast<ELink*>(cursor);
        return Take(link);
    }
    // Takes out the last link and answers its value; T() when the list is empty.
    static T PopLast(TList& list) { return Take(static_cast<ELink*>(list.PopBack())); }
    static int Count(const TList& list) { return list.Count(); }
    static int IsEmpty(const TList& list) { return list.IsEmpty(); }
    static int DeleteAll(TList& list) { return list.DeleteAll(); }

private:
    static T Take(ELink* link)
    {
        if (!link)
            return T();
        T value = link->value;
        link->Destroy();
        return value;
    }

    ELink* current_ = nullptr;
};
