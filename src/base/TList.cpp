/*
 * Keeps an intrusive doubly linked list by relinking TLink pointers directly. Every insertion goes
 * through Join, which splices another list in front of or behind this one, and Push wraps a single
 * link as a one-element list so that it can reuse Join. Removal fixes the neighbours, the head and
 * the tail separately.
 */
#include "TList.h"

int TList::Join(TList& other, bool inFront)
{
    if (other.IsEmpty())
        return 1;
    // Choosing left and right by direction lets one splice serve both ends: the head comes from
    // the left list and the tail from the right list, each falling back to the other when its side
    // is empty.
    TList& left = inFront ? other : *this;
    TList& right = inFront ? *this : other;
    if (left.tail_ && right.head_) {
        left.tail_->next_ = right.head_;
        right.head_->prev_ = left.tail_;
    }
    TLink* head = left.head_ ? left.head_ : right.head_;
    TLink* tail = right.tail_ ? right.tail_ : left.tail_;
    head_ = head;
    tail_ = tail;
    count_ += other.count_;
    other.head_ = other.tail_ = nullptr;
    other.count_ = 0;
    return 0;
}

int TList::PrependList(TList& other)
{
    return Join(other, true);
}

int TList::AppendList(TList& other)
{
    return Join(other, false);
}

int TList::Push(TLink* link, bool inFront)
{
    TList single;
    // The link's old pointers are cleared first, so stale neighbours are not carried into this
    // list.
    link->next_ = link->prev_ = nullptr;
    single.head_ = single.tail_ = link;
    single.count_ = 1;
    Join(single, inFront);
    return count_;
}

int TList::PushFront(TLink* link)
{
    return Push(link, true);
}

int TList::PushBack(TLink* link)
{
    return Push(link, false);
}

void TList::Remove(TLink* link)
{
    TLink* next = link->Next();
    TLink* prev = link->Prev();
    // A link that is neither our head nor has a predecessor is in no list
    // (removed twice, say): touching the counts would corrupt ours.
    if (link != head_ && !prev)
        return;
    if (link == head_) {
        head_ = next;
        if (next)
            next->prev_ = nullptr;
    } else if (prev) {
        prev->next_ = next;
    }
    if (link == tail_) {
        tail_ = prev;
        if (prev)
            prev->next_ = nullptr;
    } else if (next) {
        next->prev_ = prev;
    }
    link->next_ = link->prev_ = nullptr;
    --count_;
}

TLink* TList::RemoveAndNext(TLink*& cursor)
{
    TLink* link = cursor;
    cursor = link->Next();
    Remove(link);
    return link;
}

TLink* TList::RemoveAndPrev(TLink*& cursor)
{
    TLink* link = cursor;
    cursor = link->Prev();
    Remove(link);
    return link;
}

TLink* TList::PopFront()
{
    TLink* link = head_;
    if (link)
        Remove(link);
    return link;
}

TLink* TList::PopBack()
{
    TLink* link = tail_;
    if (link)
        Remove(link);
    return link;
}

int TList::Clear()
{
    while (PopFront()) { }
    return 1;
}

int TList::DeleteAll()
{
    // Each link is unlinked by PopFront before Destroy, as TLink requires.
    while (TLink* link = PopFront())
        link->Destroy();
    return 1;
}
