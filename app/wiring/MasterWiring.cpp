#include "app/wiring/MasterWiring.h"

#include <memory>

#include "app/common/loaders/ResourceTable.h"
#include "app/common/services/SpriteManager.h"
#include "app/common/ui/TextSetter.h"
#include "app/common/state/RuntimeData.h"
#include "app/common/state/StateMaster.h"
#include "app/master/MasterManager.h"
#include "app/master/MasterText.h"

namespace {

// The client state's lookups over the manager's wrappers. Every call reads the wrapper as it is now: a reload
// replaces the rows, so nothing is kept between calls.
class MasterManagerStateMaster final : public IStateMaster {
public:
    explicit MasterManagerStateMaster(MasterManager& masters) : _masters(masters) {}

    std::optional<std::int32_t> MissionCategory(std::int32_t missionId) const override {
        auto row = Masters().Mission().GetItemById(missionId);
        if (!row) return std::nullopt;
        return row->Category();
    }

    std::optional<std::int32_t> AdvertisementViewCount(std::int32_t advertisementId) const override {
        const MasterAdvertisement& advertisement = Masters().Advertisement();
        // GetId logs the table's miss line; the row is then read without a second line.
        if (!advertisement.GetId(advertisementId)) return std::nullopt;
        auto row = advertisement.TryGetById(advertisementId);
        if (!row) return std::nullopt;
        return row->ViewCount();
    }

    std::int32_t GameConstantInt(std::string_view key) const override {
        return Masters().GameConstant().GetInt(key);
    }

    std::vector<StateMasterRows::LvCap> LvCapList() const override {
        std::vector<StateMasterRows::LvCap> result;
        if (const auto& list = Masters().LvCap().LvCapList()) {
            result.reserve(list->size());
            for (const auto& row : *list) {
                result.push_back({row.Rank(), row.LvLimit(), row.NextCost(), row.LimitOverStart(),
                                  row.LimitOverCount(), row.CostumeVariation()});
            }
        }
        return result;
    }

    std::vector<StateMasterRows::LvUp> LvUpList() const override {
        std::vector<StateMasterRows::LvUp> result;
        if (const auto& list = Masters().LvUp().LvUpList()) {
            result.reserve(list->size());
            for (const auto& row : *list) result.push_back({row.Id(), row.GrowthType(), row.CalcType(), row.Ratio()});
        }
        return result;
    }

    std::vector<StateMasterRows::ShopItemSet> ShopItemSetList() const override {
        std::vector<StateMasterRows::ShopItemSet> result;
        if (const auto& list = Masters().ShopItemSet().ShopItemSetList()) {
            result.reserve(list->size());
            for (const auto& row : *list) result.push_back({row.ItemId(), row.CostValue()});
        }
        return result;
    }

    std::vector<StateMasterRows::StoryCondition> StoryConditionList() const override {
        std::vector<StateMasterRows::StoryCondition> result;
        if (const auto& list = Masters().StoryCondition().StoryConditionList()) {
            result.reserve(list->size());
            for (const auto& row : *list) result.push_back({row.StoryId(), row.Conditions(), row.Val()});
        }
        return result;
    }

    std::vector<StateMasterRows::HomeTalk> HomeTalkList() const override {
        const auto& list = Masters().HomeTalk().HomeTalkList();
        std::vector<StateMasterRows::HomeTalk> result;
        result.reserve(list.size());
        for (const auto& row : list) result.push_back({row.Condition(), row.CueName().Value()});
        return result;
    }

private:
    MasterManager& Masters() const { return _masters; }
    MasterManager& _masters;
};

// The loaders' resource table over the manager's resource wrapper: its path index (the later row of a path
// wins, paths of earlier loads keep their ids) and its rows.
class MasterManagerResourceTable final : public IResourceTable {
public:
    explicit MasterManagerResourceTable(MasterManager& masters) : _masters(masters) {}

    std::optional<int> Path2Id(const std::string& path) const override {
        const MasterResourceData& resources = _masters.ResourceData();
        if (auto id = resources.TryPath2Id(path)) return *id;
        // The wrapper's own line for a path it does not list. Its answer, 0, is not taken as an id: an unknown
        // path loads nothing rather than whatever row 0 may be.
        (void)resources.Path2Id(path);
        return std::nullopt;
    }

    std::optional<ResourceEntry> TryGetById(int id) const override {
        auto row = _masters.ResourceData().TryGetById(id);
        if (!row) return std::nullopt;
        return ResourceEntry{row->Id(), row->Type(), row->Path()};
    }

private:
    MasterManager& _masters;
};

}  // namespace

void MasterWiring::Install() { Install(MasterManager::Instance()); }

void MasterWiring::Install(MasterManager& masters) {
    MasterManager::MasterCryptoKey() = [] { return RuntimeData::Instance().ServerInfo.MasterCryptoKey.Value(); };
    MasterTextLanguage() = [] { return static_cast<int>(RuntimeData::Instance().LocalSaveData.OptionSettings().LanguageType.Value()); };

    StateMaster::Install(std::make_shared<MasterManagerStateMaster>(masters));

    using Common::View::MasterType;
    Common::View::TextSetterSource::IsInitialized = [&masters](MasterType type) {
        return type == MasterType::local ? masters.IsLocalInitialized() : masters.IsInitialized();
    };
    // A key the local table lacks raises the table's own KeyNotFoundException; a missing remote key logs and
    // answers "".
    Common::View::TextSetterSource::GetTextByKey = [&masters](MasterType type, const std::string& key) {
        Sys::NullableString text =
            type == MasterType::local ? masters.LocalText().GetTextByKey(key) : masters.Text().GetTextByKey(key);
        return text.Value();
    };

    ItemIconSource::IconFileOf = [&masters](int itemId) { return masters.Item().GetIconFileName(itemId); };
    ResourceTables::Install(std::make_shared<MasterManagerResourceTable>(masters));
}
