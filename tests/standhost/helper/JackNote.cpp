// jack-note CLIENT CHANNEL NOTE: a JACK client CLIENT with one MIDI output
// "out" that plays NOTE on CHANNEL (0-15) for a quarter second every half
// second, until it is ended. The server is JACK's default one.
#include <jack/jack.h>
#include <jack/midiport.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

jack_port_t* out = nullptr;
unsigned char channel = 0;
unsigned char note = 60;
jack_nframes_t frame = 0;
jack_nframes_t halfSecond = 22050;
volatile std::sig_atomic_t ended = 0;

int Process(jack_nframes_t frames, void*)
{
    void* buffer = jack_port_get_buffer(out, frames);
    jack_midi_clear_buffer(buffer);
    for (jack_nframes_t i = 0; i < frames; ++i, ++frame) {
        const jack_nframes_t at = frame % halfSecond;
        if (at == 0 || at == halfSecond / 2) {
            const unsigned char message[3] = {static_cast<unsigned char>((at == 0 ? 0x90 : 0x80) | channel), note, 100};
            jack_midi_event_write(buffer, i, message, 3);
        }
    }
    return 0;
}

void End(int)
{
    ended = 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    channel = static_cast<unsigned char>(std::atoi(argv[2]) & 0x0F);
    note = static_cast<unsigned char>(std::atoi(argv[3]) & 0x7F);
    jack_client_t* client = jack_client_open(argv[1], JackNoStartServer, nullptr);
    if (!client)
        return 1;
    halfSecond = jack_get_sample_rate(client) / 2;
    out = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    jack_set_process_callback(client, Process, nullptr);
    if (!out || jack_activate(client) != 0)
        return 1;
    std::signal(SIGTERM, End);
    std::signal(SIGINT, End);
    while (!ended)
        pause();
    jack_client_close(client);
    return 0;
}
