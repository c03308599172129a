// The download model against the local game server's asset host over loopback: the plan, the run, its counters
// and its end events.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/assets/Addressables.h"
#include "tests/app/title/download/DownloadFixture.h"

namespace {

class DownloadSceneModelTest : public TitleTest::DownloadFixture {
protected:
    void SetUp() override {
        DownloadFixture::SetUp();
        _model->SuccessEndAsObservable().Subscribe([this] { ++_successes; }).AddTo(_model.Get());
        _model->FailedEndAsObservable().Subscribe([this] { ++_failures; }).AddTo(_model.Get());
    }
    std::vector<std::string> Planned() const {
        std::vector<std::string> names;
        for (const auto& data : _model->DownloadDataList()) names.push_back(data->Location->PrimaryKey);
        return names;
    }
    // Runs StartDownload to its end and gives the (rate, files) of every frame on the way.
    std::vector<std::pair<float, int>> Run() {
        std::vector<std::pair<float, int>> seen;
        auto run = _model->StartDownload();
        while (!run.IsCompleted()) {
            EXPECT_TRUE(_model->IsDownload());
            seen.emplace_back(_model->GetProgressRate(), _model->NumberDownloaded());
            if (seen.size() > 20000) break;
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_TRUE(run.IsCompleted());
        EXPECT_FALSE(_model->IsDownload());
        return seen;
    }
    int _successes = 0;
    int _failures = 0;
};

TEST_F(DownloadSceneModelTest, ThePlanHoldsEachMissingBundleOnceAndCountsTheSoundFiles) {
    PrepareServer();
    Await(_model->Setup(Labels()));
    // Two assets under "default", each with its own bundle and the shared one: three bundles, the shared once.
    EXPECT_EQ(Planned(), (std::vector<std::string>{"pictures", "shared", "texts"}));
    std::int64_t bytes = 0;
    for (const auto& data : _model->DownloadDataList()) {
        EXPECT_EQ(data->AssetSize, data->Location->Data->Size);
        EXPECT_EQ(data->StatusType, StatusType::None);
        bytes += data->AssetSize;
    }
    EXPECT_EQ(bytes, static_cast<std::int64_t>(std::filesystem::file_size(_content / "AssetBundle/Android/bundles/pictures.bundle") +
                                               std::filesystem::file_size(_content / "AssetBundle/Android/bundles/shared.bundle") +
                                               std::filesystem::file_size(_content / "AssetBundle/Android/bundles/texts.bundle")));
    EXPECT_EQ(_model->NumberTotal(), 3) << "no sound files prepared yet";

    // The sound service prepared: its two files join the count; a second Setup replaces the first plan.
    PrepareSound();
    EXPECT_EQ(Sounds()->NumDownloadFile, 2);
    Await(_model->Setup(Labels()));
    EXPECT_EQ(Planned().size(), 3u);
    EXPECT_EQ(_model->NumberTotal(), 5);

    // Bundles in the cache are left out: the text asset's two bundles downloaded beforehand.
    Await(Assets::Addressables::DownloadDependenciesAsync({"sample_notice"}));
    Await(_model->Setup(Labels()));
    EXPECT_EQ(Planned(), std::vector<std::string>{"pictures"});
    EXPECT_EQ(_model->NumberTotal(), 1 + 2);
    SetParameters(true);
    auto parameters = DownloadSceneParameters::Instance();
    EXPECT_EQ(parameters->DownloadByte, _model->DownloadDataList()[0]->AssetSize);
    EXPECT_TRUE(parameters->IsNeedAssetBundle);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "DownloadByte::" + std::to_string(parameters->DownloadByte)));

    // A label no catalog knows: an empty plan, logged.
    Await(_model->Setup({"nothing"}));
    EXPECT_TRUE(Planned().empty());
    EXPECT_EQ(_model->NumberTotal(), 2);
}

