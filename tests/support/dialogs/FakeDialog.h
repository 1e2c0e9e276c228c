#pragma once

#include "DialogBackend.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A dialog backend without a display, for tests: every control is a record
// in memory, and a modal run plays a script of what the user does, the way
// the toolkit would report it (writes of the program raise nothing). A run
// whose script ends before the dialog does ends with Escape.
//
// Usage:
//     framework::FakeDialogs fake;              // in use while it lives
//     fake.Script({Select(3741, 2), Type(3620, "48000"), Ok()});
//     dialog.DoModal();
//     fake.Shown().At(3741).current;            // what the window showed last
namespace framework {

struct FakeControl {
    ControlKind kind = ControlKind::Static;
    bool enabled = true;
    bool readOnly = false;
    bool focused = false;
    std::string text;
    int check = 0;
    std::vector<std::string> items;
    int current = -1;
    int lowest = 0, highest = 0, ticks = 0, position = 0;
};

// The controls of the dialog the backend made last; they outlive its window.
struct FakeState {
    int templateId = 0;
    std::string title;
    std::map<int, FakeControl> controls;
    bool shown = false;
    const FakeControl& At(int id) const;
};

struct FakeStep {
    enum class What { Click, Select, Type, Tick, Drag, Ok, Cancel, Escape, Look };
    What what = What::Escape;
    int id = 0;
    int value = 0;
    std::string text;
    std::vector<int> positions;
    std::function<void(const FakeState&)> look;
};

FakeStep Click(int id);
// The user picks entry index of a combo or list box.
FakeStep Select(int id, int index);
// Typing replaces the text.
FakeStep Type(int id, std::string text);
// A check box's state as a click (1, 0) or a third state (2) puts it.
FakeStep Tick(int id, int state);
// The thumb dragged through positions, then released there.
FakeStep Drag(int id, std::vector<int> positions);
// Return, the Cancel button, Escape (also the close box).
FakeStep Ok();
FakeStep Cancel();
FakeStep Escape();
// Calls look with the controls as they are at this point.
FakeStep Look(std::function<void(const FakeState&)> look);

class FakeDialogs : public DialogBackend {
public:
    FakeDialogs();
    ~FakeDialogs() override;
    FakeDialogs(const FakeDialogs&) = delete;
    FakeDialogs& operator=(const FakeDialogs&) = delete;

    // The script of the next modal runs, one after the other.
    void Script(std::vector<FakeStep> steps);
    // A backend that cannot make windows.
    void Fail(bool on) { fail_ = on; }
    const FakeState& Shown() const { return *last_; }
    int Made() const { return made_; }

    std::unique_ptr<DialogWindow> Create(
        const DialogTemplate& dialog, DialogEvents& events, const OwnerWindow* owner) override;

private:
    std::deque<FakeStep> script_;
    std::shared_ptr<FakeState> last_;
    bool fail_ = false;
    int made_ = 0;
};

}  // namespace framework
