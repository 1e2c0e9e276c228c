// The dialog program: shows one open or save dialog (the desktop's where it
// is there, else the toolkit's own) and prints the chosen path on standard
// output (exit 0); prints nothing and exits 1 when the user cancels or there
// is no display; exits 3 when the dialog could not be shown or its answer
// not passed on, saying why on standard error. In its message mode
// it shows one message box and prints the number of the button pressed.
//
// Arguments: open|save, title, folder, initial file, default extension, then
// pairs of filter description and patterns ("*.a;*.b"); or message, kind,
// caption, text. Before them, --owner WINDOW names the window that asked
// and --class NAME the class of the program that asks, where that window
// tells none.

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AskingWindow.h"
#include "platform/commandline/CommandLine.h"
#include "platform/framework/WrapToWidth.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

// "*.tws;*.twc" becomes "*.{tws,twc}", "*.*" becomes "*"; the toolkit matches
// without regard to case.
std::string ChooserPattern(const std::string& patterns)
{
    std::string alternatives;
    std::size_t count = 0;
    std::size_t start = 0;
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string::npos) {
            end = patterns.size();
        }
        std::string one = patterns.substr(start, end - start);
        if (one == "*.*" || one == "*") {
            return "*";
        }
        if (one.rfind("*.", 0) == 0) {
            if (count++) {
                alternatives += ',';
            }
            alternatives.append(one, 2);
        }
        start = end + 1;
    }
    if (count == 0) {
        return "*";
    }
    return count == 1 ? "*." + alternatives : "*.{" + alternatives + "}";
}

// The description without the patterns it already shows in parentheses.
std::string Label(std::string description)
{
    std::size_t open = description.find(" (");
    if (open == std::string::npos) {
        open = description.find('(');
    }
    if (open != std::string::npos) {
        description.erase(open);
    }
    return description;
}

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

