// The plug-in's message boxes as the dialog program shows them on the
// display: their icon, and their width beside a long path.
#include "StandHostRun.h"

namespace {

class MessageLook : public StandHost {
protected:
    // Shows the box, captures it once its icon is drawn (the toolkit's icon
    // is blue on white, whatever its letter) and answers it once it has the
    // keyboard; answers its geometry as xwininfo prints it.
    Lines Show(int kind, const std::string& caption, const std::string& text, const std::string& shot)
    {
        const std::string command = "cd '" + folder().string() + "' && { '" + std::string(Q9_CHOOSER) + "' message " +
            std::to_string(kind) + " '" + caption + "' '" + text +
            "' >answer.txt & p=$!; w=$(timeout 20 xdotool search --sync --onlyvisible --name '^" + caption +
            "$') && for i in $(seq 100); do import -window $w " + shot + " && convert " + shot +
            " -crop 60x60+0+0 txt:- | grep -qi '#0000FF' && break; sleep 0.1; done && xwininfo -id $w >geometry.txt "
            "&& '" +
            Q9_XWAIT + "' focus '" + caption + "' && xdotool key Escape; wait $p; }";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return ReadLines(folder() / "geometry.txt");
    }

    int Field(const Lines& geometry, const std::string& name)
    {
        for (const std::string& line : geometry)
            if (line.rfind("  " + name + ": ", 0) == 0)
                return std::stoi(line.substr(name.size() + 4));
        return -1;
    }
};

// Kinds 0, 1 and 3 warn: their icon is not the information icon of kind 2.
TEST_F(MessageLook, WarningsCarryAnotherIconThanTheQuestion)
{
    Show(2, "Orvex Q9 question", "Replace the program?", "question.png");
    for (const int kind : {0, 1, 3}) {
        SCOPED_TRACE(kind);
        Show(kind, "Orvex Q9 warning", "Replace the program?", "warning.png");
        const std::string compare = "cd '" + folder().string() +
            "' && convert warning.png -crop 60x60+0+0 +repage w.png && convert question.png -crop 60x60+0+0 +repage "
            "q.png && { compare -metric AE w.png q.png null: 2>difference.txt; true; }";
        ASSERT_EQ(std::system(compare.c_str()), 0);
        const Lines difference = ReadLines(folder() / "difference.txt");
        ASSERT_FALSE(difference.empty());
        EXPECT_GT(std::stod(difference[0]), 50.0) << "pixels that differ in the icon";
    }
}

// A path of 255 characters, no space in it, does not make the box wider than
// the screen: the text is wrapped.
TEST_F(MessageLook, ALongPathIsWrappedWithinTheScreen)
{
    const std::string path = "/" + std::string(250, 'p') + ".q9s";
    const Lines geometry = Show(0, "Orvex Q9 long", "Cannot open file " + path + ".", "long.png");
    const int width = Field(geometry, "Width");
    ASSERT_GT(width, 0);
    std::system(("xwininfo -root >'" + (folder() / "root.txt").string() + "'").c_str());
    EXPECT_LE(width, Field(ReadLines(folder() / "root.txt"), "Width") * 3 / 4);
}

}  // namespace
