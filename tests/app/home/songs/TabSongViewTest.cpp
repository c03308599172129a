// The songs tab's panel on the Home scene: its rows, entry toggles, mode buttons, play and download buttons,
// pressed as a player presses them (the tab opened as the bottom bar opens it).

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/api/HomeAPI.h"
#include "app/common/state/RuntimeData.h"
#include "app/home/screen/HomePresenter.h"
#include "app/home/songs/SongItem.h"
#include "framework/Events.h"
#include "tests/app/home/songs/SongsFixture.h"

namespace {

class TabSongViewTest : public SongsTest::SongsFixture {
protected:
    void OpenTab() {
        EnterSongs();
        _songs->SetTabActive(true);
        StepSeconds(0.3);  // the rows' icons loaded, the rows repainted
    }
    bool Shown(std::int32_t id) { return Row(id) && Row(id)->GetGameObject().ActiveInHierarchy(); }
    bool ToggleUnlocked(std::int32_t id) { return Row(id)->_tglEntry->Interactable(); }
    // The shown rows, top to bottom.
    std::vector<std::int32_t> ShownOrder() {
        std::vector<std::int32_t> ids;
        Engine::Transform& list = SongsView()._itemParent->GetTransform();
        for (int i = 0; i < list.ChildCount(); ++i) {
            auto row = list.GetChild(i).GetGameObject().GetComponent<SongItem>();
            if (row && row->GetGameObject().ActiveSelf()) ids.push_back(row->Id());
        }
        return ids;
    }
};

TEST_F(TabSongViewTest, OwnedSongsShowTheirRowsInIdOrderAndANewlyOwnedOneJoinsAfterTheRefresh) {
    OpenTab();
    ASSERT_EQ(SongsView().SongItems().size(), 5u);
    EXPECT_EQ(ShownOrder(), (std::vector<std::int32_t>{60001, 60002, 60003, 60005}));
    EXPECT_FALSE(Shown(60004));
    Play().SongEntry.erase(60004);  // a song never owned has no entry yet
    Seed([](DevServer::GameUser& user) {
        ::Server::Models::UserMusic song;
        song.MusicId = 60004;
        user.Musics.push_back(song);
    });
    HomeAPI home;
    ASSERT_TRUE(Await(home.GetHomeInfo()));  // the tapping game refreshes the rows
    EXPECT_EQ(ShownOrder(), (std::vector<std::int32_t>{60001, 60002, 60003, 60004, 60005}));
    EXPECT_EQ(Row(60001)->GetTransform().GetSiblingIndex(), 0);
}

TEST_F(TabSongViewTest, AnOwnedSongNotDownloadedOffersItsDownloadAndCannotBePlayed) {
    const auto folder = std::filesystem::path(SoundConst::GetLocalInstallPath());
    std::filesystem::remove(folder / "CS_Song002.awb");
    OpenTab();
    auto row = Row(60002);
    ASSERT_TRUE(Shown(60002));
    EXPECT_TRUE(row->_btnDownload->GetGameObject().ActiveSelf());
    EXPECT_TRUE(row->_btnDownload->Interactable());
    EXPECT_FALSE(row->_tglEntry->GetGameObject().ActiveSelf());
    // Entered in the record but not downloaded: the toggle is off, so the play button is off too.
    EXPECT_FALSE(row->IsOn());
    EXPECT_FALSE(row->_btnPlay->Interactable());
    EXPECT_EQ(row->_btnPlay->BaseImg()->GetColor(), LmrConst::ColorDisableBtn);

    // A download press starts the home screen's song download of that song.
    row->_btnDownload->Press();
    auto homePresenter = Orvane::Events::GetReference<HomePresenter>();
    ASSERT_TRUE(homePresenter);
    EXPECT_EQ(RuntimeData::Instance().LocalSaveData.LocalPlayData().DownloadingSongId, 60002);

    // A downloaded song shows its toggle and no download button.
    EXPECT_FALSE(Row(60003)->_btnDownload->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Row(60003)->_tglEntry->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Row(60003)->_btnPlay->Interactable());
}

TEST_F(TabSongViewTest, TheLastEnteredSongsToggleIsLocked) {
    Play().SongEntry[60004] = false;  // not owned: counted when entered, since it is downloaded
    OpenTab();
    EXPECT_EQ(Songs().EntryCnt().Value(), 4);
    // The player takes songs out until one is left: its toggle locks on; a toggle that is off is not touched.
    for (std::int32_t id : {60002, 60005}) Row(id)->_tglEntry->SetIsOn(false);
    EXPECT_EQ(Songs().EntryCnt().Value(), 2);
    EXPECT_TRUE(ToggleUnlocked(60001));
    Row(60003)->_tglEntry->SetIsOn(false);
    EXPECT_EQ(Songs().EntryCnt().Value(), 1);
    EXPECT_FALSE(Play().IsEntrySong(60003));
    EXPECT_FALSE(ToggleUnlocked(60001)) << "one entered song: locked on";
    EXPECT_TRUE(ToggleUnlocked(60003));
    EXPECT_FALSE(Row(60003)->_btnPlay->Interactable()) << "the row repainted";

    // Entering a second song unlocks both; taking one out again locks the remaining one.
    Row(60003)->_tglEntry->SetIsOn(true);
    EXPECT_EQ(Songs().EntryCnt().Value(), 2);
    EXPECT_TRUE(ToggleUnlocked(60001));
    EXPECT_TRUE(ToggleUnlocked(60003));
    EXPECT_TRUE(Row(60003)->_btnPlay->Interactable());
    Row(60001)->_tglEntry->SetIsOn(false);
    EXPECT_EQ(Songs().EntryCnt().Value(), 1);
    EXPECT_FALSE(ToggleUnlocked(60003));
    EXPECT_TRUE(ToggleUnlocked(60001));
}

TEST_F(TabSongViewTest, TheModeButtonsPaintTheChosenModeAndSaveIt) {
    OpenTab();
    const auto& buttons = SongsView().ModeButtons();
    for (std::int32_t mode : {2, 1, 0}) {
        buttons.at(mode)->Press();
        EXPECT_EQ(Play().PlayMode.Value(), mode);
        EXPECT_EQ(SavedPlayMode(), mode);
        for (const auto& [buttonMode, button] : buttons)
            EXPECT_EQ(button->BaseImg()->GetColor(),
                      buttonMode == mode ? SoundConst::ColorModeBtnEnable : SoundConst::ColorModeBtnDisable)
                << mode << " " << buttonMode;
    }
}

TEST_F(TabSongViewTest, PlayOnTheCurrentSongIsIgnoredAndAnotherSongIsMarkedAtOnce) {
    OpenTab();
    StartStandingSong();  // 60001 plays
    EXPECT_TRUE(Row(60001)->_objSelect->ActiveSelf());
    Row(60001)->_btnPlay->Press();
    EXPECT_FALSE(Songs().IsPreparing());
    EXPECT_EQ(Songs().ConnectStep(), 2);

    Row(60003)->_btnPlay->Press();
    EXPECT_TRUE(Songs().IsPreparing());
    EXPECT_TRUE(Row(60003)->_objSelect->ActiveSelf());
    EXPECT_FALSE(Row(60001)->_objSelect->ActiveSelf());
    WaitPrepared();
    EXPECT_EQ(Songs().StandbySongId(), 60003);
    // While 60003 stands by, a press on it is ignored, one on the current song is taken.
    EXPECT_FALSE(Songs().IsChangeSong(60003));
    EXPECT_TRUE(Songs().IsChangeSong(60001));
}

}  // namespace
