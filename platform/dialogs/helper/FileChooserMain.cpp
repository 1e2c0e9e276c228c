// The file chooser program: shows one open or save dialog and prints the
// chosen path on standard output (exit 0); prints nothing and exits 1 when
// the user cancels or there is no display.
//
// Arguments: open|save, title, folder, initial file, default extension, then
// pairs of filter description and patterns ("*.a;*.b").

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/fl_ask.H>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
            alternatives += (count++ ? "," : "") + one.substr(2);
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

}  // namespace

int main(int argc, char** argv)
{
    const char* display = std::getenv("DISPLAY");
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
        filter += (filter.empty() ? "" : "\t") + Label(argv[i]) + " (" + ChooserPattern(argv[i + 1]) + ")";
    }
    std::string start = folder.empty() ? file : folder + "/" + file;
    if (start.empty()) {
        start = ".";
    }

    Fl_File_Chooser chooser(start.c_str(), filter.empty() ? "*" : filter.c_str(),
        save ? Fl_File_Chooser::CREATE : Fl_File_Chooser::SINGLE, title.c_str());
    chooser.show();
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
