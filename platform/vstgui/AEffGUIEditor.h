// Editor base for a plug-in that draws with the view kit: keeps the frame,
// the update flag and the rectangle, runs the frame at the host's idle, and
// gives tracking loops their idle processing.
#pragma once

#include "CFrame.h"
#include "platform/vst2/AEffEditor.h"
#include "platform/vst2/AudioEffectX.h"

#include <atomic>
#include <vector>

class AEffGUIEditor : public AEffEditor {
public:
    explicit AEffGUIEditor(AudioEffectX* effect);
    ~AEffGUIEditor() override;

    bool getRect(ERect** rect) override;
    bool open(void* parentWindow) override;
    void close() override;
    bool isOpen() override { return frame != nullptr; }
    // Events, then the redraw of what changed.
    void idle() override;
    void restoreExposed() override
    {
        if (frame)
            frame->restoreExposed();
    }
    // Marks the editor for a redraw at the next idle; any thread.
    void postUpdate() { updateFlag.store(true, std::memory_order_release); }

    // A tracking loop's turn: events (waiting about 10 ms for them), the
    // frame's redraw and the host's idle. Survives a host that answers
    // audioMasterIdle with effEditIdle or closes the editor there.
    virtual void doIdleStuff();
    // A gesture reaches the host only for a parameter it knows of: a
    // control of a hidden index has none.
    void beginEdit(int tag);
    void endEdit(int tag);

    CFrame* getFrame() const { return frame; }

protected:
    // Ends the frame's tracking loops and deletes it, once no loop runs.
    void destroyFrame();

    AudioEffectX* effectX;
    CFrame* frame = nullptr;
    ERect rect {};
    std::atomic<bool> updateFlag {false};

private:
    void runFrame(int timeoutMs);
    bool isHostParameter(int tag) const;

    int running = 0;
    std::vector<CFrame*> closedFrames;
};
