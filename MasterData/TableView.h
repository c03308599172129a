#pragma once
// Views over table files. A table file is one FlatBuffers buffer whose root table has a single field `list`, the
// vector of rows. A view is a shared reference to the file's bytes plus the position of one table in them:
// copying a view copies those two, never column data, and the bytes live as long as any view of them.
//
// Views read in place through the flatc-generated accessors, which do not test bounds. That is sound only for a
// buffer that passed the Verifier of its root type: every way into a view that starts from raw bytes
// (`RootView::FromBuffer`, the `GetRootAs...` functions) verifies first and throws Sys::InvalidDataException
// otherwise. `Init` binds a view to a position that the caller has computed over such a verified buffer.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <flatbuffers/flatbuffers.h>

#include "platform/core/Exception.h"
#include "platform/core/NullableString.h"

namespace MasterData {

// The bytes of one table file. Never written after loading.
using Bytes = std::vector<std::uint8_t>;
using Buffer = std::shared_ptr<const Bytes>;

// Checks `bytes` with the Verifier of root type `FbRoot` and throws Sys::InvalidDataException naming `what`
// when the structure is damaged (truncated, offsets out of range, strings without terminator...). The Verifier
// checks structure, not content: a flipped bit in a scalar or in string bytes passes and reads as a wrong value.
template <class FbRoot>
void VerifyRootOrThrow(const std::uint8_t* data, std::size_t size, std::string_view what) {
    if (data == nullptr || size < sizeof(flatbuffers::uoffset_t) ||
        size > FLATBUFFERS_MAX_BUFFER_SIZE) {
        throw Sys::InvalidDataException("table file \"" + std::string(what) + "\" is damaged: wrong size");
    }
    flatbuffers::Verifier verifier(data, size);
    if (!verifier.VerifyBuffer<FbRoot>(nullptr)) {
        throw Sys::InvalidDataException("table file \"" + std::string(what) + "\" is damaged: verification failed");
    }
}

class TableView {
public:
    // The default view carries no data; reading a column from it throws Sys::NullReferenceException.
    TableView() = default;
    TableView(int32_t position, Buffer buffer) { Init(position, std::move(buffer)); }

    // Binds the view to the table at `position` of `buffer` (a verified buffer; the position of one of its tables).
    void Init(int32_t position, Buffer buffer) {
        if (buffer && (position < 0 || static_cast<std::size_t>(position) + sizeof(flatbuffers::soffset_t) >
                                           buffer->size())) {
            throw Sys::ArgumentOutOfRangeException("table position outside the buffer");
        }
        _buffer = std::move(buffer);
        _position = _buffer ? position : 0;
    }

    const Buffer& ByteBuffer() const noexcept { return _buffer; }
    int32_t Position() const noexcept { return _position; }
    bool HasData() const noexcept { return static_cast<bool>(_buffer); }

    // Two views are equal when they look at the same table of the same bytes.
    friend bool operator==(const TableView& a, const TableView& b) noexcept {
        return a._buffer == b._buffer && a._position == b._position;
    }

protected:
    const std::uint8_t* Address() const {
        if (!_buffer) throw Sys::NullReferenceException("a column was read from an empty table view");
        return _buffer->data() + _position;
    }

    // Position of a table that the generated reader found inside this view's buffer.
    int32_t PositionOf(const void* table) const {
        return static_cast<int32_t>(static_cast<const std::uint8_t*>(table) - _buffer->data());
    }

    static Sys::NullableString Str(const flatbuffers::String* s) {
        if (s == nullptr) return {};
        return Sys::NullableString(std::string(s->c_str(), s->size()));
    }

    // The UTF-8 bytes of a string column as a segment of the buffer (no copy; valid while the buffer lives).
    static std::optional<std::span<const std::uint8_t>> StrBytes(const flatbuffers::String* s) {
        if (s == nullptr) return std::nullopt;
        return std::span<const std::uint8_t>(s->Data(), s->size());
    }

private:
    Buffer _buffer;
    int32_t _position = 0;
};

// Verifies `buffer` as a whole table of the view's type (`View::FbType` at the root offset in the first four bytes)
// and binds a view to it. `what` names the table in the error.
template <class View>
View BindRoot(Buffer buffer, std::string_view what) {
    if (!buffer) throw Sys::ArgumentNullException("buffer");
    VerifyRootOrThrow<typename View::FbType>(buffer->data(), buffer->size(), what);
    auto position = static_cast<int32_t>(flatbuffers::ReadScalar<flatbuffers::uoffset_t>(buffer->data()));
    View view;
    view.Init(position, std::move(buffer));
    return view;
}

// Base of every row view; `FbRow` is the flatc-generated table type.
template <class FbRow>
class RowView : public TableView {
public:
    using TableView::TableView;
    using FbType = FbRow;

protected:
    const FbRow& Fb() const { return *reinterpret_cast<const FbRow*>(Address()); }
};

// Base of every root view; `FbRoot` is the flatc-generated root type, `Row` the row view.
template <class FbRoot, class Row>
class RootView : public TableView {
public:
    using TableView::TableView;
    using FbType = FbRoot;
    using RowType = Row;

    // Number of rows; 0 when the root has no `list`.
    int32_t ListLength() const {
        auto* list = Fb().List();
        return list ? static_cast<int32_t>(list->size()) : 0;
    }

    // The row at index j; no value when the root has no `list`. An index outside 0 .. ListLength() - 1 throws
    // Sys::ArgumentOutOfRangeException.
    std::optional<Row> List(int32_t j) const {
        auto* list = Fb().List();
        if (list == nullptr) return std::nullopt;
        if (j < 0 || static_cast<flatbuffers::uoffset_t>(j) >= list->size()) {
            throw Sys::ArgumentOutOfRangeException("row index " + std::to_string(j) + " outside the table");
        }
        return Row(PositionOf(list->Get(static_cast<flatbuffers::uoffset_t>(j))), ByteBuffer());
    }

    // The row whose `id` equals `key`, by binary search; only reliable when the rows are sorted by `id`.
    std::optional<Row> ListByKey(int32_t key) const {
        auto* list = Fb().List();
        if (list == nullptr) return std::nullopt;
        auto* row = list->LookupByKey(key);
        if (row == nullptr) return std::nullopt;
        return Row(PositionOf(row), ByteBuffer());
    }

    // Every row in file order.
    std::vector<Row> ToList() const {
        std::vector<Row> rows;
        int32_t n = ListLength();
        for (int32_t j = 0; j < n; ++j) {
            if (auto row = List(j)) rows.push_back(*row);
        }
        return rows;
    }

protected:
    const FbRoot& Fb() const { return *reinterpret_cast<const FbRoot*>(Address()); }
};

}  // namespace MasterData
