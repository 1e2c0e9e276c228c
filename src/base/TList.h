#pragma once

#include "IBase.h"

// Node of an intrusive doubly linked list. Destroying a node does not unlink
// it: whoever destroys a linked node removes it from its list first.
class TLink : public TBase {
public:
    virtual TLink* Next() const { return next_; }
    virtual TLink* Prev() const { return prev_; }
    virtual int HasPrev() const { return prev_ ? 1 : 0; }

private:
    friend class TList;
    TLink* next_ = nullptr;
    TLink* prev_ = nullptr;
};

// Intrusive doubly linked list of TLinks. It neither unlinks nor destroys its
// links when it dies; an owner of the links calls DeleteAll first. Links are
// walked only through their virtual Next and Prev.
class TList : public TBase {
public:
    // Moves all links of other in front of ours; other is left empty.
    // Answers 1 when other was empty (nothing moved), else 0.
    virtual int PrependList(TList& other);
    // Answers the new count.
    virtual int PushFront(TLink* link);
    // Moves all links of other behind ours; answers as PrependList.
    virtual int AppendList(TList& other);
    virtual int PushBack(TLink* link);
    // The link must belong to this list; a link that is in no list (already
    // removed) is left alone.
    virtual void Remove(TLink* link);
    // Moves cursor to the link's next (or prev), then removes the old link;
    // answers the removed link.
    virtual TLink* RemoveAndNext(TLink*& cursor);
    virtual TLink* RemoveAndPrev(TLink*& cursor);
    // Answer the removed link, or null when the list is empty.
    virtual TLink* PopFront();
    virtual TLink* PopBack();
    // Empties the list without destroying the links; answers 1.
    virtual int Clear();
    // Empties the list and destroys each link; answers 1.
    virtual int DeleteAll();
    virtual int IsEmpty() const { return count_ == 0 ? 1 : 0; }
    virtual int Count() const { return count_; }
    virtual TLink* First() const { return head_; }
    virtual TLink* Last() const { return tail_; }

private:
    // Moves other's links in front of or behind ours; answers as PrependList.
    int Join(TList& other, bool inFront);
    // Puts one link at the front or the back; answers the new count.
    int Push(TLink* link, bool inFront);

    TLink* head_ = nullptr;
    TLink* tail_ = nullptr;
    int count_ = 0;
};
