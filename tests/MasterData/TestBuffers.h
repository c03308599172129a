/*
 * Turns a finished FlatBufferBuilder or a file on disk into a shared, read-only byte buffer.
 */
#pragma once
// Helpers of the master-data tests: table files built in memory.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <flatbuffers/flatbuffers.h>

#include "MasterData/Tables.h"

namespace MasterDataTest {

inline MasterData::Buffer ToBuffer(const flatbuffers::FlatBufferBuilder& builder) {
    // The builder must already be finished, as GetBufferPointer asserts on it; the bytes are
    // copied, so the builder may go away afterwards.
    const auto* p = builder.GetBufferPointer();
    return std::make_shared<const MasterData::Bytes>(p, p + builder.GetSize());
}

inline MasterData::Buffer ReadBuffer(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::make_shared<const MasterData::Bytes>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace MasterDataTest
