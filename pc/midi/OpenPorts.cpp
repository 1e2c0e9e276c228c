#include "OpenPorts.h"

#include <thread>

int TOpenPorts::FindInput(int device) const
{
    for (int i = 0; i < inputCount; ++i)
        if (inputs[i] == device)
            return i;
    return -1;
}

int TOpenPorts::FindOutput(int device) const
{
    for (int i = 0; i < outputCount; ++i)
        if (outputs[i] == device)
            return i;
    return -1;
}

TOpenPortsCell::TOpenPortsCell() : current_(new TOpenPorts) { }

TOpenPortsCell::~TOpenPortsCell()
{
    delete current_.load();
}

TOpenPortsCell::Reader::Reader(const TOpenPortsCell& cell) : cell_(cell)
{
    cell_.readers_.fetch_add(1);
    ports_ = cell_.current_.load();
}

TOpenPortsCell::Reader::~Reader()
{
    cell_.readers_.fetch_sub(1);
}

void TOpenPortsCell::Publish(const TOpenPorts& next)
{
    const TOpenPorts* old = current_.exchange(new TOpenPorts(next));
    // A reader counted now may hold the old snapshot; one that comes after a
    // moment of no readers can only find the new one.
    while (readers_.load() != 0)
        std::this_thread::yield();
    delete old;
}
