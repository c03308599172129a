#pragma once
// The tapping game at play: the play's tables (game constants that make the battle and point rules easy to read,
// classmates of the power-up types the fever, battle and bonus hearts read), the engine's shared generator
// seeded, the sound service in place (the fever start stops the jingle), and the seeds and steps of a play, over
// the tapping model's fixture (PlayFixture) or the program's (the Home scene's tests).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/common/sound/SoundManager.h"
#include "app/common/state/LocalSaveData.h"
#include "app/common/state/RuntimeData.h"
#include "framework/network/ServerDateTime.h"
#include "platform/core/Random.h"
#include "tests/app/home/clicker/ClickerFixture.h"
#include "tests/app/master/MasterTestSupport.h"

namespace ClickerTest {

// Two classmates of type 80004 (3 and 2) and two of type 80006 (10 and 30).
inline constexpr const char* PlayClassmates = R"({"list":[
    {"id": 80004, "buf_type": 1, "run_sec": 30, "power_up_type": 80004, "power": 3},
    {"id": 80005, "buf_type": 1, "run_sec": 30, "power_up_type": 80004, "power": 2},
    {"id": 80006, "buf_type": 1, "run_sec": 30, "power_up_type": 80006, "power": 10},
    {"id": 80007, "buf_type": 1, "run_sec": 30, "power_up_type": 80006, "power": 30}]})";

// What the tapping game's play tests share, over either fixture that serves the game: the tapping model's alone
// (ClickerFixture) or the program's (TestSupport::AppFixture). The tables are the sample tables with game
// constants that make the battle and point rules easy to read (Constants), the play's classmates, and the ad
// balloon's row (BalloonLists); a test class may change the constants and the balloon's lists.
template <class Base>
class PlaySupport : public Base {
protected:
    // The play's tables.
    MasterDataTest::Tables PlayTables() {
        auto tables = MasterTest::Replace(MasterDataTest::SampleTables(), MasterTest::Table("game_constants", Constants()));
        tables = MasterTest::Replace(std::move(tables), MasterTest::Table("consumable_items", PlayClassmates));
        return MasterTest::Replace(std::move(tables), MasterTest::Table("advertisements", Advertisements()));
    }
    // "DORSEN_POWER" 500, "EVENT_TAP_POITNS" 2, "EVENT_HURRO_POITNS" 10 and the season-pass constants 1, 2, 100,
    // 10 and 50 (the values the model holds before its start-up).
    virtual std::string Constants() const {
        return R"({"list":[
            {"id": 3, "text_key": "MAX_FEVER_GAGE", "value": "100"},
            {"id": 4, "text_key": "DORSEN_POWER", "value": "500"},
            {"id": 5, "text_key": "EVENT_TAP_POITNS", "value": "2"},
            {"id": 6, "text_key": "EVENT_HURRO_POITNS", "value": "10"},
            {"id": 7, "text_key": "PASSPORT_TAP_POITNS", "value": "1"},
            {"id": 8, "text_key": "PASSPORT_HURRO_POITNS", "value": "2"},
            {"id": 9, "text_key": "PASSPORT_SUCCESS_POITNS", "value": "100"},
            {"id": 10, "text_key": "PASSPORT_RATE_CAP", "value": "10"},
            {"id": 11, "text_key": "PASSPORT_SUCCESS_RATE_CAP", "value": "50"},
            {"id": 16, "text_key": "ADS_GET_HURRO_POWER", "value": "2"},
            {"id": 17, "text_key": "HOME_POLLING_TIME_SEC", "value": "60"}]})";
    }
    // The balloon's row (advertisement 7) with these lists, cooling 15 minutes; the other rows as the samples.
    virtual std::pair<std::string, std::string> BalloonLists() const { return {"10001,11002", "1,0"}; }
    std::string Advertisements() const {
        const auto [ids, weights] = BalloonLists();
        return R"({"list":[
            {"id": 1, "unit_name": "HomeComebackBonus", "android_unit_id": "unit-1", "view_count": 1, "cool_time": 0,
             "reward_type": 0, "reward_item_id": 11002, "reward_item_num": 10},
            {"id": 7, "unit_name": "HomeRewardChance", "android_unit_id": "unit-7", "view_count": 0, "cool_time": 15,
             "reward_type": 3, "reward_item_id": 0, "reward_item_num": 0, "choose_reward_item_ids": ")" +
               ids + R"(", "choose_reward_item_nums": "5000,10,1,1,1", "choose_probabilities": ")" + weights +
               R"("}]})";
    }
    // The play's start once the player has signed in: the engine's shared generator seeded, and the sound
    // service's template in place (the fever start stops the jingle).
    static void StartPlay() {
        Sys::Random::Shared().InitState(20240601);
        SoundManager::RegisterTemplate();
    }

    static LocalPlayData& PlayRecord() { return RuntimeData::Instance().LocalSaveData.LocalPlayData(); }
    static Sys::DateTime ServerNow() { return Orvane::Network::ServerDateTime::Now(); }

    // Owned classmates running for the given seconds, on a player of this base level (past the tutorial).
    void SeedRunning(const std::vector<std::pair<std::int32_t, double>>& runs, std::int32_t level = 10) {
        const Sys::DateTime now = Sys::DateTime::Now();
        this->Seed([&](DevServer::GameUser& user) {
            user.Home.Level = level;
            for (const auto& [id, seconds] : runs) {
                user.LevelItems.push_back(Base::LevelItem(id, 1));
                ::Server::Models::UserClassmate mate;
                mate.ClassmateItemId = id;
                mate.BufEndAt = now.AddSeconds(seconds);
                user.Classmates.push_back(mate);
            }
        });
    }
    // Skill `skillId` of the signed-in player runs until `seconds` from now on the server.
    void SeedSkillRunning(std::int32_t skillId, double seconds) {
        const Sys::DateTime end = Sys::DateTime::Now().AddSeconds(seconds);
        this->Seed([&](DevServer::GameUser& user) {
            for (auto& skill : user.Skills)
                if (skill.SkillId == skillId) {
                    skill.BufEndAt = end;
                    skill.NextUsableAt = end;
                }
        });
    }
    // Frames of `step` seconds until `seconds` of game time have passed.
    void Play(double seconds, double step = 0.25) {
        this->SetFrameStep(step);
        this->StepSeconds(seconds);
    }
};

// The tapping model at play against the devserver, with the play's tables.
class PlayFixture : public PlaySupport<ClickerFixture> {
protected:
    void SetUp() override {
        ClickerFixture::SetUp();
        StartPlay();
    }
    MasterDataTest::Tables MasterTables() override { return PlayTables(); }
};

}  // namespace ClickerTest
