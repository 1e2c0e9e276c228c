// seedgen FOLDER: writes the fuzz targets' starting inputs with our own
// writers, one folder per target: a program file and a host chunk for the
// program-stream and typed-stream readers, and settings files for the
// settings reader, sessions in both byte orders for the session reader. The
// tonewheel sets and the default bank come from their
// own generators.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "ErrorScheme.h"
#include "IFile.h"
#include "Q9FileServices.h"
#include "Q9ProgramStream.h"
#include "SessionFile.h"
#include "SettingsFormat.h"
#include "StreamTag.h"

namespace {

namespace fs = std::filesystem;

// A program stream of count records from first (a program file holds the edit
// buffer alone), with the performance settings after it for a chunk.
bool writeStream(const fs::path& path, int first, int count, const Q9PerformanceSettings* performance)
{
    std::vector<Q9Program> records(Q9Program::kRecordCount);
    for (int r = 0; r < Q9Program::kRecordCount; ++r) {
        records[r].setName(("Seed " + std::to_string(r)).c_str());
        for (int i = 0; i < Q9Program::kValueCount; ++i)
            records[r].setValue(i, float((r + i) % 9) / 8.0f);
    }
    EPtr<IFileName> name;
    EPtr<IFile> file(IFile::FromBase(IFile::New()));
    if (!name.Get() || !file.Get())
        return false;
    name->SetFullPath(path.c_str());
    try {
        file->OpenWrite(name.Get());
        WriteFileTag(*file.Get());
        if (!writeProgramBody(*file.Get(), records.data(), first, count, 0))
            return false;
        if (performance)
            writePerformanceSettings(*file.Get(), *performance);
        file->Close();
    } catch (int) {
        std::fprintf(stderr, "seedgen: %s\n", PendingMessage ? PendingMessage->Compose().Text() : path.c_str());
        return false;
    }
    return true;
}

bool writeSettings(const fs::path& folder)
{
    settings::Document document;
    document.values.emplace("TonewheelDir", settings::Value {settings::Type::String, 0, "/home/player/Q9 Sets"});
    document.values.emplace("PresetDir", settings::Value {settings::Type::String, 0, "tab\there \\ and \x01"});
    document.values.emplace("AudioPort", settings::Value {settings::Type::Int32, -8, {}});
    document.kept.push_back("b Blob\t00ff");
    const std::string text = settings::Serialise(document);
    std::string crlf;
    for (const char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::ofstream(folder / "settings", std::ios::binary) << text;
    std::ofstream(folder / "settings-crlf", std::ios::binary) << crlf;
    return true;
}

// A stream that keeps what is written, for the session writer.
class Collect : public TInOut {
public:
    int WriteRaw(const void* data, int n) override
    {
        const auto* from = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), from, from + n);
        return n;
    }
    int ReadRaw(void*, int) override { return 0; }
    std::vector<unsigned char> bytes;
};

void put(std::ofstream& out, const std::vector<unsigned char>& bytes)
{
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The session as the host writes it, with the program chunk seed as the
// plug-in's state, and the same session in the Macintosh form: its tag, then
// every number big-endian.
bool writeSessions(const fs::path& folder, const fs::path& chunkFile)
{
    std::ifstream in(chunkFile, std::ios::binary);
    TSession session;
    session.chunk.assign(std::istreambuf_iterator<char>(in), {});
    session.upper = 3;
    session.filter = 0x00200004;
    session.through = 1;
    if (session.chunk.empty())
        return false;
    Collect pc;
    WriteSession(pc, session);
    std::ofstream golden(folder / "golden.q9s", std::ios::binary);
    put(golden, pc.bytes);
    std::vector<unsigned char> mac {0x3A, 2, 2, 0, 0};
    auto number = [&mac](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            mac.push_back(static_cast<unsigned char>(v >> shift));
    };
    const std::string title = "Q9 Session File";
    number(static_cast<std::uint32_t>(title.size()));
    mac.insert(mac.end(), title.begin(), title.end());
    for (std::uint32_t v :
        {100u, 0u, std::uint32_t(session.upper), std::uint32_t(session.lower), std::uint32_t(session.pedal),
            session.filter, std::uint32_t(session.through), std::uint32_t(session.chunk.size())})
        number(v);
    mac.insert(mac.end(), session.chunk.begin(), session.chunk.end());
    std::ofstream big(folder / "mac.q9s", std::ios::binary);
    put(big, mac);
    return golden.good() && big.good();
}

}  // namespace

int main(int argc, char** argv)
{
    const cli::Usage usage {
        "seedgen", "FOLDER", "Writes the fuzz targets' starting inputs, a folder for each, into FOLDER.\n"};
    if (const auto status = usage.Answer(cli::Arguments(argc, argv)))
        return *status;
    if (argc != 2)
        return usage.Wrong();
    InstallPluginFileServices();
    const fs::path root(argv[1]);
    for (const char* target : {"fuzz_program_stream", "fuzz_stream", "fuzz_settings", "fuzz_session"})
        fs::create_directories(root / target);
    Q9PerformanceSettings performance;
    performance.expression = 0.8f;
    performance.currentProgram = 61;
    performance.lowerSplit = 60;
    performance.pedalSplit = 48;
    performance.upperTranspose = -3;
    performance.maxTones = 75;
    performance.tonewheelSetId = 1;
    for (const char* target : {"fuzz_program_stream", "fuzz_stream"})
        if (!writeStream(root / target / "single.q9p", Q9Program::kEditBuffer, 1, nullptr) ||
            !writeStream(root / target / "chunk", 0, Q9Program::kRecordCount, &performance))
            return 1;
    if (!writeSessions(root / "fuzz_session", root / "fuzz_stream" / "chunk"))
        return 1;
    return writeSettings(root / "fuzz_settings") ? 0 : 1;
}
