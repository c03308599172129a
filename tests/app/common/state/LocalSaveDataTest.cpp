#include "app/common/state/LocalSaveData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "framework/SaveUtility.h"
#include "platform/engine/PlayerPrefs.h"
#include "tests/support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

// A payload written as it is, to put hand-made record files in place.
struct RawJson {
    std::string text;
};

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LocalSaveDataTest : public TestSupport::EngineTest {
protected:
    static fs::path FileOf(std::string_view key) { return Orvane::SaveUtility::GetEncryptSavePath(key); }
    static void WriteRaw(std::string_view key, std::string json) { Orvane::SaveUtility::Save(key, RawJson{std::move(json)}); }
    static void WriteGarbage(std::string_view key, const std::string& bytes) {
        fs::create_directories(Orvane::SaveUtility::SavePath());
        std::ofstream(FileOf(key), std::ios::binary) << bytes;
    }
    static std::vector<fs::path> MovedAside() {
        std::vector<fs::path> files;
        if (!fs::exists(LocalSaveData::UnreadableSaveFolder())) return files;
        for (const auto& e : fs::directory_iterator(LocalSaveData::UnreadableSaveFolder())) files.push_back(e.path());
        return files;
    }
};

}  // namespace

template <>
struct Orvane::SaveCodec<RawJson> {
    static std::string Write(const RawJson& r) { return r.text; }
    static RawJson Read(std::string_view json) { return RawJson{std::string(json)}; }
};

TEST_F(LocalSaveDataTest, FirstStartWritesTheDefaults) {
    LocalSaveData save;
    EXPECT_FALSE(fs::exists(Orvane::SaveUtility::SavePath())) << "creating the records reads and writes nothing";
    EXPECT_FALSE(save.ExistsUser());
    EXPECT_TRUE(save.Uuid().IsNull());
    EXPECT_EQ(save.UserId(), 0);
    EXPECT_EQ(save.OptionSettings().LanguageType.Value(), 0);
    EXPECT_FALSE(save.OptionSettings().IsUsePush.Value());
    EXPECT_FLOAT_EQ(save.OptionSettings().VolumeBgm.Value(), 0.5f);
    EXPECT_FLOAT_EQ(save.OptionSettings().VolumeSe.Value(), 0.5f);
    EXPECT_FLOAT_EQ(save.OptionSettings().VolumeVoice.Value(), 0.5f);
    auto& play = save.LocalPlayData();
    EXPECT_EQ(play.CurrentSongId.Value(), 60001);
    EXPECT_TRUE(play.IsEntrySong(60001));
    EXPECT_EQ(play.BattleLv, 1);
    EXPECT_DOUBLE_EQ(play.BattleGageMax, 1);
    EXPECT_TRUE(fs::exists(FileOf(LocalSaveData::SaveKeyOption)));
    EXPECT_TRUE(fs::exists(FileOf(LocalSaveData::SaveKeyPlay)));
    EXPECT_FALSE(fs::exists(FileOf(LocalSaveData::SaveKeyUser)));
    EXPECT_EQ(play.StrSongEntry, "{\"60001\":true}") << "the map travels as typed JSON";
}

TEST_F(LocalSaveDataTest, UserRecordRoundTripAndRemoval) {
    {
        LocalSaveData save;
        int signals = 0;
        save.OnUpdateUserData().Subscribe([&] { ++signals; });
        save.SaveUserData("uuid-1", 42, "ID-XYZ");
        EXPECT_EQ(signals, 1);
        int late = 0;
        save.OnUpdateUserData().Subscribe([&] { ++late; });
        EXPECT_EQ(late, 0) << "no replay";
        EXPECT_TRUE(save.ExistsUser());
    }
    LocalSaveData nextRun;
    EXPECT_TRUE(nextRun.ExistsUser());
    EXPECT_EQ(nextRun.Uuid(), "uuid-1");
    EXPECT_EQ(nextRun.UserId(), 42);
    EXPECT_EQ(nextRun.IdentificationId(), "ID-XYZ");

    nextRun.RemoveUser();
    EXPECT_EQ(nextRun.Uuid(), "uuid-1") << "the live record stays until the next load";
    EXPECT_TRUE(Log().Contains("<color=green>端末のユーザーデータを削除しました</color>"));
    EXPECT_FALSE(nextRun.ExistsUser());

    nextRun.SaveUserData("", 1, "x");
    EXPECT_FALSE(nextRun.ExistsUser()) << "an empty uuid is no account";
}