bool HasExtension(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// Lines no wider than a box may be on the screen.
std::string Wrapped(const std::string& text)
{
    fl_open_display();
    fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
    return WrapToWidth(text, std::max(200, std::min(560, Fl::w() - 200)));
}

// Buttons from the right: the first is the one Escape presses, the second
// the one Return presses. Answers as the message sink numbers them (0 OK,
// 1 Cancel, 2 Yes, 3 No). Kinds 0, 1 and 3 warn with an exclamation mark,
// the Yes/No kind 2 asks with the information icon; others have none.
int ShowMessage(int kind, const char* caption, const char* message)
{
    fl_message_title(caption);
    const bool icon = kind >= 0 && kind <= 3;
    fl_message_icon()->label(!icon ? "" : kind == 2 ? "i" : "!");
    if (!icon) {
        fl_message_icon()->box(FL_NO_BOX);
    }
    const std::string text = Wrapped(message);
    switch (kind) {
    case 1:
        return fl_choice("%s", "Cancel", "OK", nullptr, text.c_str()) == 1 ? 0 : 1;
    case 2:
        return fl_choice("%s", "No", "Yes", nullptr, text.c_str()) == 1 ? 2 : 3;
    case 3: {
        static constexpr int kAnswers[] = {1, 3, 2};
        return kAnswers[fl_choice("%s", "Cancel", "No", "Yes", text.c_str())];
    }
    default:
        fl_choice("%s", nullptr, "OK", nullptr, text.c_str());
        return 0;
    }
}

// A window may come up without the keyboard: with no window manager, or one
// that does not give it to a window that appears under the pointer. The
// program's newest window is given it once it is on the screen.
void GiveKeyboard(void*)
{
    static Window given = 0;
    Fl_Window* newest = Fl::first_window();
    if (!newest || !newest->shown() || fl_xid(newest) == given) {
        return;
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(fl_display, fl_xid(newest), &attributes) && attributes.map_state == IsViewable) {
        given = fl_xid(newest);
        XSetInputFocus(fl_display, given, RevertToParent, CurrentTime);
    }
}

// The chooser's name field, found among the widgets of its window.
Fl_File_Input* NameField(Fl_Widget* widget)
{
    if (auto* field = dynamic_cast<Fl_File_Input*>(widget)) {
        return field;
    }
    Fl_Group* group = widget ? widget->as_group() : nullptr;
    for (int i = 0; group && i < group->children(); ++i) {
        if (Fl_File_Input* field = NameField(group->child(i))) {
            return field;
        }
    }
    return nullptr;
}

// The toolkit's own handler of the name field changes folders as a name is
// typed and rewrites the field on the way. A name typed relative was made
// absolute against the process's folder rather than the one shown, with the
// cursor left before it ("/f/l/f/a/f/e/f/r"). A lone "/", the start of any
// full path, was taken for the root: the field was emptied, the slash lost,
// and the rest of the path went after the process's folder, the cursor again
// before it. The handler is given the absolute name, and afterwards the field
// keeps what the user typed, with the cursor where it was; only a completion
// the toolkit adds after it stays.
struct NameFieldHook {
    Fl_File_Chooser* chooser;
    Fl_File_Input* field;
    Fl_Callback* handler;
    void* data;
    bool handling = false;
};

void NameChanged(Fl_Widget* widget, void* hook)
{
    auto* field = static_cast<Fl_File_Input*>(widget);
    auto* h = static_cast<NameFieldHook*>(hook);
    // The handler's own changes to the field call back here: they are its
    // own, and handling them again never ends on a deep path.
    if (h->handling) {
        return;
    }
    const char* text = field->value();
    const char* folder = h->chooser->directory();
    if (text && *text && *text != '/' && folder && *folder) {
        const std::string base = std::string(folder) + (folder[std::strlen(folder) - 1] == '/' ? "" : "/");
        const int cursor = field->position() + static_cast<int>(base.size());
        field->value((base + text).c_str());
        field->position(cursor);
    }
    const std::string typed = field->value() ? field->value() : "";
    const int cursor = field->position();
    // Beyond its buffers the handler would complete and list a path it has
    // cut short; it still takes Return, the answer is taken from the field.
    const bool enter = Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter;
    if (typed.size() >= FL_PATH_MAX - 1 && !enter) {
        return;
    }
    h->handling = true;
    h->handler(widget, h->data);
    h->handling = false;
    const std::string shown = field->value() ? field->value() : "";
    if (shown == typed || shown.compare(0, typed.size(), typed) != 0) {
        field->value(typed.c_str());
        field->position(cursor);
    }
}

// Finds the field after the chooser is shown, selects the file's name in it
// (so that a name typed at once replaces it, and follows the folder) and
// hooks it.
void PrepareNameField(NameFieldHook& hook)
{
    for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window)) {
        if (Fl_File_Input* field = NameField(window)) {
            const std::string text = field->value() ? field->value() : "";
            const std::size_t slash = text.rfind('/');
            field->position(field->size(), slash == std::string::npos ? 0 : static_cast<int>(slash + 1));
            hook.field = field;
            hook.handler = field->callback();
            hook.data = field->user_data();
            if (hook.handler) {
                field->callback(NameChanged, &hook);
            }
            return;
        }
    }
}

// The chooser keeps its folder and its answer in buffers of FL_PATH_MAX bytes
// and cuts a longer path, which would then be saved under another name. The
// name field holds all that was typed: a full path cut in the answer is
// taken from there.
std::string Chosen(Fl_File_Chooser& chooser, const NameFieldHook& hook)
{
    const std::string value = chooser.value();
    const char* typed = hook.field ? hook.field->value() : nullptr;
    if (typed && *typed == '/' && std::strlen(typed) > value.size() &&
        std::strncmp(typed, value.c_str(), value.size()) == 0) {
        return typed;
    }
    return value;
}

