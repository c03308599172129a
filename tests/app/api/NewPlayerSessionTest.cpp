// The first session of a new player against the local game server, as the title and the tapping game run it:
// server information, master data, session, sign-up, login, home information, a batch of level-ups and the
// heart report; the runtime store ends holding what the server answered.

#include <gtest/gtest.h>

#include <fstream>

#include "app/api/BasicAPI.h"
#include "app/api/GachaAPI.h"
#include "app/api/HomeAPI.h"
#include "app/api/LoginAPI.h"
#include "app/api/MissionAPI.h"
#include "tests/app/api/EndpointFixture.h"
#include "tests/framework/MasterDataTestSupport.h"

namespace {

using namespace ApiTest;

class NewPlayerSessionTest : public EndpointFixture {};

constexpr std::int32_t Skill = 21001;

std::int32_t SkillLevel(std::int32_t skillId) {
    for (const auto& s : RuntimeData::Instance().UserSkills.Data())
        if (s && s->SkillId == skillId) return s->Level;
    return -1;
}

TEST_F(NewPlayerSessionTest, FirstSessionEndToEnd) {
    MasterDataTest::ScopedMasterSettings masterSettings;
    MasterDataTest::ScopedMasterSettings::Apply();
    const std::string archive = (Temp().Path() / "archive.bin").string();
    // The sample tables, encrypted with the master key that the server information names.
    MasterDataTest::WriteFile(archive,
                              MasterDataTest::Archive(MasterDataTest::SampleTables(), "devserverMasterKey00000000000000"));
    auto settings = DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath);
    settings.MasterDataArchive = archive;
    StartServer(std::move(settings));
    // The rules come from the archive served, opened as the client opens it.
    _game = std::make_unique<DevServer::GameState>(DevServer::GameTables::FromArchive(
        MasterTool::ReadFileBytes(archive), Sys::NullableString("devserverMasterKey00000000000000")));
    _game->Register(*_server);
    ApplyProfile(LoadProfile());

    BasicAPI basic;
    auto info = Await(basic.GetServerInfo(Platform::Android, "1.0.0"));
    ASSERT_TRUE(info.first);
    EXPECT_EQ(Store().ServerInfo.CatalogKey, "catalog");

    // The loader finds no stored archive and downloads it through the hook.
    Orvane::MasterDataManager masters;
    masters.SetDownloadDelegate(BasicAPI::MasterDataDownloadHook(basic));
    Await(masters.LoadAsync(Store().ServerInfo.MasterCryptoKey.Value()));
    EXPECT_EQ(masters.LoadedCount(), MasterDataTest::SampleTables().size());
    EXPECT_FALSE(Orvane::Network::Api::MasterDataVersionHash().IsNull());
    EXPECT_EQ(ReadText(masters.FilePath()), ReadText(archive));

    ASSERT_TRUE(Await(basic.MakeSession()));

    LoginAPI login;
    ASSERT_FALSE(Store().LocalSaveData.ExistsUser());
    auto signUp = Await(login.TitleSignIn());
    ASSERT_TRUE(signUp.first);
    ASSERT_FALSE(Store().LocalSaveData.Uuid().IsNullOrEmpty());
    const std::int32_t userId = Store().LocalSaveData.UserId();
    ASSERT_NE(userId, 0);
    EXPECT_FALSE(Store().UserData.IsLoggedIn());  // the sign-up stores only the local record

    auto logIn = Await(login.TitleLogin());
    ASSERT_TRUE(logIn.first) << logIn.second;
    EXPECT_TRUE(Store().UserData.IsLoggedIn());
    EXPECT_EQ(Store().UserData.User()->UserId, userId);

    HomeAPI home;
    ASSERT_TRUE(Await(home.GetHomeInfo()));
    EXPECT_EQ(Store().UserHome.Level, 1);
    EXPECT_EQ(Store().UserHome.HeartCount, 0);
    EXPECT_EQ(SkillLevel(Skill), 1);  // every skill starts at level 1

    // The tapping game's flush: the queued level-ups one at a time, then the heart report, then the home. Each
    // pays the sample cost table: base levels 1, 2 and 3 cost 11, 13 and 15 hearts, skill level 1 costs 625.
    ASSERT_TRUE(Await(home.ItemLvUp(DevServer::GameState::BaseLevelItemId, 1, 120, 109)));
    ASSERT_TRUE(Await(home.ItemLvUp(DevServer::GameState::BaseLevelItemId, 2, 0, 81)));
    ASSERT_TRUE(Await(home.ItemLvUp(Skill, 1, 700, 156)));
    EXPECT_EQ(Store().UserHome.Level, 1);  // a level-up stores nothing
    ASSERT_TRUE(Await(home.HeartCount(40, 196, 0, 7)));
    EXPECT_EQ(Store().UserHome.HeartCount, 196);
    EXPECT_EQ(Store().LocalSaveData.PassportTapCount, 7);
    ASSERT_TRUE(Await(home.GetHomeInfo()));
    EXPECT_EQ(Store().UserHome.Level, 4);
    EXPECT_EQ(SkillLevel(Skill), 2);
    EXPECT_EQ(Store().UserPassport.Point, 7);

    // Missions: the title's fetch, the tab's counter report, the reward.
    MissionAPI missions;
    ASSERT_TRUE(Await(missions.GetMissions()));
    EXPECT_GT(Store().UserMissions.Count(), 0);
    ASSERT_TRUE(Await(missions.AchieveMission(3, 3)));  // three skill uses: 10 free gems
    ASSERT_TRUE(Await(missions.ReceiveMissionReward({3})));
    EXPECT_EQ(Store().GemF(), DevServer::GameState::StartingFreeGems + 10);

    // The gacha: campaigns, then one single draw paid in free gems.
    GachaAPI gacha;
    ASSERT_TRUE(Await(gacha.GetGacha()));
    EXPECT_EQ(Store().GachaCampaigns.Count(), 1);
    int calls = 0;
    bool drawn = false;
    GachaAPI::List<Server::Models::GachaItemObject> items;
    gacha.PlayGacha(1, [&](bool ok, GachaAPI::List<Server::Models::GachaItemObject> got) {
        ++calls;
        drawn = ok;
        items = std::move(got);
    });
    RunUntil([&] { return calls > 0; });
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(drawn);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 1u);
    EXPECT_EQ(Store().GemF(), DevServer::GameState::StartingFreeGems + 10 - 30);
    EXPECT_TRUE(Store().HasItem(items->front()->ItemId));

    auto onServer = _game->FindUser(userId);
    ASSERT_TRUE(onServer);
    EXPECT_EQ(onServer->Home.HeartCount, 196);
    EXPECT_TRUE(_dialog->opened.empty());
}

}  // namespace
