// The download of one song's sound files from the home screen: the two reports to the game server around the
// files from the sound host, the panel and its progress bar, the result dialogs, and what the play record keeps
// after a success and after each failure.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/common/sound/SoundServices.h"
#include "app/home/songs/SongItem.h"
#include "app/home/songs/TabSongView.h"
#include "app/master/MasterManager.h"
#include "tests/app/common/sound/SoundTestSupport.h"
#include "tests/app/home/screen/HomeScreenFixture.h"

namespace {

using namespace HomeScreenTest;
using Orvane::DialogButtonType;
namespace fs = std::filesystem;

// The sample songs, with song 60003's sheet named outside the sound folder.
inline constexpr const char* Songs = R"({"list":[
    {"id": 60001, "icon_file": "Item/icon_song_60001", "cue_sheet": "CS_Song001", "adx_file": "Song001"},
    {"id": 60002, "icon_file": "Item/icon_song_60002", "cue_sheet": "CS_Song002", "adx_file": "Song002"},
    {"id": 60003, "icon_file": "Item/icon_song_60003", "cue_sheet": "../x", "adx_file": "Song003"}]})";

// Both files of song 60002 are on the host before each test, while nothing is served for 60003.
// Tests change what the host serves, start a download through Home() and then run frames, so
// whatever is checked between the start and the first wait must have happened inside the start
// call itself.
class SongDownloadTest : public HomeScreenFixture {
protected:
    // Only the songs table is swapped; the other tables stay as the base fixture gives them.
    MasterDataTest::Tables MasterTables() override {
        return MasterTest::Replace(HomeScreenFixture::MasterTables(), MasterTest::Table("songs", Songs));
    }
    // The host stands in as the sound host and has its files before the home screen is entered,
    // and the resource manager gets its address last, before a test can start a download.
    void SetUp() override {
        HomeScreenFixture::SetUp();
        _host.UseAsAssetHost();
        Serve("CS_Song002.acb", "bank of song 2");
        Serve("CS_Song002.awb", "stream of song 2");
        SeedPlayer();
        EnterHome();
        Sound().ResourceManager->SetAddress();
    }
    void Serve(const std::string& path, const std::string& content) { _host.Serve(path, content); }
    void Unserve(const std::string& path) { _host.Unserve(path); }
    // The song's stream file arrives in pieces from now on, so the progress can be watched.
    void SlowStream() { _host.SendSlowly("CS_Song002.awb"); }
    static SoundManager& Sound() { return *SoundManager::Instance(); }
    static std::string SongName(std::int32_t id) { return MasterManager::Instance().Text().GetSongName(id).Value(); }
    // The record as saved on the device.
    static LocalPlayData Saved() {
        // A fresh LocalSaveData is loaded at each call, so the checks see what was written to
        // storage and not the record held in memory, which PlayRecord() gives.
        LocalSaveData saved;
        saved.Load();
        // The loaded data is a local, so the record is moved into the returned value; a reference
        // to it would dangle.
        return std::move(saved.LocalPlayData());
    }
    // Counts exact matches since the home screen was entered, not since the last step. A test that
    // starts several downloads has to take the count first and compare with it.
    std::size_t Calls(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& p : PathsSinceEnter()) n += p == path;
        return n;
    }
    // The task is taken by value and stays alive here while the lambda refers to it. A failed
    // ASSERT leaves only this helper, so the calling test still runs its own checks afterwards.
    void AwaitDownload(Tasks::Task<void> task) {
        RunUntil([&task] { return task.IsCompleted(); });
        ASSERT_TRUE(task.IsCompleted());
        task.GetResult();
    }
    static Engine::Ref<CommonDialogView> OpenDialog() { return TestSupport::DialogTestHelper::TopView<CommonDialogView>(); }

    // As a member it answers for the whole test, and since gtest builds a new fixture object for
    // each test, files served or removed in one do not carry over to the next.
    SoundFileHost _host;
};

