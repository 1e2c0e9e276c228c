/*
 * Tests an intrusive doubly linked list, in which TLink nodes carry their own neighbour pointers
 * and TList tracks head, tail and count. Links() walks the list in both directions and checks that
 * the two walks agree with Count, IsEmpty and the head having no predecessor. Clear only unlinks
 * nodes, while DeleteAll destroys them. EIterator<TStr> is tested as a wrapper that stores values
 * in a TList.
 */
#include "TList.h"
#include "EIterator.h"
#include "TStr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TCounted : public TLink {
public:
    explicit TCounted(int* alive) : alive_(alive) { ++*alive_; }
    // It counts live instances, so the test can tell Clear apart from DeleteAll.
    ~TCounted() noexcept(false) override { --*alive_; }

private:
    int* alive_;
};

// The links of list from head to tail, checked against the walk back from
// the tail and the count.
std::vector<TLink*> Links(const TList& list)
{
    std::vector<TLink*> forward, backward;
    for (TLink* l = list.First(); l; l = l->Next())
        forward.push_back(l);
    for (TLink* l = list.Last(); l; l = l->Prev())
        backward.insert(backward.begin(), l);
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(static_cast<int>(forward.size()), list.Count());
    EXPECT_EQ(list.IsEmpty(), forward.empty() ? 1 : 0);
    if (!forward.empty()) {
        EXPECT_EQ(forward.front()->HasPrev(), 0);
    }
    return forward;
}

TEST(TList, PushPopAndRemove)
{
    TLink a, b, c;
    TList list;
    EXPECT_EQ(list.PopFront(), nullptr);
    EXPECT_EQ(list.PopBack(), nullptr);
    EXPECT_EQ(list.Count(), 0);
    // PushBack and PushFront return the new count.
    EXPECT_EQ(list.PushBack(&b), 1);
    EXPECT_EQ(list.First(), &b);
    EXPECT_EQ(list.Last(), &b);
    EXPECT_EQ(list.PushFront(&a), 2);
    EXPECT_EQ(list.PushBack(&c), 3);
    EXPECT_EQ(Links(list), (std::vector<TLink*> {&a, &b, &c}));

    // Remove unlinks b and nulls its pointers. Removing it again, when it is no longer in the
    // list, leaves the list unchanged.
    list.Remove(&b);
    EXPECT_EQ(b.Next(), nullptr);
    EXPECT_EQ(b.Prev(), nullptr);
    list.Remove(&b);
    EXPECT_EQ(Links(list), (std::vector<TLink*> {&a, &c}));

    TLink* cursor = &c;
    // RemoveAndNext returns the removed link and moves the cursor to the next link, which is null
    // past the tail. RemoveAndPrev does the same toward the head.
    EXPECT_EQ(list.RemoveAndNext(cursor), &c);
    EXPECT_EQ(cursor, nullptr);
    cursor = &a;
    EXPECT_EQ(list.RemoveAndPrev(cursor), &a);
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(Links(list), std::vector<TLink*> {});

    list.PushBack(&a);
    list.PushBack(&b);
    EXPECT_EQ(list.PopBack(), &b);
    EXPECT_EQ(list.PopFront(), &a);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
}

TEST(TList, PrependAndAppendLists)
{
    struct Case {
        int mine;
        int other;
        bool append;
    };
    // These are every pairing of an empty or filled list with an empty or filled moving list, each
    // both prepended and appended.
    const Case cases[] = {{0, 0, false}, {2, 0, false}, {0, 2, false}, {2, 3, false}, {0, 0, true}, {2, 0, true},
        {0, 2, true}, {2, 3, true}};
    for (const auto& c : cases) {
        // The vectors are sized once and never grow, so the addresses of their links stay fixed
        // while they are linked.
        std::vector<TLink> mine(c.mine), other(c.other);
        TList list, moving;
        std::vector<TLink*> expected;
        for (auto& l : mine)
            list.PushBack(&l);
        for (auto& l : other)
            moving.PushBack(&l);
        for (auto& l : c.append ? mine : other)
            expected.push_back(&l);
        for (auto& l : c.append ? other : mine)
            expected.push_back(&l);
        const int result = c.append ? list.AppendList(moving) : list.PrependList(moving);
        // The result is 1 only when the moving list was empty. In every case the moving list ends
        // up empty.
        EXPECT_EQ(result, c.other == 0 ? 1 : 0);
        EXPECT_EQ(Links(list), expected) << c.mine << " " << c.other << " " << c.append;
        EXPECT_EQ(moving.First(), nullptr);
        EXPECT_EQ(moving.Last(), nullptr);
        EXPECT_EQ(moving.Count(), 0);
    }
}

TEST(TList, ClearKeepsLinksDeleteAllDestroysThem)
{
    int alive = 0;
    TList list, other;
    std::vector<TLink*> links;
    for (int i = 0; i < 3; ++i) {
        links.push_back(new TCounted(&alive));
        list.PushBack(links.back());
    }
    // Clear returns 1 and leaves all three links alive, so they can join the other list. DeleteAll
    // then destroys them through the virtual destructor that TCounted overrides.
    EXPECT_EQ(list.Clear(), 1);
    EXPECT_EQ(alive, 3);
    EXPECT_EQ(list.Count(), 0);
    for (TLink* link : links)
        other.PushBack(link);
    EXPECT_EQ(other.DeleteAll(), 1);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(other.Count(), 0);
}

TEST(EIterator, ValuesInOrder)
{
    using It = EIterator<TStr>;
    TList list;
    for (const char* text : {"zero", "one", "two", "three"})
        It::Add(list, text);
    EXPECT_EQ(It::Count(list), 4);

    It it;
    // The index is zero-based, so 2 selects "two".
    It::At(list, 2, it);
    EXPECT_STREQ(It::Get(it).Text(), "two");
    // Remove returns the removed value and leaves the iterator on the value that follows it.
    EXPECT_STREQ(It::Remove(list, it).Text(), "two");
    EXPECT_STREQ(It::Get(it).Text(), "three");
    EXPECT_STREQ(It::PopLast(list).Text(), "three");
    // An index past the end leaves the iterator at its end.
    It::At(list, 9, it);
    EXPECT_EQ(It::IsEnd(it), 1);

    std::vector<std::string> seen;
    for (It::First(list, it); !It::IsEnd(it); It::Next(it))
        seen.push_back(It::Get(it).Text());
    EXPECT_EQ(seen, (std::vector<std::string> {"zero", "one"}));
    EXPECT_EQ(It::DeleteAll(list), 1);
    EXPECT_EQ(It::IsEmpty(list), 1);
    // PopLast on an empty list answers an empty TStr.
    EXPECT_TRUE(It::PopLast(list).IsEmpty());
}

}  // namespace
