#pragma once
// The costume and accessory tabs in the Home scene as the program builds it, against the local game server
// (the tapping game's home fixture): a player seeded with items, a spot and placements, and helpers to reach the
// tabs, the heroine's skeleton, the rows and the calls the server received.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/api/HomeAPI.h"
#include "app/home/accessory/AccessoryConst.h"
#include "app/home/accessory/TabAccessoryPresenter.h"
#include "app/home/costume/TabCostumePresenter.h"
#include "framework/Events.h"
#include "tests/app/home/HomeFixture.h"

namespace CostumeTest {

namespace M = ::Server::Models;

inline constexpr std::int32_t SpotSchool = 50001;  // indoor school shoes; slots floor, wall
inline constexpr std::int32_t SpotOut = 50002;     // outdoor shoes; slots wall, wall
inline constexpr std::int32_t SpotRoom = 50003;    // no shoes; slots floor, floor
inline constexpr std::int32_t Uniform = 30001;     // two looks, no second shoes
inline constexpr std::int32_t Onepiece = 30002;    // one look, hand part and finger replacement
inline constexpr std::int32_t Stage = 30003;       // three looks
inline constexpr std::int32_t Mic = 40001;         // hand
inline constexpr std::int32_t Vase = 40002;        // floor
inline constexpr std::int32_t Plush = 40003;       // wall

class CostumeFixture : public ClickerTest::HomeFixture {
protected:
    static M::UserPlacement Placement(std::int32_t spot, std::int32_t type, std::int32_t item, std::int32_t slot) {
        M::UserPlacement p;
        p.SpotItemId = spot;
        p.PlacementType = type;
        p.PlaceItemId = item;
        p.Slot = slot;
        return p;
    }
    // A player at base level 10 with plenty of hearts on `spot`, holding these items and placements; the client
    // holds that home record, as the title leaves it (unless not `fetched`: then the tapping game's start-up in
    // Home fetches it, after the tabs' start).
    void SeedDressing(std::int32_t spot, std::vector<M::UserLevelItem> items, std::vector<M::UserPlacement> placements,
                      bool fetched = true) {
        Seed([&](DevServer::GameUser& user) {
            user.Home.Level = 10;
            user.Home.HeartCount = 1e12;
            user.Home.PlaceItemId = spot;
            user.LevelItems = items;
            user.Placements = placements;
        });
        if (!fetched) return;
        HomeAPI api;
        ASSERT_TRUE(Await(api.GetHomeInfo()));
    }
    static Engine::Ref<TabCostumePresenter> CostumeTab() { return Orvane::Events::GetReference<TabCostumePresenter>(); }
    static TabCostumeView& Costumes() { return *CostumeTab()->_view; }
    static Engine::Ref<TabAccessoryPresenter> AccessoryTab() { return Orvane::Events::GetReference<TabAccessoryPresenter>(); }
    static TabAccessoryView& Accessories() { return *AccessoryTab()->_view; }
    static TabAccessoryModel& AccessoryModel() { return *AccessoryTab()->_model; }
    static Skeleton::SkeletonInstance& Heroine() { return Costumes()._anmLumora->Skeleton(); }
    static std::string Skin() {
        const auto* skin = Heroine().Skin();
        return skin ? skin->name : std::string();
    }
    static std::string Attachment(const std::string& slot) { return Heroine().GetAttachment(slot); }
    // The four shoe slots: left, right, left back, right back.
    static std::vector<std::string> Shoes() {
        return {Attachment("00_lumora_shoes_L"), Attachment("00_lumora_shoes_R"), Attachment("00_lumora_shoes_L_back"),
                Attachment("00_lumora_shoes_R_back")};
    }
    static std::string Playing(Skeleton::SkeletonAnimation& figure) {
        auto entry = figure.AnimationState().GetCurrent(0);
        return entry ? entry->AnimationName() : std::string();
    }
    static CostumeItem& CostumeRow(std::int32_t id) {
        for (const auto& row : Costumes()._costumeItems)
            if (row->Id() == id) return *row;
        throw std::runtime_error("no costume row " + std::to_string(id));
    }
    static AccessoryItem& AccessoryRow(std::int32_t id) {
        for (const auto& row : Accessories()._accessoryItems)
            if (row->Id() == id) return *row;
        throw std::runtime_error("no accessory row " + std::to_string(id));
    }
    // Home entered, every row of both tabs filled.
    void EnterHomeWithRows() {
        EnterHome();
        RunUntil([&] {
            for (const auto& row : Costumes()._costumeItems)
                if (row->_txtCostumeName->GetText().empty()) return false;
            return Costumes()._costumeItems.size() == 3 && Accessories()._accessoryItems.size() >= 3;
        });
        ASSERT_EQ(Costumes()._costumeItems.size(), 3u) << "one row per master costume";
        // The accessory rows' icons (none in the sample content) and names.
        Step(3);
    }
    std::vector<M::SetLayoutRequest> Layouts() const { return Bodies<M::SetLayoutRequest>("/home/set_layout", _enteredAt); }
    void RunUntilLayouts(std::size_t count) {
        RunUntil([&] { return Layouts().size() >= count && Orvane::Network::NetworkModelBase::ApiRequests().empty(); });
        ASSERT_GE(Layouts().size(), count) << ::testing::PrintToString(PathsSinceEnter());
    }
    // The server's placements of the player: (spot, placement type, item, slot), sorted.
    std::vector<std::tuple<int, int, int, int>> ServerPlacements() {
        std::vector<std::tuple<int, int, int, int>> list;
        const auto user = _game->FindUser(UserId());  // held: the loop reads its placements
        if (!user) return list;
        for (const auto& p : user->Placements)
            list.emplace_back(p.SpotItemId, p.PlacementType, p.PlaceItemId, p.Slot);
        std::sort(list.begin(), list.end());
        return list;
    }
};

}  // namespace CostumeTest