TEST_F(DownloadSceneModelTest, ARunDownloadsBothPartsSideBySideWithItsCountersAndEndsWithOneSuccess) {
    PrepareServer();
    PrepareSound();
    SetParameters(true);
    Await(_model->Setup(Labels()));
    ASSERT_EQ(_model->NumberTotal(), 5);
    EXPECT_EQ(_model->GetProgressRate(), 0.0f);

    auto first = _model->StartDownload();
    ASSERT_TRUE(_model->IsDownload());
    auto second = _model->StartDownload();
    EXPECT_TRUE(second.IsCompleted()) << "a second call during a run returns at once";
    std::vector<std::pair<float, int>> seen;
    while (!first.IsCompleted() && seen.size() < 20000) {
        seen.emplace_back(_model->GetProgressRate(), _model->NumberDownloaded());
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_FALSE(_model->IsDownload());
    ASSERT_GT(seen.size(), 1u) << "the transfers took frames";
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i].first, seen[i - 1].first);
        EXPECT_GE(seen[i].second, seen[i - 1].second);
        EXPECT_LE(seen[i].first, 1.0f);
    }
    EXPECT_EQ(_successes, 1);
    EXPECT_EQ(_failures, 0);
    EXPECT_EQ(_model->GetProgressRate(), 1.0f);
    EXPECT_EQ(_model->NumberDownloaded(), 5);
    EXPECT_EQ(_model->DownloadCount(), 1);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "ダウウンロード開始::shared"));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "ダウウンロード終了::pictures"));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "サウンドダウンロード成功"));
    // On the device: the bundles in the cache, the sound files in their folder, the sound hash stored.
    EXPECT_EQ(Assets::Addressables::GetDownloadSize({"default"}), 0);
    EXPECT_TRUE(std::filesystem::exists(Persistent("ExternalSounds/CS_Voice_Common.awb")));
    EXPECT_FALSE(Sounds()->IsNecessaryToDownload());
    // The plan kept its records untouched: the model downloads through their locations.
    for (const auto& data : _model->DownloadDataList()) EXPECT_EQ(data->StatusType, StatusType::None);
}

TEST_F(DownloadSceneModelTest, AFailingLocationIsLoggedAndLeftOutAndTheRunFails) {
    std::filesystem::remove(_content / "AssetBundle/Android/bundles/texts.bundle");
    PrepareServer();
    SetParameters(false);
    Await(_model->Setup(Labels()));
    ASSERT_EQ(_model->NumberTotal(), 3);
    Run();
    EXPECT_EQ(_failures, 1);
    EXPECT_EQ(_successes, 0);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "ダウウンロード失敗::texts"));
    const float rate = _model->GetProgressRate();  // which also refreshes the file count
    EXPECT_EQ(_model->NumberDownloaded(), 2);
    EXPECT_LT(rate, 1.0f) << "the failed location's bytes are not counted";
    EXPECT_GT(rate, 0.0f);
    // Not retried: the next run is a new run with its own outcome, and the model is free for it.
    std::filesystem::copy(std::filesystem::path(TITLE_TEST_ASSET_HOST) / "AssetBundle/Android/bundles/texts.bundle",
                          _content / "AssetBundle/Android/bundles/texts.bundle");
    Await(_model->Setup(Labels()));
    EXPECT_EQ(_model->NumberTotal(), 1);
    Run();
    EXPECT_EQ(_successes, 1);
    EXPECT_EQ(_failures, 1);
    EXPECT_EQ(_model->GetProgressRate(), 1.0f);
}

// Each run fires exactly one end event when its last part ends: success when every part that ran succeeded.
TEST_F(DownloadSceneModelTest, EachRunEndsWithExactlyOneEventOfItsOutcome) {
    PrepareServer();
    struct Case {
        const char* name;
        bool sound;
        bool assets;
        bool breakSound;
        bool breakAsset;
        bool success;
    };
    const Case cases[] = {
        {"no parts", false, false, false, false, true},
        {"sound only", true, false, false, false, true},
        {"sound only, failing", true, false, true, false, false},
        {"assets only", false, true, false, false, true},
        {"assets only, failing", false, true, false, true, false},
        {"both", true, true, false, false, true},
        {"both, the sound failing", true, true, true, false, false},
        {"both, an asset failing", true, true, false, true, false},
    };
    const auto sound = _content / "ExternalSounds/CS_Voice_Common.awb";
    const auto bundle = _content / "AssetBundle/Android/bundles/pictures.bundle";
    const auto soundSaved = Temp().Path() / "sound.keep", bundleSaved = Temp().Path() / "bundle.keep";
    std::filesystem::copy_file(sound, soundSaved);
    std::filesystem::copy_file(bundle, bundleSaved);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh device each time: nothing cached, no sound files.
        Assets::Addressables::ClearCache();
        Sounds()->DeleteSoundCache();
        std::filesystem::remove(sound);
        std::filesystem::remove(bundle);
        if (!c.breakSound) std::filesystem::copy_file(soundSaved, sound);
        if (!c.breakAsset) std::filesystem::copy_file(bundleSaved, bundle);
        if (c.sound) PrepareSound();
        auto parameters = DownloadSceneParameters::Instance();
        SetParameters(c.sound);
        parameters->IsNeedAssetBundle = c.assets;
        Await(_model->Setup(Labels()));
        const int successes = _successes, failures = _failures, count = _model->DownloadCount();
        Run();
        EXPECT_EQ(_successes - successes, c.success ? 1 : 0);
        EXPECT_EQ(_failures - failures, c.success ? 0 : 1);
        EXPECT_EQ(_model->DownloadCount() - count, c.sound ? 1 : 0) << "the sound part counts its end, whatever the outcome";
        if (!c.sound && !c.assets) {
            EXPECT_EQ(_model->GetProgressRate(), 0.0f) << "0 / 0";
        }
        // Nothing fires later.
        Step(5);
        EXPECT_EQ(_successes + _failures - successes - failures, 1);
    }
}

