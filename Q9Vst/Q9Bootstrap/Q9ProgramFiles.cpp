/*
 * Saves and loads program and bank files through the program stream, and hands a checked image
 * over to the plug-in's program records. writePrograms writes the file tag unless the caller
 * already has, then the body: either all 121 records or the edit buffer alone. loadProgramStream
 * opens a file or memory stream and reads it wholly aside with readProgramStream. It shows the
 * refusal message for a bad verdict and calls takeOverPrograms only for an ok one.
 * takeOverPrograms never calls setParameter for rotor speed or expression.
 */
#include "Q9.h"

#include "Q9DisplayTags.h"
#include "Q9ParameterTable.h"
#include "Q9Program.h"
#include "Q9ProgramFiles.h"
#include "src/base/IFile.h"
#include "src/base/StreamTag.h"

namespace {

// Rotor speed and expression are the player's live controls: a loaded
// program never moves them.
bool isLiveControl(int index)
{
    return index == q9param::kRotorSpeed || index == q9param::kExpression;
}

}  // namespace

// Only two shapes are written: all 121 records from 0 (a bank), or the edit buffer alone (a
// program). Any other pair, such as first 5 with count 1, returns false before the stream is
// touched. With headerWritten the caller has already opened the stream and written the tag, so no
// IFile is needed and none is closed. An int thrown by the stream becomes false.
bool Q9::writePrograms(TInOut& stream, IFileName* name, int first, int count, bool headerWritten)
{
    const bool known =
        (first == 0 && count == Q9Program::kRecordCount) || (first == Q9Program::kEditBuffer && count == 1);
    if (!programs || !known)
        return false;
    try {
        IFile* file = headerWritten ? nullptr : dynamic_cast<IFile*>(&stream);
        if (!headerWritten) {
            if (!file)
                return false;
            file->OpenWrite(name);
            WriteFileTag(*file);
        }
        // getProgram() is written after a bank as its current program; for a single record
        // writeProgramBody does not use it.
        if (!writeProgramBody(stream, programs.get(), first, count, getProgram()))
            return false;
        if (file)
            file->Close();
        return true;
    } catch (int) {
        return false;
    }
}

bool Q9::loadProgramStream(TInOut& stream, IFileName* name, bool fromMemory)
{
    // fromMemory chooses IMemoryFile, whose OpenRead reports failure; the result of a plain
    // IFile's OpenRead is not checked here.
    IFile* file = fromMemory ? nullptr : dynamic_cast<IFile*>(&stream);
    IMemoryFile* memory = fromMemory ? dynamic_cast<IMemoryFile*>(&stream) : nullptr;
    if (!programs || (!file && !memory))
        return false;
    if (file)
        file->OpenRead(name);
    if (memory && !memory->OpenRead(name))
        return false;
    ProgramStreamImage image;
    // Passing null means no performance settings are read: program and bank files end after the
    // programs.
    const ProgramStreamVerdict verdict = readProgramStream(stream, image, nullptr);
    // The file is closed before the verdict is judged, so a refused file is closed too.
    if (file)
        file->Close();
    if (verdict != ProgramStreamVerdict::ok) {
        showRefusal(verdict);
        return false;
    }
    // Only an ok image gets here, so a damaged stream never replaces part of the records.
    takeOverPrograms(image);
    return true;
}

void Q9::takeOverPrograms(const ProgramStreamImage& image)
{
    Q9Program& editBuffer = programs[Q9Program::kEditBuffer];
    if (image.count == Q9Program::kRecordCount) {
        for (int r = 0; r < Q9Program::kRecordCount; ++r)
            programs[r] = image.records[r];
        // Passing false to selectProgram makes the recall happen even when the number equals the
        // current one.
        setCurrentProgram(image.currentProgram);
        // Recalling the current program brings its upper manual and settings;
        // the stream's edit buffer then becomes the live state.
        const Q9Program& kept = image.records[Q9Program::kEditBuffer];
        selectProgram(image.currentProgram, false);
        for (int i = 0; i < kParameterCount; ++i)
            if (!isLiveControl(i))
                setParameter(i, kept.value(i));
        // The edit buffer takes the stream's edit buffer name, replacing the name that
        // selectProgram copied from the recalled program.
        char name[Q9Program::kNameLength + 1];
        kept.getName(name);
        editBuffer.setName(name);
    } else {
        // Here count is 1, since readBody accepts only 1 or 121.
        const Q9Program& single = image.records.front();
        Q9Program& current = programs[getProgram()];
        char name[Q9Program::kNameLength + 1];
        single.getName(name);
        editBuffer.setName(name);
        current.setName(name);
        for (int i = 0; i < kParameterCount; ++i) {
            if (isLiveControl(i))
                continue;
            // The single program goes into the current program's slot as well as into the live
            // parameters.
            current.setValue(i, single.value(i));
            setParameter(i, single.value(i));
        }
    }
    // The name field reads the name again.
    editorSetParameter(DisplayTag::kName, 0.0f);
    updateDisplay();
}
