#include "OpenPorts.h"

#include <thread>

int TOpenPorts::TList::Find(int device) const
{
    for (int i = 0; i < count; ++i)
        if (devices[i] == device)
            return i;
    return -1;
}

void TOpenPorts::TList::Remove(int entry)
{
    for (int i = entry; i + 1 < count; ++i)
        devices[i] = devices[i + 1];
    --count;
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
