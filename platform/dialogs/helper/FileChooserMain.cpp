// The dialog program: shows one open or save dialog and prints the chosen
// path on standard output (exit 0); prints nothing and exits 1 when the user
// cancels or there is no display. In its message mode it shows one message
// box and prints the number of the button pressed.
//
// Arguments: open|save, title, folder, initial file, default extension, then
// pairs of filter description and patterns ("*.a;*.b"); or message, kind,
// caption, text.

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Group.H>
#include <FL/fl_ask.H>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
            alternatives += count++ ? "," : "";
            alternatives += one.substr(2);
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

// Buttons from the right: the first is the one Escape presses, the second
// the one Return presses. Answers as the message sink numbers them (0 OK,
// 1 Cancel, 2 Yes, 3 No). Kinds 0 to 3 carry the information icon.
int ShowMessage(int kind, const char* caption, const char* text)
{
    fl_message_title(caption);
    const bool icon = kind >= 0 && kind <= 3;
    fl_message_icon()->label(icon ? "i" : "");
    if (!icon) {
        fl_message_icon()->box(FL_NO_BOX);
    }
    switch (kind) {
    case 1:
        return fl_choice("%s", "Cancel", "OK", nullptr, text) == 1 ? 0 : 1;
    case 2:
        return fl_choice("%s", "No", "Yes", nullptr, text) == 1 ? 2 : 3;
    case 3: {
        static constexpr int kAnswers[] = {1, 3, 2};
        return kAnswers[fl_choice("%s", "Cancel", "No", "Yes", text)];
    }
    default:
        fl_choice("%s", nullptr, "OK", nullptr, text);
        return 0;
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

// The toolkit makes a name typed into its field absolute at each key, against
// the current folder rather than the one shown, and leaves the cursor before
// it: a name typed over the selected folder came out scrambled
// ("/f/l/f/a/f/e/f/r"). The field's own handler is given the absolute name
// instead, with the cursor where the user typed.
struct NameFieldHook {
    Fl_File_Chooser* chooser;
    Fl_Callback* handler;
    void* data;
};

void NameChanged(Fl_Widget* widget, void* hook)
{
    auto* field = static_cast<Fl_File_Input*>(widget);
    const auto* h = static_cast<NameFieldHook*>(hook);
    const char* text = field->value();
    const char* folder = h->chooser->directory();
    if (text && *text && *text != '/' && folder && *folder) {
        const std::string base = std::string(folder) + (folder[std::strlen(folder) - 1] == '/' ? "" : "/");
        const int cursor = field->position() + static_cast<int>(base.size());
        field->value((base + text).c_str());
        field->position(cursor);
    }
    h->handler(widget, h->data);
}

// Finds the field after the chooser is shown, puts the cursor after the
// folder it shows (so that a name typed at once follows it) and hooks it.
void PrepareNameField(NameFieldHook& hook)
{
    for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window)) {
        if (Fl_File_Input* field = NameField(window)) {
            field->position(field->size());
            hook.handler = field->callback();
            hook.data = field->user_data();
            if (hook.handler) {
                field->callback(NameChanged, &hook);
            }
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const char* display = std::getenv("DISPLAY");
    if (argc == 5 && std::strcmp(argv[1], "message") == 0 && display && *display) {
        std::printf("%d", ShowMessage(std::atoi(argv[2]), argv[3], argv[4]));
        return 0;
    }
    if (argc < 6 || !display || !*display) {
        return 1;
    }
    bool save = std::strcmp(argv[1], "save") == 0;
    std::string title = argv[2];
    std::string folder = argv[3];
    std::string file = argv[4];
    std::string defaultExtension = argv[5];
    std::string filter;
    for (int i = 6; i + 1 < argc; i += 2) {
        filter += filter.empty() ? "" : "\t";
        filter += Label(argv[i]) + " (" + ChooserPattern(argv[i + 1]) + ")";
    }
    std::string start = folder.empty() ? file : folder + "/" + file;
    if (start.empty()) {
        start = ".";
    }

    Fl_File_Chooser chooser(start.c_str(), filter.empty() ? "*" : filter.c_str(),
        save ? Fl_File_Chooser::CREATE : Fl_File_Chooser::SINGLE, title.c_str());
    chooser.show();
    NameFieldHook hook {&chooser, nullptr, nullptr};
    PrepareNameField(hook);
    for (;;) {
        while (chooser.shown()) {
            Fl::wait();
        }
        if (chooser.value() == nullptr) {
            return 1;
        }
        std::string path = chooser.value();
        if (save && !defaultExtension.empty() && !HasExtension(path)) {
            path += "." + defaultExtension;
        }
        if (save && Exists(path) &&
            fl_choice("%s already exists.\nDo you want to replace it?", "No", "Yes", nullptr, path.c_str()) != 1) {
            chooser.show();
            continue;
        }
        std::size_t written = 0;
        while (written < path.size()) {
            ssize_t now = write(STDOUT_FILENO, path.data() + written, path.size() - written);
            if (now < 0 && errno == EINTR) {
                continue;
            }
            if (now <= 0) {
                return 1;
            }
            written += static_cast<std::size_t>(now);
        }
        return 0;
    }
}