TEST_F(DownloadSceneModelTest, AnErrorInsideAPartIsAFailedPartAndClearsTheRun) {
    PrepareServer();
    // The sound part without its preparation: the sound service refuses to download.
    SetParameters(true);
    Await(_model->Setup(Labels()));
    Run();
    EXPECT_EQ(_failures, 1);
    EXPECT_EQ(_successes, 0);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "PrepareForDownload has not run."));
    EXPECT_EQ(_model->DownloadCount(), 1);
    // The model is free again: a prepared run succeeds.
    PrepareSound();
    Await(_model->Setup(Labels()));
    Run();
    EXPECT_EQ(_successes, 1);
    EXPECT_EQ(_failures, 1);
}

TEST_F(DownloadSceneModelTest, TheRateRules) {
    PrepareServer();
    auto sounds = Sounds();
    SetParameters(false);
    Await(_model->Setup({"nothing"}));  // an empty plan: the rate is the sound service's bytes over its total
    struct Case {
        std::int64_t done, total;
        float rate;
    };
    for (const Case& c : {Case{0, 0, 0.0f}, Case{10, 40, 0.25f}, Case{40, 40, 1.0f}, Case{50, 40, 1.0f}, Case{10, 0, 1.0f}}) {
        sounds->DownloadedFileSize = c.done;
        sounds->DownloadTotalSize = c.total;
        EXPECT_EQ(_model->GetProgressRate(), c.rate) << c.done << " / " << c.total;
    }
    sounds->DownloadedFileSize = 0;
    sounds->DownloadTotalSize = 0;
    // With the sound part not needed: the asset bytes finished over the planned ones; both successes force 1.
    PrepareSound();
    SetParameters(true);
    Await(_model->Setup(Labels()));
    Run();
    ASSERT_EQ(_successes, 1);
    sounds->DownloadedFileSize = 0;
    EXPECT_EQ(_model->GetProgressRate(), 1.0f) << "both parts succeeded";
}

// A planned record's own download, which the model itself does not use.
TEST_F(DownloadSceneModelTest, ARecordsOwnDownloadFollowsItsStatus) {
    std::filesystem::remove(_content / "AssetBundle/Android/bundles/texts.bundle");
    PrepareServer();
    Await(_model->Setup(Labels()));
    ASSERT_EQ(Planned(), (std::vector<std::string>{"pictures", "shared", "texts"}));
    const auto pictures = _model->DownloadDataList()[0];
    auto first = pictures->StartDownload();
    EXPECT_EQ(pictures->StatusType, StatusType::Donwload);
    auto joined = pictures->StartDownload();  // a running download is waited for
    EXPECT_TRUE(Await(first));
    EXPECT_TRUE(Await(joined));
    EXPECT_EQ(pictures->StatusType, StatusType::Success);
    EXPECT_EQ(pictures->ProgressRate, 1.0f);
    EXPECT_TRUE(pictures->Location->Data->IsCached());
    auto again = pictures->StartDownload();
    EXPECT_TRUE(again.IsCompleted() && again.GetResult()) << "done before: true at once";

    const auto texts = _model->DownloadDataList()[2];
    EXPECT_FALSE(Await(texts->StartDownload()));
    EXPECT_EQ(texts->StatusType, StatusType::Failed);
    std::filesystem::copy(std::filesystem::path(TITLE_TEST_ASSET_HOST) / "AssetBundle/Android/bundles/texts.bundle",
                          _content / "AssetBundle/Android/bundles/texts.bundle");
    EXPECT_TRUE(Await(texts->StartDownload())) << "a failed record downloads again";
    EXPECT_EQ(texts->StatusType, StatusType::Success);
}

TEST(DownloadSizeStringTest, TheSizeTextOfAByteCount) {
    struct Case {
        std::int64_t bytes;
        const char* text;
    };
    for (const Case& c : {Case{0, "0Byte"}, Case{512, "512Byte"}, Case{1023, "1023Byte"}, Case{1024, "1KB"},
                          Case{1126, "1.1KB"}, Case{1280, "1.2KB"}, Case{1536, "1.5KB"}, Case{1792, "1.8KB"},
                          Case{35651584, "34MB"}, Case{1073741824, "1GB"}, Case{1610612736, "1.5GB"}})
        EXPECT_EQ(DownloadSceneParameters::GetDownloadSizeString(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(DownloadConst::DownloadLabels("any server"), std::vector<std::string>{"default"});
    EXPECT_EQ(DownloadConst::ApplyLabel, "apply");
}

}  // namespace
