#include "AEffGUIEditor.h"

AEffGUIEditor::AEffGUIEditor(AudioEffectX* effect) : AEffEditor(effect), effectX(effect)
{
    closedFrames.reserve(4);
}

AEffGUIEditor::~AEffGUIEditor()
{
    destroyFrame();
    // Frames whose tracking loops still run (a host that deletes the plug-in
    // from inside its idle) are left to those loops rather than freed under
    // them.
    for (CFrame* closedFrame : closedFrames) {
        closedFrame->detachEditor();
        if (running == 0 && !closedFrame->isTracking())
            delete closedFrame;
    }
}

bool AEffGUIEditor::getRect(ERect** out)
{
    *out = &rect;
    return true;
}

bool AEffGUIEditor::open(void* parentWindow)
{
    systemWindow = parentWindow;
    return true;
}

void AEffGUIEditor::close()
{
    destroyFrame();
    systemWindow = nullptr;
}

void AEffGUIEditor::destroyFrame()
{
    if (!frame)
        return;
    frame->close();
    if (running > 0 || frame->isTracking())
        closedFrames.push_back(frame);
    else
        delete frame;
    frame = nullptr;
}

void AEffGUIEditor::idle()
{
    runFrame(0);
}

void AEffGUIEditor::runFrame(int timeoutMs)
{
    CFrame* current = frame;
    if (current) {
        ++running;
        current->pollEvents(timeoutMs);
        if (frame == current) {
            updateFlag.store(false, std::memory_order_relaxed);
            current->idle();
        }
        --running;
    }
    if (running == 0 && !closedFrames.empty()) {
        for (CFrame* closedFrame : closedFrames)
            delete closedFrame;
        closedFrames.clear();
    }
}

// The host's turn comes first: a tracking loop that looks at the buttons
// after this call sees a release that came while the frame waited, and
// gives the host, which takes no input during its turn, none after it.
void AEffGUIEditor::doIdleStuff()
{
    effectX->masterIdle();
    runFrame(10);
}

void AEffGUIEditor::beginEdit(int tag)
{
    if (isHostParameter(tag))
        effectX->beginEdit(tag);
}

void AEffGUIEditor::endEdit(int tag)
{
    if (isHostParameter(tag))
        effectX->endEdit(tag);
}

bool AEffGUIEditor::isHostParameter(int tag) const
{
    return tag >= 0 && tag < effectX->getAeffect()->numParams;
}