TEST_F(LocalSaveDataTest, PlayRecordRoundTrip) {
    {
        LocalSaveData save;
        save.Load();
        auto& play = save.LocalPlayData();
        play.TapCountD = 5;
        play.TapCountF = 7;
        play.TapCountE = 9;
        play.SelectGachaId = 3;
        play.WinCount = 2;
        play.BattleLv = 4;
        play.BattleGageMax = 12.5;
        play.BattleGage.SetValue(3.25);
        play.PlayMode.SetValue(2);
        play.CurrentSongId.SetValue(60003);
        play.IsBattleAfterBonus = true;
        play.BonusNumLv5 = 8;
        play.SelectStory = -70002;
        play.SetEntrySong(60002, false);
        play.SetEntrySong(60003, true);
        EXPECT_EQ(play.GetCostumeVariation(30001), 0) << "a costume never chosen gives 0";
        play.SetCostumeVariation(30002, 1);
        save.SaveLocalPlayData();
    }
    LocalSaveData nextRun;
    nextRun.Load();
    auto& play = nextRun.LocalPlayData();
    EXPECT_EQ(play.TapCountD, 5);
    EXPECT_EQ(play.TapCountF, 7);
    EXPECT_EQ(play.TapCountE, 9);
    EXPECT_EQ(play.SelectGachaId, 0) << "lives for one run only";
    EXPECT_EQ(play.WinCount, 2);
    EXPECT_EQ(play.BattleLv, 4);
    EXPECT_DOUBLE_EQ(play.BattleGageMax, 12.5);
    EXPECT_DOUBLE_EQ(play.BattleGage.Value(), 3.25);
    EXPECT_EQ(play.PlayMode.Value(), 2);
    EXPECT_EQ(play.CurrentSongId.Value(), 60003);
    EXPECT_TRUE(play.IsBattleAfterBonus);
    EXPECT_EQ(play.BonusNumLv5, 8);
    EXPECT_EQ(play.SelectStory, -70002);
    EXPECT_TRUE(play.IsEntrySong(60001));
    EXPECT_FALSE(play.IsEntrySong(60002)) << "stored with false";
    EXPECT_TRUE(play.IsEntrySong(60003));
    EXPECT_FALSE(play.IsEntrySong(60009)) << "never entered";
    EXPECT_EQ(play.SongEntry.count(60002), 1u);
    EXPECT_EQ(play.CostumeVariation.count(30001), 1u) << "the entry that asking added was saved";
    EXPECT_EQ(play.GetCostumeVariation(30002), 1);
}

