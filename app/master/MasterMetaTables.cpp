/*
 * Answers queries on master rows by walking a table's list in order: the filters copy out the
 * matching rows, and the gacha search with three conditions stops at its first match. The
 * advertisement reward lookups instead fetch a comma-separated column of one row and take a single
 * number out of it by index.
 */
#include "app/master/MasterMetaTables.h"

#include "platform/core/Parse.h"

namespace {

// Copies the matches in source order, so the result stays usable after the table's list is
// replaced.
template <class Row, class Pred>
std::vector<Row> Filter(const std::vector<Row>& list, Pred pred) {
    std::vector<Row> rows;
    for (const auto& row : list) {
        if (pred(row)) rows.push_back(row);
    }
    return rows;
}

}  // namespace

std::vector<MasterData::LoginBonus> MasterLoginBonus::GetLoginBonusListByType(LoginBonusType loginBonusType) const {
    // The row stores its type as a plain integer, so the enum is converted once before comparing:
    // LoginStampBonus finds the rows whose Type() is 3.
    const auto type = static_cast<std::int32_t>(loginBonusType);
    return Filter(_list, [type](const MasterData::LoginBonus& row) { return row.Type() == type; });
}

std::vector<MasterData::LoginBonusCondition> MasterLoginBonusCondition::GetLoginBonusConditionsListByBonusId(
    std::int32_t bonusId) const {
    return Filter(_list, [bonusId](const MasterData::LoginBonusCondition& row) { return row.BonusId() == bonusId; });
}

std::vector<MasterData::GachaGroup> MasterGachaGroup::GetGachaGroupListByGachaCampaignId(
    std::int32_t gachaCampaignsId) const {
    return Filter(_list, [gachaCampaignsId](const MasterData::GachaGroup& row) {
        return row.GachaCampaignsId() == gachaCampaignsId;
    });
}

// Writes value on both paths, so nothing the caller held in it survives a miss.
bool MasterGachaGroup::GetGachaGroupListByGachaCampaignId(std::int32_t gachaCampaignsId, std::int32_t itemId,
                                                          std::int32_t dischargeQuantity,
                                                          MasterData::GachaGroup& value) const {
    for (const auto& row : _list) {
        if (row.GachaCampaignsId() == gachaCampaignsId && row.ConsumeItemId() == itemId &&
            row.DischargeQuantity() == dischargeQuantity) {
            value = row;
            return true;
        }
    }
    value = EmptyRow();
    return false;
}

std::optional<std::int32_t> MasterAdvertisement::GetId(std::int32_t id) const {
    if (auto row = FindLogged(id, "Advertisement")) return row->Id();
    return std::nullopt;
}

// The id serves only the error line. As 0 may also be a listed number, the returned value alone
// does not tell a failure from a real entry.
std::int32_t MasterAdvertisement::Element(const Sys::NullableString& list, std::int32_t id, std::int32_t index) const {
    if (auto value = Sys::ListElementInt32(list.View(), index)) return *value;
    Sys::Debug::LogError("Advertisement:choose reward index " + std::to_string(index) + " of id " +
                         std::to_string(id) + " is no number of the list");
    return 0;
}

std::int32_t MasterAdvertisement::GetChooseRewardItemId(std::int32_t id, std::int32_t index) const {
    // Leaves before the column is fetched, so index -1 causes no row lookup and no log line, even
    // for an unknown id.
    if (index == -1) return -1;
    return Element(GetChooseRewardItemIds(id), id, index);
}

std::int32_t MasterAdvertisement::GetChooseRewardItemNum(std::int32_t id, std::int32_t index) const {
    // Same rule as for the item ids, so one index can be passed to both methods to get an item and
    // its number.
    if (index == -1) return -1;
    return Element(GetChooseRewardItemNums(id), id, index);
}
