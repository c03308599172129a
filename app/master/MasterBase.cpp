/*
 * Builds, once per process, a finished buffer around a table without fields, and reads back where
 * that table sits, so that EmptyRow has something to bind to.
 */
#include "app/master/MasterBase.h"

#include <flatbuffers/flatbuffers.h>

namespace MasterDetail {

const MasterData::Buffer& EmptyRowBuffer() {
    static const MasterData::Buffer buffer = [] {
        flatbuffers::FlatBufferBuilder builder;
        auto start = builder.StartTable();
        builder.Finish(flatbuffers::Offset<flatbuffers::Table>(builder.EndTable(start)));
        return std::make_shared<const MasterData::Bytes>(builder.GetBufferPointer(),
                                                         builder.GetBufferPointer() + builder.GetSize());
    }();
    return buffer;
}

// A finished FlatBuffer begins with a uoffset_t that holds its root table's offset from the
// buffer's start.
std::int32_t EmptyRowPosition() {
    return static_cast<std::int32_t>(flatbuffers::ReadScalar<flatbuffers::uoffset_t>(EmptyRowBuffer()->data()));
}

}  // namespace MasterDetail
