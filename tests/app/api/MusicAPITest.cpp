// MusicAPI against the local game server: the download reports with the song record they merge, the devserver's
// song rules, and the failure roads.

#include <gtest/gtest.h>

#include "Server/Endpoints/MusicEndpoints.h"
#include "app/api/BasicAPI.h"
#include "app/api/LoginAPI.h"
#include "app/api/MusicAPI.h"
#include "tests/app/api/EndpointFixture.h"

namespace {

using namespace ApiTest;
using Server::Models::UserMusic;

class MusicAPITest : public EndpointFixture {
protected:
    void SetUp() override {
        EndpointFixture::SetUp();
        SignIn();
        _userId = Store().UserData.User()->UserId;
    }
    static std::shared_ptr<UserMusic> Song(std::int32_t musicId) {
        for (const auto& m : Store().UserMusics.Data())
            if (m->MusicId == musicId) return m;
        return nullptr;
    }
    std::int32_t _userId = 0;
};

TEST_F(MusicAPITest, BothReportsMergeTheServersRecordOverTheOneHeld) {
    auto stale = std::make_shared<UserMusic>();
    stale->Id = 77;
    stale->MusicId = 60002;
    stale->IsRepeat = 5;
    auto other = std::make_shared<UserMusic>();
    other->MusicId = 60001;
    Store().UserMusics.SetData(std::make_shared<std::vector<std::shared_ptr<UserMusic>>>(
        std::vector<std::shared_ptr<UserMusic>>{other, stale}));

    MusicAPI api;
    ASSERT_TRUE(Await(api.StartDownload(60002)));
    EXPECT_EQ(_server->Received().back().Json, "{\"music_id\":60002}");
    ASSERT_EQ(Store().UserMusics.Count(), 2);
    const auto started = Song(60002);
    ASSERT_TRUE(started);
    EXPECT_EQ(started->UserId, _userId);  // the server's record, in the place of the one held
    EXPECT_EQ(started->IsRepeat, 0);
    EXPECT_EQ(Store().UserMusics.Data()[1], started);

    ASSERT_TRUE(Await(api.EndDownload(60002)));
    EXPECT_EQ(_server->Received().back().Path, "/music/end_download");
    ASSERT_TRUE(Song(60002));
    EXPECT_EQ(Song(60002)->Id, started->Id);
    EXPECT_NE(Song(60002), started);  // merged again
    EXPECT_EQ(Store().UserMusics.Count(), 2);

    // The devserver lists what the reports made.
    const auto listed = Await(Server::Music::MusicGetUserMusicsPost());
    ASSERT_FALSE(listed.Error);
    ASSERT_TRUE(listed.Data && listed.Data->UserMusics);
    // The first song is held from the sign-up on.
    ASSERT_EQ(listed.Data->UserMusics->size(), 2u);
    EXPECT_EQ(listed.Data->UserMusics->front()->MusicId, 60001);
    EXPECT_EQ(listed.Data->UserMusics->back()->MusicId, 60002);
}

TEST_F(MusicAPITest, UnknownSongsAnEndWithoutStartAndFailuresStoreNothing) {
    MusicAPI api;
    _resultCodes.clear();
    AnswerDialogs(3);
    EXPECT_FALSE(Await(api.StartDownload(69999)));  // no such song in the master table
    EXPECT_FALSE(Await(api.StartDownload(30001)));  // not a song at all
    EXPECT_FALSE(Await(api.EndDownload(60003)));    // never started, so the user holds no record of it
    EXPECT_EQ(_resultCodes, std::vector<int>(3, DevServer::GameCodes::UnknownEntry));
    FailNext(9001);
    EXPECT_FALSE(Await(api.StartDownload(60003)));
    EXPECT_EQ(Store().UserMusics.Count(), 0);
    const auto user = _game->FindUser(_userId);
    ASSERT_TRUE(user);
    ASSERT_EQ(user->Musics.size(), 1u) << "the first song, held from the sign-up on, and nothing more";
    EXPECT_EQ(user->Musics.front().MusicId, 60001);
}

TEST_F(MusicAPITest, AnAnswerWithoutTheRecordSucceedsAndStoresNothing) {
    _server->AddEndpoint("/music/start_download", [](const DevServer::Request&) { return DevServer::Answer::Ok("{}"); });
    MusicAPI api;
    EXPECT_TRUE(Await(api.StartDownload(60002)));
    EXPECT_EQ(Store().UserMusics.Count(), 0);
}

}  // namespace
