#pragma once

#include <array>
#include <atomic>
#include <cstdint>

// The plug-in's outgoing MIDI between two audio blocks. The editor queues on
// the GUI thread and MIDI-driven parameter changes queue on the audio thread,
// while the audio thread empties the queue into the block it hands to the
// host. A bounded multi-producer queue with one sequence number per cell
// keeps that free of locks and of data races: a producer claims a cell by
// advancing the enqueue position, fills it and then publishes it; the one
// consumer takes only published cells. When the cells are full the newest
// event is dropped, so one block never carries more than kCapacity events.
//
// A drag of a control sends far more changes of one controller than a block
// holds, and the value it ends on is the one a receiver must get. So a
// controller change whose channel and controller already wait in the queue
// takes no cell of its own: it only replaces the waiting value, and the
// waiting event leaves with the newest value at its own place. Notes,
// program changes and everything else keep a cell each, in order.
class Q9MidiOutQueue {
public:
    static constexpr int kCapacity = 54;

    struct Message {
        std::uint8_t status = 0, data1 = 0, data2 = 0;
    };

    Q9MidiOutQueue();

    // Any thread. False when the queue is full and the event was dropped.
    bool push(Message message);

    // Consumer thread only: takes the next published event.
    bool pop(Message& message);

private:
    struct Cell {
        std::atomic<std::uint64_t> sequence {0};
        Message message;
    };

    // One per channel and controller: the newest value, and whether an
    // event of that controller waits in the queue for it.
    static constexpr std::uint16_t kWaiting = 0x100;
    static constexpr int kControllers = 16 * 128;

    bool claimCell(Message message);

    std::array<Cell, kCapacity> cells_;
    std::array<std::atomic<std::uint16_t>, kControllers> controllers_ {};
    alignas(64) std::atomic<std::uint64_t> enqueuePosition_ {0};
    alignas(64) std::uint64_t dequeuePosition_ = 0;
};