TEST_F(SongDownloadTest, ASongsFilesArriveBetweenItsTwoReportsAndTheSongIsEntered) {
    ASSERT_FALSE(Sound().IsDownloadSong(60002));
    auto songs = Orvane::Events::GetReference<TabSongPresenter>();
    ASSERT_TRUE(songs);
    // The row is searched for at each call and not kept, so the checks after the download look at
    // the item the list holds by then. An empty reference means that no row has the id.
    const auto row = [&]() -> Engine::Ref<SongItem> {
        for (auto& item : songs->_view->SongItems())
            if (item && item->Id() == 60002) return item;
        return {};
    };
    ASSERT_TRUE(row());
    // Taken before the start, so that Paths(from) leaves out the requests made while entering the
    // home screen.
    const std::size_t from = ReceivedCount();
    auto task = Home()->DownloadSong(60002);
    EXPECT_TRUE(Home()->IsDownloading());
    EXPECT_TRUE(HomeScreen().IsShowDownloadUI());
    EXPECT_EQ(Saved().DownloadingSongId, 60002) << "saved at the start";
    AwaitDownload(std::move(task));
    std::vector<std::string> music;
    // rfind with position 0 matches only at the start of the path. Comparing the whole list then
    // checks order and number together: a repeated report would fail as well as a missing one.
    for (const auto& path : Paths(from))
        if (path.rfind("/music/", 0) == 0) music.push_back(path);
    EXPECT_EQ(music, (std::vector<std::string>{"/music/start_download", "/music/end_download"}));
    EXPECT_FALSE(Home()->IsDownloading());
    EXPECT_FALSE(HomeScreen().IsShowDownloadUI());
    EXPECT_EQ(Saved().DownloadingSongId, 0);
    EXPECT_TRUE(Saved().IsEntrySong(60002));
    EXPECT_TRUE(Sound().IsDownloadSong(60002));
    // The songs tab's rows were refreshed: the song can be played now.
    EXPECT_FALSE(row()->_btnDownload->GetGameObject().ActiveSelf());
    EXPECT_TRUE(row()->_tglEntry->GetGameObject().ActiveSelf());
    auto dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->_title->GetText(), "楽曲獲得");
    EXPECT_EQ(dialog->_body->GetText(), "\n\n\n\n\n「" + SongName(60002) + "」を\n獲得しました。");
}

TEST_F(SongDownloadTest, TheBarFollowsTheStreamFilesProgressWhileThePanelShows) {
    SlowStream();
    auto task = Home()->DownloadSong(60002);
    float seen = 0;
    int between = 0;
    // The wait's condition also takes the samples. Scales of 0.25, 0.25 and 1 count one step in
    // between, because the repeat is not above seen and 1 is not below 1, and leave seen at 1.
    RunUntil([&] {
        const float x = HomeScreen()._rctDownloadProgress->LocalScale().x;
        if (HomeScreen().IsShowDownloadUI() && x > seen) {
            between += x > 0 && x < 1;
            seen = x;
        }
        return task.IsCompleted();
    });
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_GT(between, 0) << "the bar stood between empty and full";
    // The highest scale seen with the panel showing must equal the final file progress, so the bar
    // has to reach its last value before the panel is hidden.
    EXPECT_FLOAT_EQ(seen, Sound().ResourceManager->FileDownloadProgress().Value());
    // Once the panel is hidden the bar stays as it was.
    EXPECT_FALSE(HomeScreen().IsShowDownloadUI());
}

TEST_F(SongDownloadTest, EachFailureShowsTheFailDialogAndKeepsTheSongAsNotDownloaded) {
    // An empty function means that the case has nothing to do at that point; the loop tests for it
    // before calling.
    struct Case {
        const char* what;
        std::function<void()> arrange;   // before the start
        std::function<void()> midway;    // once the start was reported
        std::string log;
    };
    // The first and third cases use the same FailNext call, and its timing alone picks the report
    // that fails: before the start it meets the start's report, after that report was received it
    // meets the end's.
    const Case cases[] = {
        {"the start's report fails", [this] { FailNext(9001); }, {}, "■ダウンロード開始報告APIの失敗"},
        {"a file is missing on the host", [this] { Unserve("CS_Song002.awb"); }, {}, "■FileDownloadの「失敗"},
        {"the end's report fails", {}, [this] { FailNext(9001); }, "■ダウンロード報告APIの失敗"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Served again for each case, because the second one takes the stream file off the host.
        Serve("CS_Song002.acb", "bank of song 2");
        Serve("CS_Song002.awb", "stream of song 2");
        // Local copies from an earlier case are removed so that each case has to fetch both files.
        // With the error code overload a failed removal does not throw, and a file that is not
        // there is no error.
        std::error_code ec;
        fs::remove(SoundResourceManager::LocalFolder() + "CS_Song002.acb", ec);
        fs::remove(SoundResourceManager::LocalFolder() + "CS_Song002.awb", ec);
        if (c.arrange) c.arrange();
        // Earlier cases have already added to this count. If it stands at 2 here, the wait below
        // ends when it reaches 3.
        const std::size_t starts = Calls("/music/start_download");
        auto task = Home()->DownloadSong(60002);
        if (c.midway) {
            RunUntil([&] { return Calls("/music/start_download") > starts; });
            c.midway();
        }
        AwaitDownload(std::move(task));
        // The loop does not clear the log, so each case needs a text of its own to prove its
        // failure.
        EXPECT_TRUE(Log().Contains(c.log));
        EXPECT_FALSE(Home()->IsDownloading());
        EXPECT_FALSE(HomeScreen().IsShowDownloadUI());
        EXPECT_EQ(Saved().DownloadingSongId, 60002) << "kept after a failure";
        // This holds in the third case too, where the files were fetched and only the end's report
        // failed.
        EXPECT_FALSE(Sound().IsDownloadSong(60002));
        auto dialog = OpenDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->_body->GetText(), "「" + SongName(60002) + "」の\nダウンロードに\n失敗しました。");
        // The dialog is closed before the next case, so that OpenDialog() cannot find this one
        // again.
        ASSERT_TRUE(TestSupport::DialogTestHelper::Press<CommonDialogView>(DialogButtonType::Decision));
        Step(2);
    }
    // A later success counts the song as downloaded again.
    AwaitDownload(Home()->DownloadSong(60002));
    EXPECT_EQ(Saved().DownloadingSongId, 0);
    EXPECT_TRUE(Sound().IsDownloadSong(60002));
}

