/*
 * Maps a little-endian bank stream into fields and rewrites it for the format tests. streamFields
 * walks the stream by its record count and each name's length, bigEndianCopy reverses every number
 * field it finds, and setInt and setFloat overwrite one field's four bytes in the machine's byte
 * order.
 */
#include "StreamLayout.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

std::int32_t intAt(const std::vector<char>& stream, std::size_t offset)
{
    std::int32_t value = 0;
    std::memcpy(&value, stream.data() + offset, 4);
    return value;
}

}  // namespace

std::vector<StreamField> streamFields(const std::vector<char>& stream)
{
    // A five-byte tag opens the stream, so the record count, the third number, lies at 5 + 4 + 4 =
    // 13.
    std::vector<StreamField> fields {{0, 5, false}};
    std::size_t at = 5;
    const auto number = [&] {
        fields.push_back({at, 4, true});
        at += 4;
    };
    for (int i = 0; i < 3; ++i)
        number();  // magic, version, count
    const std::int32_t count = intAt(stream, 13);
    for (int r = 0; r < count; ++r) {
        // Each record is a name length, that many name bytes, then 54 values.
        const std::size_t length = std::size_t(intAt(stream, at));
        number();
        fields.push_back({at, length, false});
        at += length;
        for (int i = 0; i < 54; ++i)
            number();
    }
    while (at + 4 <= stream.size())
        number();  // current program, expression, performance
    return fields;
}

std::vector<char> bigEndianCopy(const std::vector<char>& stream)
{
    std::vector<char> copy = stream;
    copy[1] = copy[2] = 2;
    for (const StreamField& field : streamFields(stream))
        if (field.number)
            std::reverse(copy.begin() + std::ptrdiff_t(field.offset), copy.begin() + std::ptrdiff_t(field.offset + 4));
    return copy;
}

void setInt(std::vector<char>& stream, const StreamField& field, int value)
{
    std::memcpy(stream.data() + field.offset, &value, 4);
}

void setFloat(std::vector<char>& stream, const StreamField& field, float value)
{
    setInt(stream, field, std::bit_cast<int>(value));
}
