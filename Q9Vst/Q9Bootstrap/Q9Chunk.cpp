#include "Q9.h"

#include <atomic>
#include <new>
#include <vector>

#include "Q9ParameterTable.h"
#include "Q9Program.h"
#include "Q9ProgramFiles.h"
#include "Q9Vst/Q9Audio/Q9AudioData.h"
#include "SharedField.h"
#include "src/base/MessageBox.h"
#include "src/base/OutOfMemory.h"
#include "src/base/StreamTag.h"

namespace {

using q9param::kExpression;
using q9param::kRotorSpeed;

}  // namespace

void Q9::createChunkFile()
{
    chunkFile.Reset(IMemoryFile::FromBase(IMemoryFile::New()));
    chunkFileName.Reset(IFileName::FromBase(IFileName::New()));
}

VstInt32 Q9::getChunk(void** data, bool isPreset)
{
    if (!chunkFile.Get() || !chunkFileName.Get() || !audioData || !programs)
        return 0;
    try {
        if (!chunkFile->OpenWrite(chunkFileName.Get()))
            return 0;
        WriteFileTag(*chunkFile.Get());
        if (!writePrograms(*chunkFile.Get(), chunkFileName.Get(), 0, Q9Program::kRecordCount, true)) {
            ShowMessage(SaveProgramMessage, 0);
            return 0;
        }
        Q9AudioData& engine = *audioData;
        Q9PerformanceSettings settings;
        settings.expression = programs[Q9Program::kEditBuffer].value(kExpression);
        settings.currentProgram = getProgram();
        settings.lowerSplit = shared(engine.lowerSplit);
        settings.pedalSplit = shared(engine.pedalSplit);
        settings.upperTranspose = shared(engine.upperTranspose);
        settings.lowerTranspose = shared(engine.lowerTranspose);
        settings.pedalTranspose = shared(engine.pedalTranspose);
        settings.maxTones = shared(engine.maxTones);
        settings.tonewheelSetId = tonewheelSetId;
        settings.pageIndex = editorViewIndex();
        writePerformanceSettings(*chunkFile.Get(), settings);
        std::intptr_t buffer = 0, size = 0;
        if (chunkFile->Failed() || !chunkFile->GetName()->GetCodes(buffer, size))
            return 0;
        *data = reinterpret_cast<void*>(buffer);
        return static_cast<VstInt32>(size);
    } catch (int) {
        return 0;
    }
}

// Memory may run out anywhere on the way, also after the copy.
VstInt32 Q9::setChunk(void* data, VstInt32 byteSize, bool isPreset)
try {
    if (!chunkFile.Get() || !chunkFileName.Get() || !audioData || !programs)
        return 0;
    // The host may hand back the very buffer the last getChunk gave it, which
    // reopening the memory file frees; the bytes are read from a copy.
    std::vector<char> bytes;
    if (data && byteSize > 0)
        bytes.assign(static_cast<const char*>(data), static_cast<const char*>(data) + byteSize);
    ProgramStreamImage image;
    Q9PerformanceSettings settings;
    ProgramStreamVerdict verdict = ProgramStreamVerdict::badTag;
    chunkFile->Close();
    chunkFileName->SetCodes(reinterpret_cast<std::intptr_t>(bytes.data()), static_cast<std::intptr_t>(bytes.size()));
    if (!bytes.empty() && chunkFile->OpenRead(chunkFileName.Get()))
        verdict = readProgramStream(*chunkFile.Get(), image, &settings);
    chunkFile->Close();
    // A host probing with empty or foreign data must not raise a dialog: what
    // is no program stream at all is refused without a word.
    if (verdict == ProgramStreamVerdict::badTag)
        return 0;
    if (verdict != ProgramStreamVerdict::ok) {
        showRefusal(verdict);
        ShowMessage(LoadProgramMessage, 0);
        return 0;
    }
    takeOverPrograms(image);
    // A bank leaves the live rotor speed and expression alone; a project
    // the host restores comes back with them as they were saved.
    setParameter(kRotorSpeed, programs[Q9Program::kEditBuffer].value(kRotorSpeed));
    setParameter(kExpression, settings.expression);
    setCurrentProgram(settings.currentProgram);
    Q9AudioData& engine = *audioData;
    setShared(engine.lowerSplit, settings.lowerSplit);
    setShared(engine.pedalSplit, settings.pedalSplit);
    setShared(engine.upperTranspose, settings.upperTranspose);
    setShared(engine.lowerTranspose, settings.lowerTranspose);
    setShared(engine.pedalTranspose, settings.pedalTranspose);
    setShared(engine.maxTones, settings.maxTones);
    engine.markMixDirty();
    const bool setLoaded = engine.loadTonewheelSet(settings.tonewheelSetId) > 0;
    setStateFlag(kIgnoreProgramZero);
    showEditorView(settings.pageIndex);
    requestEditorRefresh(kMenusStale);
    // The programs are taken; the host still learns that the organ does not
    // sound with the set the chunk was saved with.
    return setLoaded ? 1 : 0;
} catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return 0;
}
