// jack-note CLIENT CHANNEL NOTE: a JACK client CLIENT with one MIDI output
// "out" that plays NOTE on CHANNEL (0-15) for a quarter second every half
// second, until it is ended.
// jack-note --hold CLIENT CHANNEL NOTE...: the same client, which plays each
// NOTE on once at SIGUSR1 and holds them until it is ended.
// The server is JACK's default one.
#include <jack/jack.h>
#include <jack/midiport.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

jack_port_t* out = nullptr;
unsigned char channel = 0;
std::vector<unsigned char> notes;
bool hold = false;
jack_nframes_t frame = 0;
jack_nframes_t halfSecond = 22050;
volatile std::sig_atomic_t ended = 0;
volatile std::sig_atomic_t asked = 0;
bool played = false;

void Write(void* buffer, jack_nframes_t at, unsigned char status, unsigned char note)
{
    const unsigned char message[3] = {static_cast<unsigned char>(status | channel), note, 100};
    jack_midi_event_write(buffer, at, message, 3);
}

int Process(jack_nframes_t frames, void*)
{
    void* buffer = jack_port_get_buffer(out, frames);
    jack_midi_clear_buffer(buffer);
    if (hold) {
        if (asked && !played)
            for (unsigned char note : notes)
                Write(buffer, 0, 0x90, note);
        played = played || asked;
        return 0;
    }
    for (jack_nframes_t i = 0; i < frames; ++i, ++frame) {
        const jack_nframes_t at = frame % halfSecond;
        if (at == 0 || at == halfSecond / 2)
            Write(buffer, i, at == 0 ? 0x90 : 0x80, notes[0]);
    }
    return 0;
}

void End(int)
{
    ended = 1;
}

void Ask(int)
{
    asked = 1;
}

}  // namespace

int main(int argc, char** argv)
{
    hold = argc > 1 && std::strcmp(argv[1], "--hold") == 0;
    char** words = argv + (hold ? 2 : 1);
    const int count = argc - (hold ? 2 : 1);
    if (hold ? count < 3 : count != 3)
        return 2;
    channel = static_cast<unsigned char>(std::atoi(words[1]) & 0x0F);
    for (int i = 2; i < count; ++i)
        notes.push_back(static_cast<unsigned char>(std::atoi(words[i]) & 0x7F));
    std::signal(SIGTERM, End);
    std::signal(SIGINT, End);
    std::signal(SIGUSR1, Ask);
    jack_client_t* client = jack_client_open(words[0], JackNoStartServer, nullptr);
    if (!client)
        return 1;
    halfSecond = jack_get_sample_rate(client) / 2;
    out = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    jack_set_process_callback(client, Process, nullptr);
    if (!out || jack_activate(client) != 0)
        return 1;
    while (!ended)
        pause();
    jack_client_close(client);
    return 0;
}
