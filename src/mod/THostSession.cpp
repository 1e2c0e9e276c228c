#include "SessionFile.h"
#include "THost.h"
#include "src/base/EPtr.h"
#include "src/base/IFile.h"
#include "src/base/MessageBox.h"
#include "src/base/StreamTag.h"

// Writes to a new file that replaces the old one only once it is complete;
// the file layer's errors are raised to the caller.
void THost::SaveSession(IFileName* file)
{
    IVSTPlug* plugIn = document_ ? document_->GetPlugIn() : nullptr;
    if (!file || !plugIn)
        return;
    void* data = nullptr;
    const int size = plugIn->GetChunk(&data, false);
    if (size <= 0 || !data)
        return;
    TSession session;
    if (IEnsembleMidi* midi = document_->GetMidiDriver()) {
        session.upper = midi->GetUpperChannel();
        session.lower = midi->GetLowerChannel();
        session.pedal = midi->GetPedalChannel();
        session.filter = midi->GetFilterWord();
        session.through = midi->GetThrough();
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    session.chunk.assign(bytes, bytes + size);
    EPtr<IFile> out(IFile::FromBase(IFile::New()));
    if (!out.Get())
        return;
    out->OpenWrite(file);
    WriteSession(*out.Get(), session);
    out->Close();
}

// The whole file is checked before anything of it is applied, so a damaged
// one changes nothing. The plug-in takes the state with the audio paused:
// no block may run inside it meanwhile. A chunk the plug-in refuses is a
// file that was not loaded, though the MIDI values are applied by then.
bool THost::LoadSession(IFileName* file)
{
    std::vector<std::uint8_t> bytes;
    TSession session;
    if (!file || !ReadSessionBytes(file, bytes) || !ParseSession(bytes.data(), bytes.size(), session)) {
        ShowMessage(InvalidFileMessage, 0);
        return false;
    }
    if (!document_)
        return true;
    if (IEnsembleMidi* midi = document_->GetMidiDriver()) {
        midi->SetUpperChannel(session.upper);
        midi->SetLowerChannel(session.lower);
        midi->SetPedalChannel(session.pedal);
        midi->SetFilterWord(session.filter);
        midi->SetThrough(session.through);
    }
    IVSTPlug* plugIn = document_->GetPlugIn();
    if (!plugIn)
        return true;
    IAudioInOut* port = document_->GetAudioPort();
    if (port)
        port->Suspend();
    const int taken = plugIn->SetChunk(session.chunk.data(), static_cast<int>(session.chunk.size()), false);
    if (port)
        port->Resume();
    if (taken == 0) {
        ShowMessage(InvalidFileMessage, 0);
        return false;
    }
    return true;
}
