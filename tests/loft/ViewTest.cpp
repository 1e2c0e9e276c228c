/*
 * Checks the TTView tree: command lookup and queries, pre-order walks, subtree destruction, child
 * order, hit testing, bounds, paint order and the per-view timer. NamedView logs its command runs
 * and its destructor by name into a shared log, and its TimerTick counts ticks and answers 0 once
 * stopAfter is reached. Tree builds root with children a and b and grandchild a1; Owner runs one
 * command from the root and returns the name of whoever logged last. Views are made with new and
 * ended with Destroy, which also ends their subtree.
 */
#include "LoftRig.h"
#include "TTView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A view that records which of its commands ran, by name.
class NamedView : public TTView {
public:
    NamedView(std::string name, TTView* parent, std::vector<std::string>& log, int atFront = 0)
        : TTView(parent, atFront), name_(std::move(name)), log_(log)
    {
    }
    ~NamedView() noexcept(false) override { log_.push_back("~" + name_); }

    void Run() { log_.push_back(name_); }
    void RunOther() { log_.push_back(name_ + "-other"); }
    int Yes() { return 1; }
    int No() { return 0; }
    // With stopAfter 2 the first tick answers 1 and the second answers 0.
    int TimerTick() override { return ++ticks < stopAfter; }

    int ticks = 0;
    int stopAfter = 1000;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

struct Tree {
    std::vector<std::string> log;
    // Members initialize in declaration order, so each parent exists before its children.
    NamedView* root = new NamedView("root", nullptr, log);
    NamedView* a = new NamedView("a", root, log);
    NamedView* b = new NamedView("b", root, log);
    NamedView* a1 = new NamedView("a1", a, log);
    ~Tree()
    {
        // Null when a test has already destroyed the root itself.
        if (root) {
            root->Destroy();
        }
    }
    std::string Owner(int id)
    {
        log.clear();
        root->DoCommand(id);
        return log.empty() ? "" : log.back();
    }
};

TEST(ViewCommands, SearchOrderOwnBindingsThenChildrenFromTheLast)
{
    struct Case {
        const char* what;
        int id;
        const char* owner;
    };
    Tree tree;
    tree.a1->AddCmd(1, &NamedView::Run);
    tree.root->AddCmd(1, &NamedView::Run);  // parent against child, child first
    tree.a->AddCmd(2, &NamedView::Run);
    tree.b->AddCmd(2, &NamedView::Run);  // siblings: the later one wins
    tree.b->AddCmd(3, &NamedView::Run);
    tree.b->AddCmd(3, &NamedView::RunOther);  // duplicate id: the newer one
    tree.a1->AddCmd(4, &NamedView::Run);  // found depth first in a's subtree
    // A view's own bindings are searched first, then its children from last to first, each subtree
    // depth first; within one view the newest binding of an id wins.
    const Case cases[] = {
        {"parent beats child", 1, "root"},
        {"later sibling wins", 2, "b"},
        {"newest binding of an id", 3, "b-other"},
        {"grandchild", 4, "a1"},
        {"unknown id", 99, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tree.Owner(c.id), c.owner) << c.what;
    }
}

TEST(ViewCommands, QueriesAnswerFoundAndTheBindingsAnswer)
{
    Tree tree;
    tree.a->AddCmd(1, &NamedView::Run);
    tree.a->AddCmd(2, &NamedView::Run, &NamedView::No, &NamedView::Yes);
    struct Case {
        int id, found, enabled, checked;
    };
    // A found id answers 1; without query functions enabled is 1 and checked 0. An unknown id
    // answers 0 and sets both outputs to 0 from their -1.
    const Case cases[] = {{1, 1, 1, 0}, {2, 1, 0, 1}, {3, 0, 0, 0}};
    for (const Case& c : cases) {
        int enabled = -1;
        int checked = -1;
        EXPECT_EQ(tree.root->IsCommandEnabled(c.id, &enabled), c.found) << c.id;
        EXPECT_EQ(tree.root->IsCommandChecked(c.id, &checked), c.found) << c.id;
        EXPECT_EQ(enabled, c.enabled) << c.id;
        EXPECT_EQ(checked, c.checked) << c.id;
    }
    TTView* owner = nullptr;
    TTView::TCmd* command = nullptr;
    tree.root->FindCommand(3, &owner, &command);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(command, nullptr);
}

TEST(ViewTree, ForEachViewIsPreOrderAndStopsAtTheFirstZero)
{
    Tree tree;
    std::vector<TTView*> seen;
    // The comma expression pushes the view, then answers 1 to go on.
    EXPECT_EQ(tree.root->ForEachView([&](TTView* v) { return seen.push_back(v), 1; }), 1);
    EXPECT_EQ(seen, (std::vector<TTView*> {tree.root, tree.a, tree.a1, tree.b}));
    seen.clear();
    // The walk stops at a1, so b is never visited and the walk answers 0.
    EXPECT_EQ(tree.root->ForEachView([&](TTView* v) { return seen.push_back(v), v != tree.a1; }), 0);
    EXPECT_EQ(seen, (std::vector<TTView*> {tree.root, tree.a, tree.a1}));
}

TEST(ViewTree, DestroyingAViewDestroysItsSubtreeAndLeavesItsParent)
{
    Tree tree;
    tree.a->Destroy();
    // A view's own destructor logs before its children's.
    EXPECT_EQ(tree.log, (std::vector<std::string> {"~a", "~a1"}));
    EXPECT_EQ(tree.root->Children().Count(), 1);
    EXPECT_EQ(tree.root->FirstChild(), tree.b);
    tree.log.clear();
    tree.root->Destroy();
    // Cleared so ~Tree does not destroy the root a second time.
    tree.root = nullptr;
    EXPECT_EQ(tree.log, (std::vector<std::string> {"~root", "~b"}));
}

TEST(ViewTree, AttachingAtTheFrontMakesTheTopMostChild)
{
    Tree tree;
    // The last argument 1 attaches it as the first child.
    auto* front = new NamedView("front", tree.root, tree.log, 1);
    EXPECT_EQ(tree.root->FirstChild(), front);
    EXPECT_EQ(front->Parent(), tree.root);
    // It already has a parent, so this call changes nothing.
    front->AttachToParent(tree.a, 0);  // already attached: stays
    EXPECT_EQ(front->Parent(), tree.root);
}

TEST(ViewTree, RaiseMarkedPutsTheMarkedChildrenFirstInTheirOrder)
{
    std::vector<std::string> log;
    auto* root = new NamedView("root", nullptr, log);
    std::vector<TTView*> kids;
    for (const char* name : {"A", "B", "C", "D"}) {
        kids.push_back(new NamedView(name, root, log));
    }
    kids[1]->MarkToRaise();
    kids[3]->MarkToRaise();
    root->RaiseMarked();
    std::vector<TTView*> order;
    for (auto* link = root->Children().First(); link; link = link->Next()) {
        order.push_back(static_cast<TTView*>(link));
    }
    // B and D move ahead of A and C, keeping their relative order.
    EXPECT_EQ(order, (std::vector<TTView*> {kids[1], kids[3], kids[0], kids[2]}));
    root->RaiseMarked();  // marks were cleared: nothing moves
    EXPECT_EQ(root->FirstChild(), kids[1]);
    root->Destroy();
}

TEST(ViewTree, HitTestAndBounds)
{
    std::vector<std::string> log;
    auto* root = new NamedView("root", nullptr, log);
    auto* child = new NamedView("child", root, log);
    child->SetRect(TRect(10, 10, 30, 20));
    // An empty root covers everything no child takes; the point is left in
    // the hit view's own coordinates.
    TPoint inChild(15, 12);
    EXPECT_EQ(root->HitTest(&inChild), child);
    // The point is converted from root to child coordinates: (15, 12) minus the child's corner
    // (10, 10) gives (5, 2).
    EXPECT_EQ(inChild, TPoint(5, 2));
    TPoint outside(50, 50);
    EXPECT_EQ(root->HitTest(&outside), root);
    EXPECT_EQ(outside, TPoint(50, 50));
    TPoint missed(50, 50);
    // Asked directly, a view returns null for a point outside itself and leaves the point
    // unchanged.
    EXPECT_EQ(child->HitTest(&missed), nullptr);
    EXPECT_EQ(missed, TPoint(50, 50));

    // The root's bounds are its only child's rect.
    EXPECT_EQ(root->GetBounds(), TRect(10, 10, 30, 20));
    auto* lone = new NamedView("lone", nullptr, log);
    // A view with no children and no rect has a zero rect.
    EXPECT_EQ(lone->GetBounds(), TRect(0, 0, 0, 0));
    EXPECT_EQ(lone->GetDefaultRect(), UndefinedRect);
    lone->Destroy();
    root->Destroy();
}

// The painter records where each child was drawn.
class Painter : public IPainter {
public:
    TPoint GetOrigin() override { return origin; }
    void SetOrigin(TPoint o) override
    {
        origin = o;
        moves.push_back(o);
    }
    TPoint origin;
    std::vector<TPoint> moves;
};

TEST(ViewTree, PaintDrawsTheFirstChildLastAndSkipsWhatTheClipMisses)
{
    std::vector<std::string> log;
    auto* root = new NamedView("root", nullptr, log);
    auto* top = new NamedView("top", root, log);
    auto* below = new NamedView("below", root, log);
    auto* away = new NamedView("away", root, log, 0);
    top->SetRect(TRect(0, 0, 10, 10));
    below->SetRect(TRect(5, 5, 20, 20));
    away->SetRect(TRect(500, 500, 510, 510));
    Painter painter;
    root->Paint(painter, TRect(0, 0, 100, 100));
    // below is drawn at (5, 5) before top at (0, 0), so the first child ends on top; away lies
    // outside the clip and its (500, 500) never appears.
    EXPECT_EQ(painter.moves, (std::vector<TPoint> {{5, 5}, {0, 0}, {0, 0}, {0, 0}}));
    root->Destroy();
}

TEST(ViewTimer, StartTwiceIsOneTimerAndDestructionStopsIt)
{
    TestApp app;
    std::vector<std::string> log;
    auto* view = new NamedView("v", nullptr, log);
    // The second start is ignored while the first timer runs.
    view->StartTimer(5);
    view->StartTimer(5);
    EXPECT_EQ(app.Timers()->Count(), 1);
    // 50 ms is one tick, and the 5 ms period needs just one, so the view ticks once.
    app.clock.Message(50);
    EXPECT_EQ(view->ticks, 1);
    view->Destroy();
    EXPECT_EQ(app.Timers()->Count(), 0);
    EXPECT_FALSE(app.clock.running);
    // The timer is stopped, so this message calls nothing.
    app.clock.Message(50);  // nothing left to call
}

TEST(ViewTimer, ATickAnsweringZeroEndsTheTimerAndAllowsANewOne)
{
    TestApp app;
    std::vector<std::string> log;
    auto* view = new NamedView("v", nullptr, log);
    view->stopAfter = 2;
    view->StartTimer(50);
    app.clock.Message(50);
    // The second tick answers 0, which ends the timer.
    app.clock.Message(50);
    EXPECT_EQ(view->ticks, 2);
    EXPECT_EQ(view->IsTimerRunning(), 0);
    EXPECT_EQ(app.Timers()->Count(), 0);
    // Once the old timer has ended, a new one can start.
    view->StartTimer(50);
    EXPECT_EQ(app.Timers()->Count(), 1);
    view->Destroy();
}

}  // namespace
