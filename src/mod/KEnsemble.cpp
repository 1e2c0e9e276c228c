#include "KEnsemble.h"

#include "IHost.h"
#include "KEnsembleSides.h"
#include "KEnsembleUndo.h"
#include "LastSession.h"
#include "src/audio/AudioPortFactory.h"
#include "src/base/EPtr.h"
#include "src/base/ErrorScheme.h"
#include "src/base/IFileName.h"
#include "src/base/MessageBox.h"
#include "src/base/Registry.h"

#include <cfloat>
#include <thread>

KEnsemble::KEnsemble(IHost* owner, KEnsembleParts parts)
    : TShared(""), owner_(owner), parts_(std::move(parts)), rateFactor_(FLT_MAX, FLT_MAX, ""),
      sampleRate_(FLT_MAX, FLT_MAX, ""), plugSide_(std::make_unique<PlugSide>(*this)),
      portSide_(std::make_unique<PortSide>(*this))
{
    rateFactor_.InitValue(1.0f);
    undo_ = std::make_unique<TUndoList>(this, 0, 0);
    if (CreatePlugIn())
        Build();
}

void KEnsemble::Build()
{
    if (parts_.makeMidiDriver)
        midi_.reset(parts_.makeMidiDriver(this));
    port_ = CreateAudioPort(kRestoredPort, portSide_.get());
    UseClockPort();
    undo_ = std::make_unique<TUndoList>(this, ReadRegistryInt("UndoEnabled", 0), ReadRegistryInt("UndoMax", 20));
    Connect(&rateFactor_, &KEnsemble::Unchanged, "", 0);
    Connect(&sampleRate_, &KEnsemble::Unchanged, "", 0);
    if (parts_.makePlayer)
        player_.reset(parts_.makePlayer(this));
    if (parts_.makeClock)
        clock_.reset(parts_.makeClock());
}

KEnsemble::~KEnsemble() noexcept(false)
{
    DestructorBracket([this] {
        Disconnect(&rateFactor_);
        Disconnect(&sampleRate_);
        if (port_)
            port_->Stop();
        if (midi_) {
            midi_->Suspend();
            midi_->GetKind();
        }
        SaveLastSession();
        ReleaseClockPort();
        if (IAudioInOut* port = port_) {
            port_ = nullptr;
            port->Destroy();
        }
        midi_.reset();
        clock_.reset();
        if (IVSTPlug* plugIn = plugIn_) {
            plugIn_ = nullptr;
            plugForPorts_.reset();
            plugIn->Destroy();
        }
        player_.reset();
    });
}

// Runs while the plug-in is still loaded, so that its state can be taken. A
// session that cannot be written is reported, and the shutdown goes on: the
// plug-in must still be unloaded and the devices closed. The save is work of
// its own, not clean-up after another error, so its error is the one shown
// even though it runs inside destructors.
void KEnsemble::SaveLastSession()
{
    if (!owner_ || !GetPlugIn() || !GetPlugIn()->IsLoaded())
        return;
    const std::int32_t depth = DestructionDepth;
    DestructionDepth = 0;
    try {
        EPtr<IFileName> name;
        NameLastSession(*name.Get());
        owner_->SaveSession(name.Get());
    } catch (int) {
        ShowPendingError(CaptionMessage);
    }
    DestructionDepth = depth;
}

bool KEnsemble::CreatePlugIn()
{
    if (IVSTPlug* old = plugIn_.exchange(nullptr)) {
        while (dispatching_.load() != 0)
            std::this_thread::yield();
        plugForPorts_.reset();
        old->Destroy();
    }
    if (parts_.makePlugIn)
        plugIn_ = parts_.makePlugIn(plugSide_.get());
    if (plugIn_)
        plugForPorts_ = std::make_unique<TPortPlugIn>(plugIn_.load());
    return GetPlugIn() && GetPlugIn()->IsLoaded();
}

void KEnsemble::ResumeMidi()
{
    if (midi_)
        midi_->Resume();
}
