#pragma once

#include <cstddef>
#include <vector>

// Where the fields of a little-endian program stream lie: the tag, then
// every number (4 bytes) and every name's characters, in stream order.
struct StreamField {
    std::size_t offset;
    std::size_t size;
    bool number;
};

// The fields of a bank stream, with the performance settings of a chunk
// after it when there are bytes left.
std::vector<StreamField> streamFields(const std::vector<char>& stream);

// Where a record's name length and its values lie among the fields.
constexpr std::size_t kFieldsPerRecord = 2 + 54;
constexpr std::size_t recordField(int record)
{
    return 4 + std::size_t(record) * kFieldsPerRecord;
}
constexpr std::size_t valueField(int record, int index)
{
    return recordField(record) + 2 + std::size_t(index);
}

// The same stream as a big-endian writer would have written it.
std::vector<char> bigEndianCopy(const std::vector<char>& stream);

// Overwrites a number field.
void setInt(std::vector<char>& stream, const StreamField& field, int value);
void setFloat(std::vector<char>& stream, const StreamField& field, float value);