// Where the chooser starts: the file in the folder, "." for neither. A path
// too deep for the chooser, which would show (and answer in) the folder cut
// short, is not given to it: the user is told, and it starts in the current
// folder.
std::string StartPath(const std::string& title, const std::string& folder, const std::string& file)
{
    std::string start = folder.empty() ? file : folder + "/" + file;
    if (start.size() >= FL_PATH_MAX - 1) {
        fl_message_title(title.c_str());
        fl_alert("%s", Wrapped("The folder " + folder + " is too deep for the file chooser.").c_str());
        start = file.size() < FL_PATH_MAX - 1 ? file : std::string();
    }
    return start.empty() ? std::string(".") : start;
}

// The desktop's chooser that the toolkit drives is GTK 2's: the toolkit
// loads it into this process, where GTK 3 must never come beside it (GTK
// aborts a process that holds both), and it cannot drive GTK 3 at all (it
// then falls to its own chooser without the mending of its name field
// above). So only GTK 2 is looked for, and loaded as the toolkit loads it;
// without it our own toolkit chooser opens.
bool HasDesktopChooser()
{
    return dlopen("libgtk-x11-2.0.so.0", RTLD_LAZY | RTLD_GLOBAL) != nullptr;
}

struct Question {
    bool save;
    std::string title;
    std::string folder;
    std::string file;
    // One "description<TAB>pattern" line per filter.
    std::string filters;
};

// The desktop's chooser: the path, empty when the user cancelled, nothing
// when it could not be shown.
std::optional<std::string> AskDesktop(const Question& question)
{
    Fl_Native_File_Chooser chooser(
        question.save ? Fl_Native_File_Chooser::BROWSE_SAVE_FILE : Fl_Native_File_Chooser::BROWSE_FILE);
    chooser.title(question.title.c_str());
    chooser.filter(question.filters.c_str());
    chooser.directory(question.folder.c_str());
    chooser.preset_file(question.file.c_str());
    switch (chooser.show()) {
    case 0:
        return std::string(chooser.filename() ? chooser.filename() : "");
    case 1:
        return std::string();
    default:
        return std::nullopt;
    }
}

// The toolkit's own chooser, made at the first question and shown again at
// the next; the path, empty when the user cancelled.
class ToolkitChooser {
public:
    explicit ToolkitChooser(const Question& question) : question_(question) { }

    std::string Ask()
    {
        if (!chooser_) {
            std::string filter;
            for (std::size_t start = 0; start < question_.filters.size();) {
                std::size_t end = question_.filters.find('\n', start);
                end = end == std::string::npos ? question_.filters.size() : end;
                const std::string line = question_.filters.substr(start, end - start);
                const std::size_t tab = line.find('\t');
                if (!filter.empty()) {
                    filter += '\t';
                }
                filter.append(line, 0, tab).append(" (").append(line, tab + 1).append(")");
                start = end + 1;
            }
            const std::string start = StartPath(question_.title, question_.folder, question_.file);
            chooser_ = std::make_unique<Fl_File_Chooser>(start.c_str(), filter.empty() ? "*" : filter.c_str(),
                question_.save ? Fl_File_Chooser::CREATE : Fl_File_Chooser::SINGLE, question_.title.c_str());
            chooser_->show();
            hook_ = {chooser_.get(), nullptr, nullptr, nullptr};
            PrepareNameField(hook_);
        } else {
            chooser_->show();
        }
        while (chooser_->shown()) {
            Fl::wait();
        }
        return chooser_->value() ? Chosen(*chooser_, hook_) : std::string();
    }

private:
    const Question& question_;
    std::unique_ptr<Fl_File_Chooser> chooser_;
    NameFieldHook hook_ {};
};

// The exit statuses besides 0 (chosen) and 2 (a wrong argument).
constexpr int kCancelled = 1;
constexpr int kNotShown = 3;

// Writes all of text to standard output; answers whether it could.
bool Print(const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t now = write(STDOUT_FILENO, text.data() + written, text.size() - written);
        if (now < 0 && errno == EINTR) {
            continue;
        }
        if (now <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(now);
    }
    return true;
}