TEST_F(LocalSaveDataTest, LoadKeepsTheLiveRecordsAndTheirBindings) {
    {
        LocalSaveData save;
        save.Load();
        save.OptionSettings().LanguageType.SetValue(2);
        save.OptionSettings().IsUsePush.SetValue(true);
        save.OptionSettings().VolumeBgm.SetValue(0.25f);
        save.OptionSettings().VolumeSe.SetValue(0.0f);
        save.OptionSettings().VolumeVoice.SetValue(1.0f);
        save.SaveOptionSettings();
        save.LocalPlayData().CurrentSongId.SetValue(60005);
        save.SaveLocalPlayData();
    }
    LocalSaveData nextRun;
    auto* option = &nextRun.OptionSettings();
    auto* play = &nextRun.LocalPlayData();
    std::vector<float> bgm;
    nextRun.OptionSettings().VolumeBgm.Subscribe([&](float v) { bgm.push_back(v); });  // bound before the load
    std::vector<int> songs;
    nextRun.LocalPlayData().CurrentSongId.Subscribe([&](int v) { songs.push_back(v); });
    nextRun.Load();
    EXPECT_EQ(&nextRun.OptionSettings(), option);
    EXPECT_EQ(&nextRun.LocalPlayData(), play);
    EXPECT_EQ(bgm, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(songs, (std::vector<int>{60001, 60005}));
    EXPECT_EQ(nextRun.OptionSettings().LanguageType.Value(), 2);
    EXPECT_TRUE(nextRun.OptionSettings().IsUsePush.Value());
    EXPECT_FLOAT_EQ(nextRun.OptionSettings().VolumeSe.Value(), 0.0f);
    EXPECT_FLOAT_EQ(nextRun.OptionSettings().VolumeVoice.Value(), 1.0f);
}

TEST_F(LocalSaveDataTest, MembersMissingFromAFileKeepTheLiveValue) {
    WriteRaw(LocalSaveData::SaveKeyOption, R"({"LanguageType":3,"VolumeBgm":0.75})");
    WriteRaw(LocalSaveData::SaveKeyPlay, R"({"TapCountD":4,"PlayMode":1})");
    LocalSaveData save;
    save.OptionSettings().VolumeSe.SetValue(0.1f);
    save.LocalPlayData().CurrentSongId.SetValue(60007);
    save.Load();
    EXPECT_EQ(save.OptionSettings().LanguageType.Value(), 3);
    EXPECT_FLOAT_EQ(save.OptionSettings().VolumeBgm.Value(), 0.75f);
    EXPECT_FLOAT_EQ(save.OptionSettings().VolumeSe.Value(), 0.1f);
    EXPECT_EQ(save.LocalPlayData().CurrentSongId.Value(), 60007);
    EXPECT_EQ(save.LocalPlayData().PlayMode.Value(), 1);
    EXPECT_EQ(save.LocalPlayData().TapCountD, 4);
    EXPECT_EQ(save.LocalPlayData().BattleLv, 1) << "a plain member missing from the file takes the default";
    EXPECT_TRUE(save.LocalPlayData().SongEntry.empty()) << "the maps come from the file's texts only";
}

TEST_F(LocalSaveDataTest, AnUnreadableUserRecordIsMovedAsideNotLost) {
    struct Case {
        const char* what;
        std::function<void()> write;
    };
    const std::string garbage = "this is not an encrypted container at all, just forty-odd bytes";
    for (const Case& c : {Case{"not a container", [&] { WriteGarbage(LocalSaveData::SaveKeyUser, garbage); }},
                          Case{"not a user record", [] { WriteRaw(LocalSaveData::SaveKeyUser, "[1,2,3]"); }},
                          Case{"not JSON", [] { WriteRaw(LocalSaveData::SaveKeyUser, "uuid=abc"); }}}) {
        SCOPED_TRACE(c.what);
        for (const auto& f : MovedAside()) fs::remove(f);
        c.write();
        const std::string original = ReadBytes(FileOf(LocalSaveData::SaveKeyUser));
        WriteRaw(LocalSaveData::SaveKeyOption, R"({"LanguageType":2})");
        Log().Clear();

        LocalSaveData save;
        EXPECT_FALSE(save.ExistsUser());
        EXPECT_FALSE(fs::exists(FileOf(LocalSaveData::SaveKeyUser)));
        const auto moved = MovedAside();
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(ReadBytes(moved[0]), original) << "the credential file is kept byte for byte";
        EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "\"local_user_data\" cannot be read"));
        // The other records load as usual.
        EXPECT_EQ(save.OptionSettings().LanguageType.Value(), 2);
        EXPECT_TRUE(save.LocalPlayData().IsEntrySong(60001));

        // A new account saved afterwards leaves the moved file alone.
        save.SaveUserData("new", 2, "ID2");
        EXPECT_EQ(ReadBytes(MovedAside().at(0)), original);
        save.RemoveUser();
    }
}

TEST_F(LocalSaveDataTest, UnreadableOptionAndPlayRecordsFallBackToDefaults) {
    WriteRaw(LocalSaveData::SaveKeyOption, R"({"LanguageType":"two"})");
    WriteRaw(LocalSaveData::SaveKeyPlay, R"({"StrSongEntry":"{\"60002\":\"yes\"}"})");
    LocalSaveData save;
    save.OptionSettings().LanguageType.SetValue(3);
    save.Load();
    EXPECT_EQ(save.OptionSettings().LanguageType.Value(), 0) << "the defaults, as for a missing record";
    EXPECT_TRUE(save.LocalPlayData().IsEntrySong(60001));
    EXPECT_FALSE(save.LocalPlayData().IsEntrySong(60002));
    EXPECT_EQ(MovedAside().size(), 2u);
    // And the defaults were written back, readable.
    LocalSaveData nextRun;
    nextRun.Load();
    EXPECT_EQ(MovedAside().size(), 2u);
    EXPECT_TRUE(nextRun.LocalPlayData().IsEntrySong(60001));
}

