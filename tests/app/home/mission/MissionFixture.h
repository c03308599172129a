#pragma once
// The missions tab in the Home scene as the program builds it (the home fixture of the tapping game), with a
// missions table of its own that the client and the in-process game server share: daily, free and event
// missions of every kind the rows tell apart. A test seeds the player's missions on the server, then fetches them
// or opens the tab, and answers the dialogs through their buttons.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Server/Models/MissionModels.h"
#include "app/api/MissionAPI.h"
#include "app/common/ui/ReceivingView.h"
#include "app/home/mission/MissionItem.h"
#include "app/home/mission/TabMissionModel.h"
#include "app/home/mission/TabMissionPresenter.h"
#include "app/home/mission/TabMissionView.h"
#include "framework/Events.h"
#include "tests/app/home/HomeFixture.h"
#include "tests/support/DialogTestHelper.h"

namespace MissionTest {

namespace M = ::Server::Models;

// 2100-01-01 00:00 UTC: the running event; 2025-01-02 00:00 UTC: an event over.
inline constexpr std::int64_t EventEnd = 4102444800;
inline constexpr std::int64_t EventOver = 1735776000;

// Daily 1 to 4 (4 pays a song), free 101 to 106 (101 names an item as its target, 102 an item the item table
// lacks, 104 a tap mission without goal), event 201 (running) and 202, 203 (over).
inline constexpr const char* Missions = R"({"list":[
    {"id": 1, "sk_title": "MISSION_DC_LOGIN", "category": 1, "conditional_type": 101, "conditional_num": 1, "reward_item_id": 11002, "reward_item_num": 10},
    {"id": 2, "sk_title": "MISSION_DC_TAP", "category": 1, "conditional_type": 104, "conditional_num": 1000, "reward_item_id": 10001, "reward_item_num": 1500},
    {"id": 3, "sk_title": "MISSION_DC_SKILL", "category": 1, "conditional_type": 102, "conditional_num": 3, "reward_item_id": 11002, "reward_item_num": 10},
    {"id": 4, "sk_title": "MISSION_DC_FEVER", "category": 1, "conditional_type": 103, "conditional_num": 2, "reward_item_id": 60002, "reward_item_num": 1},
    {"id": 101, "sk_title": "MISSION_FC_LMR_LV", "category": 2, "conditional_type": 202, "conditional_target": 20001, "conditional_num": 10, "reward_item_id": 11002, "reward_item_num": 50},
    {"id": 102, "sk_title": "MISSION_FC_COS_LV", "category": 2, "conditional_type": 203, "conditional_target": 39999, "conditional_num": 5, "reward_item_id": 16001, "reward_item_num": 1},
    {"id": 103, "sk_title": "MISSION_FC_TAP_SUM", "category": 2, "conditional_type": 210, "conditional_num": 100000, "reward_item_id": 11002, "reward_item_num": 100},
    {"id": 104, "sk_title": "MISSION_DC_TAP", "category": 2, "conditional_type": 104, "conditional_num": 0, "reward_item_id": 11002, "reward_item_num": 5},
    {"id": 106, "sk_title": "MISSION_FC_WIN", "category": 2, "conditional_type": 217, "conditional_num": 10, "reward_item_id": 11002, "reward_item_num": 50},
    {"id": 201, "sk_title": "MISSION_EC_TAP_SUM", "category": 3, "conditional_type": 310, "conditional_num": 50000, "reward_item_id": 16001, "reward_item_num": 1, "end_at": 4102444800},
    {"id": 202, "sk_title": "MISSION_EC_LOGIN", "category": 3, "conditional_type": 301, "conditional_num": 5, "reward_item_id": 11002, "reward_item_num": 100, "end_at": 1735776000},
    {"id": 203, "sk_title": "MISSION_EC_LOGIN", "category": 3, "conditional_type": 301, "conditional_num": 5, "reward_item_id": 11002, "reward_item_num": 100, "end_at": 1735776000}]})";

// One user mission as the server keeps it.
struct Seeded {
    std::int32_t id = 0;
    std::int32_t state = 1;
    std::int32_t count = 0;
};