TEST_F(SongDownloadTest, ASheetNamedOutsideTheSoundFolderTakesTheFileFailureAndWritesNothing) {
    AwaitDownload(Home()->DownloadSong(60003));
    EXPECT_TRUE(Log().Contains("■FileDownloadの「失敗"));
    EXPECT_EQ(Saved().DownloadingSongId, 60003);
    // For a path that ends in a slash, parent_path() only drops the slash. With "s/sound/" this
    // looks for s/sound/x.acb, and the next check looks for s/x.acb.
    EXPECT_FALSE(fs::exists(fs::path(SoundResourceManager::LocalFolder()).parent_path() / "x.acb"));
    EXPECT_FALSE(fs::exists(fs::path(SoundResourceManager::LocalFolder()) / ".." / "x.acb"));
    EXPECT_EQ(Calls("/music/end_download"), 0u);
}

TEST_F(SongDownloadTest, TheShippedSongOnlyLogsAndASecondStartDuringADownloadIsRefused) {
    const std::size_t from = ReceivedCount();
    AwaitDownload(Home()->DownloadSong(60001));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "Song001がこの処理に入るのは想定外"));
    // Gives a late request time to arrive before the paths are searched.
    StepSeconds(0.5);
    for (const auto& path : Paths(from)) EXPECT_NE(path.rfind("/music/", 0), 0u) << path;
    EXPECT_EQ(Saved().DownloadingSongId, 0);
    EXPECT_FALSE(HomeScreen().IsShowDownloadUI());

    SlowStream();
    auto first = Home()->DownloadSong(60002);
    // No frame runs between the two starts, so the first download is still going when the second
    // is asked for.
    auto second = Home()->DownloadSong(60003);
    EXPECT_TRUE(second.IsCompleted()) << "refused at once";
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "楽曲ダウンロード中"));
    EXPECT_EQ(PlayRecord().DownloadingSongId, 60002) << "the running download's song stays";
    AwaitDownload(std::move(first));
    // Counted since the home screen was entered, so neither the shipped song nor the refused start
    // has sent a report.
    EXPECT_EQ(Calls("/music/start_download"), 1u);
    EXPECT_EQ(Saved().DownloadingSongId, 0);
    EXPECT_TRUE(Sound().IsDownloadSong(60002));
}

TEST_F(SongDownloadTest, LeavingTheSceneDuringADownloadTouchesNothingOfTheGoneScreen) {
    SlowStream();
    auto task = Home()->DownloadSong(60002);
    // Once the start's report is in, the slowly sent stream file keeps the download open while the
    // scene changes.
    RunUntil([&] { return Calls("/music/start_download") > 0; });
    auto leaving = Presenter().ChangeSceneHomeToOther(SceneConst::Scene::StoryList);
    RunUntil([&] { return task.IsCompleted() && Orvane::SceneBase::CurrentSceneName() == "StoryList"; });
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "StoryList");
    // The task's result is not fetched in this test, so errors are looked for in the log.
    EXPECT_EQ(Log().Count(Sys::LogType::Exception), 0);
    EXPECT_FALSE(Log().Contains("UnhandledException"));
}

}  // namespace