TEST_F(LocalSaveDataTest, SongResetDayCheckAndNewSongs) {
    LocalSaveData save;
    save.Load();
    auto& play = save.LocalPlayData();
    play.CurrentSongId.SetValue(60004);
    play.SetEntrySong(60004, true);
    save.ResetSongPlayData();
    EXPECT_EQ(play.CurrentSongId.Value(), 60001);
    EXPECT_EQ(play.SongEntry, (std::map<std::int32_t, bool>{{60001, true}}));

    play.TapCountD = 10;
    play.BattleLv = 5;
    play.LastLoginDay = 12;
    EXPECT_FALSE(save.CheckNewDay(12));
    EXPECT_EQ(play.TapCountD, 10);
    EXPECT_TRUE(save.CheckNewDay(13));
    EXPECT_EQ(play.LastLoginDay, 13);
    EXPECT_EQ(play.TapCountD, 0);
    EXPECT_EQ(play.BattleLv, 1);

    play.SetEntrySong(60002, false);
    EXPECT_TRUE(save.EnterNewSongs({60001, 60002, 60003}));
    EXPECT_FALSE(play.IsEntrySong(60002)) << "an existing entry stays as chosen";
    EXPECT_TRUE(play.IsEntrySong(60003));
    EXPECT_FALSE(save.EnterNewSongs({60003}));

    LocalSaveData nextRun;
    nextRun.Load();
    EXPECT_EQ(nextRun.LocalPlayData().LastLoginDay, 13);
    EXPECT_TRUE(nextRun.LocalPlayData().IsEntrySong(60003));
}

TEST_F(LocalSaveDataTest, RemoveAllDeletesFilesAndPreferences) {
    LocalSaveData save;
    save.SaveUserData("u", 1, "i");
    save.Load();
    PlayerPrefsKey::SaveInt("SaveCoolTime", 5);
    LocalSaveData::SaveList<std::int32_t>("list", {1, 2});
    EXPECT_EQ(LocalSaveData::LoadList<std::int32_t>("list"), (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(LocalSaveData::LoadList<std::int32_t>("absent").empty());
    save.RemoveOption();
    save.RemoveLocalPlayData();
    EXPECT_FALSE(fs::exists(FileOf(LocalSaveData::SaveKeyOption)));
    EXPECT_TRUE(Log().Contains("端末の各種設定を削除しました"));
    EXPECT_TRUE(Log().Contains("端末のプレイデータを削除しました"));
    save.RemoveAll();
    EXPECT_FALSE(fs::exists(FileOf(LocalSaveData::SaveKeyUser)));
    EXPECT_FALSE(PlayerPrefsKey::HasKey("SaveCoolTime"));
    EXPECT_TRUE(Log().Contains("<color=green>端末のデータを全て削除しました</color>"));
    save.RemoveAll();  // no save folder: still fine
}

TEST_F(LocalSaveDataTest, TextFormsRoundTrip) {
    const std::map<std::int32_t, std::int32_t> looks{{30001, 0}, {-5, 2}, {2147483647, -1}};
    EXPECT_EQ((LocalSaveData::LoadDictionary<std::int32_t, std::int32_t>(LocalSaveData::Serialize(looks))), looks);
    EXPECT_TRUE((LocalSaveData::LoadDictionary<std::int32_t, bool>(Sys::NullableString())).empty());
    EXPECT_TRUE((LocalSaveData::LoadDictionary<std::int32_t, bool>("")).empty());
    EXPECT_THROW((LocalSaveData::Deserialize<std::map<std::int32_t, bool>>("{\"x\":true}")), Sys::FormatException);
    EXPECT_THROW((LocalSaveData::Deserialize<std::map<std::int32_t, bool>>("[1]")), Sys::FormatException);
}
