#pragma once

#include <cstring>
#include <vector>

#include "TInOut.h"

// A stream over a byte vector for the typed-stream tests; writes beyond
// room bytes are cut short, as a full device would.
class ByteStream : public TInOut {
public:
    explicit ByteStream(std::vector<unsigned char> bytes = {}, std::size_t room = SIZE_MAX)
        : bytes_(std::move(bytes)), room_(room)
    {
    }

    int WriteRaw(const void* data, int n) override
    {
        std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(n), room_ - std::min(room_, bytes_.size()));
        const auto* from = static_cast<const unsigned char*>(data);
        bytes_.insert(bytes_.end(), from, from + count);
        return static_cast<int>(count);
    }

    int ReadRaw(void* data, int n) override
    {
        std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(n), bytes_.size() - position_);
        if (count > 0) {
            std::memcpy(data, bytes_.data() + position_, count);
        }
        position_ += count;
        return static_cast<int>(count);
    }

    const std::vector<unsigned char>& Bytes() const { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
    std::size_t room_;
    std::size_t position_ = 0;
};
