/*
 * Runs the organ in the test's own process with the GUI drawing to an off-screen backend, and
 * gives the tests ways to look into it: host calls filtered by opcode and index, the MIDI sent
 * during one block, host idles run from inside the editor's polling loops, and pixel checks of a
 * bitmap frame against the window. window() reaches through the editor's frame, so the tests call
 * it only after open().
 */
#include "EditorRig.h"

#include "CFrame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

EditorRig::EditorRig()
{
    // Switched on before the organ starts, so its editor is built for the off-screen backend.
    useOffscreen(true);
    q9 = static_cast<Q9Edit*>(startOrgan(host));
    if (q9)
        editor = q9->getQ9Editor();
}

EditorRig::~EditorRig()
{
    useOffscreen(false);
}

VstIntPtr EditorRig::open()
{
    return host.dispatch(effEditOpen, 0, 0, &parentToken);
}

OffscreenBackend& EditorRig::window() const
{
    return *static_cast<OffscreenBackend*>(editor->getFrame()->getBackend());
}

std::vector<VstHostCall> EditorRig::callsFor(VstInt32 opcode, int index) const
{
    std::vector<VstHostCall> found;
    for (const VstHostCall& call : host.calls()) {
        if (call.opcode == opcode && call.index == index)
            found.push_back(call);
    }
    return found;
}

std::vector<VstMidiEvent> EditorRig::sentAfterBlock()
{
    const std::size_t before = host.eventsFromPlugin().size();
    host.render(64);
    const auto& all = host.eventsFromPlugin();
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
}

void EditorRig::idleInsideLoops(std::function<void(int poll)> each)
{
    auto polls = std::make_shared<int>(0);
    auto inside = std::make_shared<bool>(false);
    window().onPoll = [this, each, polls, inside](OffscreenBackend&) {
        // An idle can poll again from inside itself; this flag makes that nested poll return, so
        // idles never nest.
        if (*inside)
            return;
        *inside = true;
        idle();
        each(++*polls);
        *inside = false;
    };
}

bool showsImage(const OffscreenBackend& window, const CRect& rect, CBitmap* bitmap, int image, int imageHeight)
{
    cairo_surface_t* source = bitmap->opaqueSurface();
    cairo_surface_flush(source);
    const unsigned char* data = cairo_image_surface_get_data(source);
    const int stride = cairo_image_surface_get_stride(source);
    for (int y = 0; y < rect.height(); ++y) {
        // Frame image begins image × imageHeight rows down the bitmap: image 2 of height 40 starts
        // at row 80. The alpha byte is masked off below.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + (image * imageHeight + y) * stride);
        for (int x = 0; x < rect.width(); ++x) {
            if ((row[x] & 0xFFFFFF) != window.pixel(rect.left + x, rect.top + y))
                return false;
        }
    }
    return true;
}

std::string screenPath(const std::string& name)
{
    std::filesystem::create_directories(Q9_SCREENS_DIR);
    return std::string(Q9_SCREENS_DIR) + "/" + name;
}
