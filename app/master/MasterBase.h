#pragma once
// Base of the master-table wrappers: fetches the table's root from the master-data manager, indexes the rows by
// id, logs what is wrong with the data and hands the row list to the concrete wrapper (OnBaseInitialized).
//
// Rows are views sharing their table's bytes, so the index and lists keep a released table readable until the
// next successful initialisation replaces them. A failed initialisation (table not loaded) changes nothing.
//
// The empty row that a missed GetById returns is bound to a table without columns: every column reads as its
// type's default (0, false, a null string), so a caller that reads it anyway gets defaults, never a crash.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "MasterData/Tables.h"
#include "framework/MasterDataManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Exception.h"

namespace MasterDetail {
// One shared table file holding a single table without fields, and that table's position.
const MasterData::Buffer& EmptyRowBuffer();
std::int32_t EmptyRowPosition();
}  // namespace MasterDetail

template <class TValue, class TArray>
class MasterBase {
public:
    using Dictionary = std::unordered_map<std::int32_t, TValue>;

    virtual ~MasterBase() = default;

    // The table's name in every log line (the row type's name).
    virtual std::string_view Name() const = 0;

    void Initialize() { Initialize(Orvane::MasterDataManager::Instance()); }
    void Initialize(Orvane::MasterDataManager& manager) {
        std::optional<TArray> root = manager.template Get<TArray>();
        if (!root) {
            Sys::Debug::LogError("マスターデータ " + std::string(Name()) + " は読み込まれていません。");
            return;
        }
        std::vector<TValue> list = ToList(*root);
        auto dictionary = std::make_shared<Dictionary>();
        dictionary->reserve(list.size());
        bool duplicate = false;
        for (const TValue& row : list) {
            std::int32_t id = GetId(row);
            if (!dictionary->emplace(id, row).second) {
                Sys::Debug::LogError("マスターデータ " + std::string(Name()) +
                                     " でIDが重複しています。\nArgumentException: An item with the same key has "
                                     "already been added. Key: " +
                                     std::to_string(id));
                duplicate = true;
                break;
            }
        }
        if (!duplicate) _dictionary = std::move(dictionary);
        if (Count() == 0) {
            Sys::Debug::LogWarning("マスターデータ " + std::string(Name()) +
                                   " のデータが１つも存在しません。マスターデータを確認してください。");
        }
        OnBaseInitialized(list);
    }

    // The row with that id; on a miss an error line and the empty row.
    TValue GetById(std::int32_t id) const {
        if (_dictionary) {
            if (auto found = _dictionary->find(id); found != _dictionary->end()) return found->second;
        }
        std::string error = _dictionary ? "KeyNotFoundException: The given key '" + std::to_string(id) +
                                              "' was not present in the dictionary."
                                        : std::string("NullReferenceException: the id index has not been built.");
        Sys::Debug::LogError("マスターデータ." + std::string(Name()) + " Id:" + std::to_string(id) +
                             " が存在しませんでした。\n" + error);
        return EmptyRow();
    }

    std::optional<TValue> TryGetById(std::int32_t id) const {
        if (!_dictionary) return std::nullopt;
        auto found = _dictionary->find(id);
        if (found == _dictionary->end()) return std::nullopt;
        return found->second;
    }
    bool TryGetById(std::int32_t id, TValue& value) const {
        if (auto row = TryGetById(id)) {
            value = *row;
            return true;
        }
        value = EmptyRow();
        return false;
    }

    bool Contains(std::int32_t key) const { return _dictionary && _dictionary->count(key) != 0; }
    int Count() const { return _dictionary ? static_cast<int>(_dictionary->size()) : 0; }

    // A read-only view over the current index (not a copy: a later initialisation makes a new index, and this
    // view goes on showing the old one). None, with a warning, while there is no index or it is empty.
    std::shared_ptr<const Dictionary> GetDictionary() const {
        if (Count() == 0) {
            Sys::Debug::LogWarning(std::string(Name()) + ":マスターデータが初期化されていないためデータがありません");
            return nullptr;
        }
        return _dictionary;
    }

    // The row value that answers a miss: every column reads as its default.
    static TValue EmptyRow() {
        TValue row;
        row.Init(MasterDetail::EmptyRowPosition(), MasterDetail::EmptyRowBuffer());
        return row;
    }

protected:
    // The row when the index holds the id; otherwise the error line "{id}：指定したidが{word}マスターデータに存在しません。".
    std::optional<TValue> FindLogged(std::int32_t id, std::string_view word) const {
        if (Contains(id)) return GetById(id);
        Sys::Debug::LogError(std::to_string(id) + "：指定したidが" + std::string(word) + "マスターデータに存在しません。");
        return std::nullopt;
    }

    virtual std::vector<TValue> ToList(const TArray& root) { return MasterData::FlatBuffersExtension::ToList(root); }
    virtual std::int32_t GetId(const TValue& row) const { return row.Id(); }
    virtual void OnBaseInitialized(const std::vector<TValue>& list) { (void)list; }

private:
    std::shared_ptr<const Dictionary> _dictionary;
};

// A wrapper that keeps the rows of every initialisation in file order; the list is none before the first one.
template <class TValue, class TArray>
class MasterListBase : public MasterBase<TValue, TArray> {
protected:
    void OnBaseInitialized(const std::vector<TValue>& list) override { _list = list; }
    std::optional<std::vector<TValue>> _list;
};

// The same with a list that starts empty.
template <class TValue, class TArray>
class MasterEmptyListBase : public MasterBase<TValue, TArray> {
protected:
    void OnBaseInitialized(const std::vector<TValue>& list) override { _list = list; }
    std::vector<TValue> _list;
};
