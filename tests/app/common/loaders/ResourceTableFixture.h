/*
 * Serialises a list of rows into a finished FlatBuffers buffer and opens that buffer as a resource
 * table for a test.
 */
#pragma once
// A resource table built in the test, installed for the loaders.

#include <flatbuffers/flatbuffers.h>

#include <memory>
#include <string>
#include <vector>

#include "MasterData/Tables.h"
#include "app/common/loaders/ResourceTable.h"

namespace LoaderTest {

struct Row {
    int id, type;
    const char* path;  // null: no path column
};

inline std::shared_ptr<MasterResourceTable> MakeTable(const std::vector<Row>& rows) {
    flatbuffers::FlatBufferBuilder builder;
    std::vector<flatbuffers::Offset<MasterData::Fb::ResourceData>> offsets;
    for (const auto& r : rows) {
        // A null path gives a zero offset, which leaves the field out of the record. Strings must
        // be built before the record that holds them, as FlatBuffers does not nest.
        auto path = r.path ? builder.CreateString(r.path) : flatbuffers::Offset<flatbuffers::String>();
        offsets.push_back(MasterData::ResourceData::CreateResourceData(builder, r.id, r.type, 0, path));
    }
    // Sorts by the record's key, so callers may list rows in any order and binary search by key
    // still works.
    auto list = MasterData::ResourceData::CreateSortedVectorOfResourceData(builder, offsets);
    builder.Finish(MasterData::ResourceDatas::CreateResourceDatas(builder, list));
    auto* p = builder.GetBufferPointer();
    // The builder frees its memory on return, so the bytes are copied out first.
    auto buffer = std::make_shared<const MasterData::Bytes>(p, p + builder.GetSize());
    return std::make_shared<MasterResourceTable>(MasterData::ResourceDatas::GetRootAsResourceDatas(buffer));
}

}  // namespace LoaderTest