// The options before the arguments, as many as there are; answers how many
// arguments they took.
int ReadOptions(int argc, char** argv, unsigned long& owner, std::string& className)
{
    int taken = 0;
    while (taken + 2 < argc) {
        const char* option = argv[taken + 1];
        const char* value = argv[taken + 2];
        if (std::strcmp(option, "--owner") == 0) {
            owner = std::strtoul(value, nullptr, 0);
        } else if (std::strcmp(option, "--class") == 0) {
            className = value;
        } else {
            break;
        }
        taken += 2;
    }
    return taken;
}

}  // namespace

int main(int argc, char** argv)
{
    const cli::Usage usage {"q9-filedialog",
        "[--owner WINDOW] [--class NAME] open|save TITLE FOLDER FILE EXTENSION [DESCRIPTION PATTERNS]...\n"
        "       q9-filedialog [--owner WINDOW] [--class NAME] message KIND CAPTION TEXT",
        "Shows an open or save dialog and prints the chosen path, or shows a message box and prints\n"
        "the number of the button pressed. Exits with 1 when the user cancels or there is no display,\n"
        "with 3 when the dialog could not be shown. Its windows are transient for\n"
        "WINDOW and carry its class, else the class NAME.\n"};
    unsigned long owner = 0;
    std::string className = "q9-filedialog";
    const int options = ReadOptions(argc, argv, owner, className);
    argc -= options;
    argv += options;
    // Only the first argument is the program's; the others are free text,
    // which may begin with "--".
    if (const auto status = usage.Answer(cli::Arguments(std::min(argc, 2), argv))) {
        return *status;
    }
    const bool message = argc > 1 && std::strcmp(argv[1], "message") == 0;
    const bool save = argc > 1 && std::strcmp(argv[1], "save") == 0;
    const bool open = argc > 1 && std::strcmp(argv[1], "open") == 0;
    if (message ? argc != 5 : !(save || open) || argc < 6) {
        return usage.Wrong();
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        return kCancelled;
    }
    fl_open_display();
    const AskingWindow asker = FindAskingWindow(owner, className);
    DressToolkitWindows(asker);
    // The boxes open centred on the asker, not under the pointer.
    fl_message_hotspot(0);
    Fl::add_check(GiveKeyboard);
    if (message) {
        return Print(std::to_string(ShowMessage(std::atoi(argv[2]), argv[3], argv[4]))) ? 0 : kNotShown;
    }
    Question question {save, argv[2], argv[3], argv[4], {}};
    const std::string defaultExtension = argv[5];
    for (int i = 6; i + 1 < argc; i += 2) {
        if (!question.filters.empty()) {
            question.filters += '\n';
        }
        question.filters.append(Label(argv[i])).append("\t").append(ChooserPattern(argv[i + 1]));
    }
    // Q9_FILEDIALOG=toolkit asks for the toolkit's own chooser where the
    // desktop's is there too.
    const char* mode = std::getenv("Q9_FILEDIALOG");
    bool desktop = !(mode && std::strcmp(mode, "toolkit") == 0) && HasDesktopChooser();
    if (desktop) {
        DressDesktopWindows();
    }
    ToolkitChooser toolkit(question);
    for (;;) {
        std::optional<std::string> answer = desktop ? AskDesktop(question) : std::nullopt;
        if (!answer) {
            desktop = false;
            answer = toolkit.Ask();
        }
        if (answer->empty()) {
            return kCancelled;
        }
        std::string path = *answer;
        if (question.save && !defaultExtension.empty() && !HasExtension(path)) {
            path += "." + defaultExtension;
        }
        fl_message_title(question.title.c_str());
        if (question.save && Exists(path) &&
            fl_choice("%s", "No", "Yes", nullptr,
                Wrapped(path + " already exists.\nDo you want to replace it?").c_str()) != 1) {
            question.file = path.substr(path.rfind('/') + 1);
            continue;
        }
        if (!Print(path)) {
            std::fprintf(stderr, "q9-filedialog: the chosen path could not be passed on: %s\n", std::strerror(errno));
            return kNotShown;
        }
        return 0;
    }
}