class MissionFixture : public ClickerTest::HomeFixture {
protected:
    MasterDataTest::Tables MasterTables() override {
        return MasterTest::Replace(HomeFixture::MasterTables(), MasterTest::Table("missions", Missions));
    }
    void SetUp() override {
        HomeFixture::SetUp();
        SeedPlayer();
    }

    // A player past the tutorial with the given missions, in this order (replacing the sign-up's).
    void SeedPlayer(std::int32_t level = 10) { SeedHome(level, 1000); }
    void SeedMissions(const std::vector<Seeded>& missions) {
        Seed([&](DevServer::GameUser& user) {
            user.Missions.clear();
            for (const Seeded& s : missions) {
                M::UserMission mission;
                mission.Id = static_cast<std::int32_t>(user.Missions.size()) + 1;
                mission.UserId = user.User.UserId;
                mission.MissionId = s.id;
                mission.State = s.state;
                mission.ConditionalCount = s.count;
                user.Missions.push_back(mission);
            }
        });
    }
    // The player's missions fetched as any server answer brings them, the tab left as it is.
    void Fetch() {
        MissionAPI api;
        ASSERT_TRUE(Await(api.GetMissions()));
    }
    void EnterWith(const std::vector<Seeded>& missions) {
        SeedMissions(missions);
        EnterHome();
    }

    Engine::Ref<TabMissionPresenter> Tab() const { return Orvane::Events::GetReference<TabMissionPresenter>(); }
    TabMissionModel& Model() const { return *Tab()->_model; }
    TabMissionView& View() const { return *Tab()->_view; }

    // Opens the tab and runs until its reports and its fetch have been answered.
    void OpenTab() {
        const std::size_t from = ReceivedCount();
        Tab()->SetTabActive(true);
        RunUntil([&] {
            const auto paths = Paths(from);
            return !paths.empty() && paths.back() == "/mission/get_user_missions" &&
                   Orvane::Network::NetworkModelBase::ApiRequests().empty();
        });
        Step(2);
    }
    // Runs frames until the call queue is idle (and a few more for the flows that follow an answer).
    void SettleCalls() {
        RunUntil([] { return Orvane::Network::NetworkModelBase::ApiRequests().empty(); });
        Step(3);
    }

    // The ids of the model's rows, in order.
    std::vector<std::int32_t> RowIds() const {
        std::vector<std::int32_t> ids;
        for (const auto& row : Model().MissionItems()) ids.push_back(row->MissionId);
        return ids;
    }
    std::shared_ptr<MissionItemParam> Row(std::int32_t missionId) const {
        for (const auto& row : Model().MissionItems())
            if (row->MissionId == missionId) return row;
        return nullptr;
    }
    // The shown row object of a mission; null when none shows it.
    Engine::Ref<MissionItem> Item(std::int32_t missionId) const {
        for (const auto& rect : View()._scrollView->Items()) {
            auto item = rect->GetComponent<MissionItem>();
            if (item && rect->GetGameObject().ActiveSelf() && item->MissionId() == missionId) return item;
        }
        return {};
    }
    void PressGet(std::int32_t missionId) {
        auto item = Item(missionId);
        ASSERT_TRUE(item) << "no row shows mission " << missionId;
        item->_btnGet->Press();
        Step();
    }
    std::vector<std::vector<std::int32_t>> Receipts(std::size_t from) const {
        std::vector<std::vector<std::int32_t>> out;
        for (const auto& body : Bodies<M::ReceiveMissionRewardsRequest>("/mission/receive_mission_rewards", from))
            out.push_back(body.MissionIds ? *body.MissionIds : std::vector<std::int32_t>());
        return out;
    }
    static Engine::Ref<CommonDialogView> AskDialog() {
        return TestSupport::DialogTestHelper::TopView<CommonDialogView>();
    }
    static Engine::Ref<ReceivingView> RewardDialog() { return TestSupport::DialogTestHelper::TopView<ReceivingView>(); }
};

}  // namespace MissionTest
