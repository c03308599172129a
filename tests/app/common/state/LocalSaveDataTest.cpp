/*
 * Exercises the on-device save records (user, option and play) against real files: one
 * LocalSaveData writes, and a second one, built afterwards, stands for the next run of the app and
 * reads. Between the two, tests damage, remove, block or hide files on disk, then check the values
 * in memory, the main file, its backup, the folder of moved-aside files and the log together. A
 * load is started by Load or by ExistsUser; OptionSettings and LocalPlayData hand out the live
 * records without reading anything. Tests that loop over several kinds of damage share one
 * temporary folder, so they tidy up at the end of each round.
 */
#include "app/common/state/LocalSaveData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "framework/SaveUtility.h"
#include "platform/engine/PlayerPrefs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file unformatted, so containers can be compared byte for byte. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Declared ahead of the fixture because its WriteRaw calls this. The damage table further down
// uses both functions directly, since it stands outside the fixture and cannot reach its protected
// helpers.
void WriteRawRecord(std::string_view key, std::string json);
void WriteBytes(std::string_view key, const std::string& bytes);

// Adds record-level helpers to the engine fixture but holds no LocalSaveData of its own: each test
// builds one at the moment it needs, because what lies on disk at the first load is what is being
// tested.
class LocalSaveDataTest : public TestSupport::EngineTest {
protected:
    static fs::path FileOf(std::string_view key) { return Orvane::SaveUtility::GetEncryptSavePath(key); }
    static void WriteRaw(std::string_view key, std::string json) { WriteRawRecord(key, std::move(json)); }
    // Lists what loads have put into the folder for unreadable records. The existence check comes
    // first because a directory_iterator throws on a missing folder, and here no folder simply
    // means nothing was moved. The order is unspecified, so a test with two different files
    // compares them as a set.
    static std::vector<fs::path> MovedAside() {
        std::vector<fs::path> files;
        if (!fs::exists(LocalSaveData::UnreadableSaveFolder())) return files;
        for (const auto& e : fs::directory_iterator(LocalSaveData::UnreadableSaveFolder())) files.push_back(e.path());
        return files;
    }
};

}  // namespace

namespace {

// A record file whose payload is the given text, written without touching the backup.
void WriteRawRecord(std::string_view key, std::string json) {
    // The span only views the text, without a terminating zero; json is held by value, so its
    // buffer lives until the call returns.
    Orvane::SaveUtility::SaveBinary(key, std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()));
}

// Bytes written as they are, in place of the key's file.
void WriteBytes(std::string_view key, const std::string& bytes) {
    // An ofstream does not create parent folders, and a record may be written before any save has
    // made the save folder.
    fs::create_directories(Orvane::SaveUtility::SavePath());
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // next read sees all the bytes.
    std::ofstream(Orvane::SaveUtility::GetEncryptSavePath(key), std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

TEST_F(LocalSaveDataTest, FirstStartWritesTheDefaults) {
    LocalSaveData save;
    EXPECT_FALSE(fs::exists(Orvane::SaveUtility::SavePath())) << "creating the records reads and writes nothing";
    // Load is not called in this test. ExistsUser loads by itself, and that load is what puts the
    // option and play files on disk as checked below.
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
    // The user record is the exception to writing defaults: a missing file is what "no account"
    // looks like, so a first load must not create one.
    EXPECT_FALSE(fs::exists(FileOf(LocalSaveData::SaveKeyUser)));
    EXPECT_EQ(play.StrSongEntry, "{\"60001\":true}") << "the map travels as typed JSON";
}

TEST_F(LocalSaveDataTest, UserRecordRoundTripAndRemoval) {
    {
        LocalSaveData save;
        // Subscribed before the save, so it hears that one save. The second subscriber below comes
        // after it and must stay at 0, since this signal, unlike the collections' one, does not
        // repeat the past.
        int signals = 0;
        save.OnUpdateUserData().Subscribe([&] { ++signals; });
        save.SaveUserData("uuid-1", 42, "ID-XYZ");
        EXPECT_EQ(signals, 1);
        int late = 0;
        save.OnUpdateUserData().Subscribe([&] { ++late; });
        EXPECT_EQ(late, 0) << "no replay";
        EXPECT_TRUE(save.ExistsUser());
    }
    // A new object has nothing in memory, so these values can only come from the file.
    LocalSaveData nextRun;
    EXPECT_TRUE(nextRun.ExistsUser());
    EXPECT_EQ(nextRun.Uuid(), "uuid-1");
    EXPECT_EQ(nextRun.UserId(), 42);
    EXPECT_EQ(nextRun.IdentificationId(), "ID-XYZ");

    nextRun.RemoveUser();
    EXPECT_EQ(nextRun.Uuid(), "uuid-1") << "the live record stays until the next load";
    EXPECT_TRUE(Log().Contains("<color=green>端末のユーザーデータを削除しました</color>"));
    EXPECT_FALSE(nextRun.ExistsUser());

    // The save itself is accepted, but an account counts as existing only when its uuid has text,
    // even though the id is 1.
    nextRun.SaveUserData("", 1, "x");
    EXPECT_FALSE(nextRun.ExistsUser()) << "an empty uuid is no account";
}

TEST_F(LocalSaveDataTest, PlayRecordRoundTrip) {
    {
        LocalSaveData save;
        // With no files on disk this load gives the defaults, among them the entry for song 60001,
        // which the second half expects to find next to the songs added here.
        save.Load();
        auto& play = save.LocalPlayData();
        play.TapCountD = 5;
        play.TapCountF = 7;
        play.TapCountE = 9;
        play.SelectGachaId = 3;
        play.WinCount = 2;
        play.BattleLv = 4;
        // 12.5 and 3.25 have exact binary forms, so a difference after the round trip would come
        // from the record's text form and not from rounding.
        play.BattleGageMax = 12.5;
        play.BattleGage.SetValue(3.25);
        play.PlayMode.SetValue(2);
        play.CurrentSongId.SetValue(60003);
        play.IsBattleAfterBonus = true;
        play.BonusNumLv5 = 8;
        play.SelectStory = -70002;
        // One song is stored with false and one with true, so that the reload can tell a stored
        // refusal from a song that has no entry.
        play.SetEntrySong(60002, false);
        play.SetEntrySong(60003, true);
        // This question also changes the record: it adds 30001 with value 0 to the map, and the
        // save below writes it out.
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
    // Set to 3 before the save, yet 0 here: the member is left out of the stored record, unlike
    // its neighbours.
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
    // IsEntrySong answers false both for a stored false and for no entry, so only the count shows
    // that 60002 really was saved.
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
        // 0 and 1 are values a reader might confuse with "not set". Both differ from the default
        // 0.5, so a default slipping in would show.
        save.OptionSettings().VolumeSe.SetValue(0.0f);
        save.OptionSettings().VolumeVoice.SetValue(1.0f);
        save.SaveOptionSettings();
        save.LocalPlayData().CurrentSongId.SetValue(60005);
        save.SaveLocalPlayData();
    }
    LocalSaveData nextRun;
    // The addresses are taken before the load and compared after it. A load has to fill the
    // records in place, because subscribers are bound to these very objects and would go deaf if
    // they were replaced.
    auto* option = &nextRun.OptionSettings();
    auto* play = &nextRun.LocalPlayData();
    std::vector<float> bgm;
    nextRun.OptionSettings().VolumeBgm.Subscribe([&](float v) { bgm.push_back(v); });  // bound before the load
    std::vector<int> songs;
    nextRun.LocalPlayData().CurrentSongId.Subscribe([&](int v) { songs.push_back(v); });
    nextRun.Load();
    EXPECT_EQ(&nextRun.OptionSettings(), option);
    EXPECT_EQ(&nextRun.LocalPlayData(), play);
    // Subscribing delivers the current value at once, here the default 0.5, and the load then
    // delivers 0.25. Two entries and no more also prove that the load does not pass through
    // another value on the way.
    EXPECT_EQ(bgm, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(songs, (std::vector<int>{60001, 60005}));
    EXPECT_EQ(nextRun.OptionSettings().LanguageType.Value(), 2);
    EXPECT_TRUE(nextRun.OptionSettings().IsUsePush.Value());
    EXPECT_FLOAT_EQ(nextRun.OptionSettings().VolumeSe.Value(), 0.0f);
    EXPECT_FLOAT_EQ(nextRun.OptionSettings().VolumeVoice.Value(), 1.0f);
}

TEST_F(LocalSaveDataTest, MembersMissingFromAFileKeepTheLiveValue) {
    // Both files are well-formed but leave out members. VolumeSe and CurrentSongId are missing, so
    // the load has nothing to set them to.
    WriteRaw(LocalSaveData::SaveKeyOption, R"({"LanguageType":3,"VolumeBgm":0.75})");
    WriteRaw(LocalSaveData::SaveKeyPlay, R"({"TapCountD":4,"PlayMode":1})");
    LocalSaveData save;
    // The live values are moved off their defaults (0.5 and 60001) before the load; otherwise
    // keeping the live value and resetting to the default would look the same.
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
    // Even the default entry for song 60001 is gone: the file exists but has no StrSongEntry text,
    // so the map is rebuilt from nothing.
    EXPECT_TRUE(save.LocalPlayData().SongEntry.empty()) << "the maps come from the file's texts only";
}

// The ways a record file can be damaged: each is a content error of the container or of the record.
struct Damage {
    // Shown through SCOPED_TRACE, so a failed check names the kind of damage it happened under.
    const char* what;
    // Replaces the key's main file and leaves the backup as it is. Some entries start from the
    // bytes already there, so a record must have been saved under the key before this is called.
    std::function<void(std::string_view key)> write;
};
// The table is built at the first call and then shared by the tests that loop over it, so an entry
// added here is tried with a backup and without one.
const std::vector<Damage>& Damages() {
    static const std::vector<Damage> damages{
        {"not a container",
         [](std::string_view key) {
             WriteBytes(key, "this is not an encrypted container at all, just sixty-odd bytes");
         }},
        {"a cut-off container",
         [](std::string_view key) {
             // The last 5 bytes are dropped. On a file shorter than that the subtraction would
             // wrap round and substr would return everything undamaged, which is one reason why a
             // real record has to be there first.
             const std::string whole = ReadBytes(Orvane::SaveUtility::GetEncryptSavePath(key));
             WriteBytes(key, whole.substr(0, whole.size() - 5));
         }},
        {"an emptied file", [](std::string_view key) { WriteBytes(key, ""); }},
        {"a flipped byte",
         [](std::string_view key) {
             // In the first block of the record's own bytes, which then decrypts to noise.
             std::string whole = ReadBytes(Orvane::SaveUtility::GetEncryptSavePath(key));
             // XOR with 0x20 flips a single bit, for example 0x41 becomes 0x61, and the length
             // stays right. The at calls throw if the container has fewer than 49 bytes, instead
             // of writing outside the string.
             whole.at(48) = static_cast<char>(whole.at(48) ^ 0x20);
             WriteBytes(key, whole);
         }},
        {"another pass phrase",
         [](std::string_view key) {
             // The pass phrase is shared state, so it has to be put back before the load under
             // test. If it stayed, that load would read the foreign record as a good one.
             Orvane::SaveUtility::SetEncryptPassphrase("another device's pass phrase");
             // The record itself is complete and valid, with its own uuid, so a reader that
             // wrongly took it over would answer "uuid-foreign".
             WriteRawRecord(key, R"({"Uuid":"uuid-foreign","UserId":99,"IdentificationId":"ID-FOREIGN"})");
             Orvane::SaveUtility::SetEncryptPassphrase(nullptr);
         }},
        {"not a user record", [](std::string_view key) { WriteRawRecord(key, "[1,2,3]"); }},
        {"not JSON", [](std::string_view key) { WriteRawRecord(key, "uuid=abc"); }},
    };
    return damages;
}

// The user record keeps a backup from its first save on, so that one damaged file never costs the account.
TEST_F(LocalSaveDataTest, TheFirstSaveOfTheUserRecordMakesItsBackupAndADamagedFileIsReadFromIt) {
    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.what);
        // A temporary object does the save and is gone at once, so nothing in memory can help the
        // load below.
        LocalSaveData().SaveUserData("uuid-1", 7, "ID-1");
        const std::string good = ReadBytes(FileOf(LocalSaveData::SaveKeyUser));
        // With no earlier record to copy, the first save leaves a backup equal to the main file.
        // The rest of the round is pointless without it, hence ASSERT.
        ASSERT_EQ(ReadBytes(Orvane::SaveUtility::GetBackupPath(LocalSaveData::SaveKeyUser)), good);
        d.write(LocalSaveData::SaveKeyUser);
        // Must be read before the load, which puts the backup in place of these bytes.
        const std::string damaged = ReadBytes(FileOf(LocalSaveData::SaveKeyUser));
        // Dropped so that messages from an earlier round cannot satisfy the log checks of this
        // one.
        Log().Clear();

        LocalSaveData save;
        EXPECT_TRUE(save.ExistsUser());
        // A record recovered from its backup counts as readable; the flag is kept for the case
        // where no good copy exists.
        EXPECT_FALSE(save.IsUserRecordUnreadable());
        EXPECT_EQ(save.Uuid(), "uuid-1");
        EXPECT_EQ(save.UserId(), 7);
        EXPECT_EQ(save.IdentificationId(), "ID-1");
        EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "\"local_user_data\" is damaged"));
        EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "read from its backup"));
        EXPECT_EQ(ReadBytes(FileOf(LocalSaveData::SaveKeyUser)), good) << "the backup was put back";
        const auto kept = MovedAside();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadBytes(kept[0]), damaged);

        // The next round needs a start without user file, backup or kept files. A backup left over
        // would mean its save is no longer a first one, and a kept file would make the count 2.
        save.RemoveUser();
        fs::remove(Orvane::SaveUtility::GetBackupPath(LocalSaveData::SaveKeyUser));
        for (const auto& f : MovedAside()) fs::remove(f);
    }
}

// A good user record read at load is the backup's content from then on: a record of an older build without a
// backup gets one, and after a take-over the backup follows the new account.
TEST_F(LocalSaveDataTest, ALoadMakesTheUserRecordsBackupACopyOfTheGoodRecord) {
    const std::string backup = Orvane::SaveUtility::GetBackupPath(LocalSaveData::SaveKeyUser);
    {
        LocalSaveData save;
        save.SaveUserData("uuid-1", 1, "ID-1");
        // Leaves a good main file without a backup, the state the next load has to mend.
        fs::remove(backup);
    }
    LocalSaveData().Load();
    EXPECT_EQ(ReadBytes(backup), ReadBytes(FileOf(LocalSaveData::SaveKeyUser)));
    EXPECT_TRUE(Log().Contains("backup now holds the record as read"));

    LocalSaveData save;
    save.Load();
    save.SaveUserData("uuid-2", 2, "ID-2");  // the save store's backup: the record it replaced
    // LoadWithPath decodes the backup directly, past LocalSaveData, which would look at the main
    // file first. The backup is one step behind here: the save wrote uuid-2 and kept the uuid-1
    // record it replaced.
    EXPECT_EQ(Orvane::SaveUtility::LoadWithPath<LocalUserClass>(backup).Uuid, "uuid-1");
    // Starts the message count afresh: of the two loads that follow, only the first finds a backup
    // that differs from the record.
    Log().Clear();
    save.Load();
    EXPECT_EQ(Orvane::SaveUtility::LoadWithPath<LocalUserClass>(backup).Uuid, "uuid-2");
    const auto written = fs::last_write_time(backup);
    save.Load();
    // The time alone could stay equal if a rewrite fell within the file system's clock step; the
    // message count on the next line covers that case.
    EXPECT_EQ(fs::last_write_time(backup), written) << "an equal backup is left alone";
    EXPECT_EQ(Log().Count("backup now holds the record as read"), 1);
}

// A save killed between its temporary write and the rename: the next load reads the last good record and leaves
// no temporary file behind.
TEST_F(LocalSaveDataTest, ASaveKilledBeforeItsRenameLeavesTheLastGoodRecordAndNoTemporaryFile) {
    // Seeds a good record, so that there is something to fall back on even if the child dies
    // during its very first save.
    LocalSaveData().SaveUserData("uuid-1", 1, "ID-1");
    const fs::path folder = Orvane::SaveUtility::SavePath();
    const std::string mainName = FileOf(LocalSaveData::SaveKeyUser).filename().string();
    // Counts the files whose name starts with the record's name plus "_tmp"; rfind with position 0
    // can match only at the start. Used both to time the kill and to check what is left.
    const auto temporaries = [&] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(folder))
            n += e.path().filename().string().rfind(mainName + "_tmp", 0) == 0;
        return n;
    };
    // Counts the kills that left a temporary file behind, the only ones that reach the moment this
    // test is about.
    int caught = 0;
    // Where a kill lands is chance, so up to 40 children are tried, stopping after 8 hits. The
    // pause before watching steps with attempt % 8 from 0 to 35 ms (attempt 9 waits 5 ms), which
    // spreads the kills over different points of the save loop.
    for (int attempt = 0; attempt < 40 && caught < 8; ++attempt) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves for ever, each time a whole record of its own, until killed.
            try {
                LocalSaveData save;
                // The same n goes into all three members, so a record mixed from two saves would
                // contradict itself and be noticed below.
                for (std::int32_t n = 2;; ++n)
                    save.SaveUserData("uuid-" + std::to_string(n), n, "ID-" + std::to_string(n));
            } catch (...) {
            }
            // Leaves without running the test framework's exit handlers or the fixture's
            // destructors, which belong to the parent. Without it the child would carry on as a
            // second copy of the test.
            _exit(1);
        }
        // Killed as soon as a temporary file of the record shows after a while of saves (or after two seconds,
        // wherever the save is).
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * (attempt % 8)));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // Polls without sleeping because the temporary file exists only for an instant between its
        // creation and the rename.
        while (temporaries() == 0 && std::chrono::steady_clock::now() < until) {
        }
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone; before that it could still rename or create files,
        // and the count on the next line would not be final.
        waitpid(child, &status, 0);
        caught += temporaries() > 0;

        LocalSaveData save;
        EXPECT_TRUE(save.ExistsUser()) << "attempt " << attempt;
        EXPECT_FALSE(save.IsUserRecordUnreadable());
        EXPECT_TRUE(save.Uuid().View().starts_with("uuid-"));
        // substr(5) cuts off "uuid-": for "uuid-17" the number is "17" and the expected id is
        // "ID-17". Which save survives is open, but it has to be one whole save.
        EXPECT_EQ(save.IdentificationId().Value(), "ID-" + save.Uuid().Value().substr(5));
        EXPECT_EQ(temporaries(), 0) << "attempt " << attempt;
        EXPECT_TRUE(MovedAside().empty()) << "nothing was damaged";
    }
    // If no kill hit the gap, the checks above passed without testing it, so that counts as a
    // failure.
    EXPECT_GT(caught, 0) << "no kill landed between a temporary write and its rename";
}

TEST_F(LocalSaveDataTest, ADamagedUserRecordIsReadFromItsBackup) {
    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.what);
        {
            LocalSaveData save;
            // Two saves are needed to make main file and backup differ. Recovery then brings back
            // uuid-old: the latest save is lost, but an account remains.
            save.SaveUserData("uuid-old", 41, "ID-OLD");
            save.SaveUserData("uuid-new", 42, "ID-NEW");  // the backup holds the record before this save
        }
        const std::string backup = ReadBytes(Orvane::SaveUtility::GetBackupPath(LocalSaveData::SaveKeyUser));
        d.write(LocalSaveData::SaveKeyUser);
        const std::string damaged = ReadBytes(FileOf(LocalSaveData::SaveKeyUser));
        Log().Clear();

        LocalSaveData save;
        EXPECT_TRUE(save.ExistsUser());
        EXPECT_FALSE(save.IsUserRecordUnreadable());
        EXPECT_EQ(save.Uuid(), "uuid-old");
        EXPECT_EQ(save.UserId(), 41);
        EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "\"local_user_data\" is damaged"));
        EXPECT_TRUE(Log().Contains("read from its backup"));
        EXPECT_EQ(ReadBytes(FileOf(LocalSaveData::SaveKeyUser)), backup) << "the backup was put back";
        const auto kept = MovedAside();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadBytes(kept[0]), damaged) << "the damaged file is kept byte for byte";

        // The repaired main file must now load as an ordinary one. Another recovery would show as
        // a second kept file.
        LocalSaveData nextRun;
        EXPECT_TRUE(nextRun.ExistsUser());
        EXPECT_EQ(nextRun.Uuid(), "uuid-old");
        EXPECT_EQ(MovedAside().size(), 1u);

        // The user file may stay, because the two saves at the top of the next round write it
        // again; the kept files and the backup would disturb the counts.
        for (const auto& f : MovedAside()) fs::remove(f);
        fs::remove(Orvane::SaveUtility::GetBackupPath(LocalSaveData::SaveKeyUser));
    }
}

// Records of older builds had no backup of their own.
TEST_F(LocalSaveDataTest, ADamagedUserRecordWithoutABackupIsUnreadableNeverLost) {
    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.what);
        LocalSaveData().SaveUserData("uuid-1", 7, "ID-1");
        fs::remove(Orvane::SaveUtility::GetBackupPath(LocalSaveData::SaveKeyUser));
        d.write(LocalSaveData::SaveKeyUser);
        const std::string original = ReadBytes(FileOf(LocalSaveData::SaveKeyUser));
        // A good record beside the broken one, to show that an unreadable account does not stop
        // the others from loading. The value 2 differs from the default 0.
        WriteRaw(LocalSaveData::SaveKeyOption, R"({"LanguageType":2})");
        Log().Clear();

        LocalSaveData save;
        EXPECT_FALSE(save.ExistsUser());
        // Together with ExistsUser answering false, this tells "there is an account nobody can
        // read" from "there is none". A caller that asked only ExistsUser would take this for a
        // first start.
        EXPECT_TRUE(save.IsUserRecordUnreadable());
        EXPECT_TRUE(save.Uuid().IsNullOrEmpty());
        EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "the account is unreadable"));
        const auto kept = MovedAside();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadBytes(kept[0]), original) << "the credential file is kept byte for byte";
        // Unlike a damaged option or play file, this one is copied aside and also left in place,
        // so the next run still sees a damaged account instead of a missing one.
        EXPECT_EQ(ReadBytes(FileOf(LocalSaveData::SaveKeyUser)), original) << "and stays in place";
        // The other records load as usual.
        EXPECT_EQ(save.OptionSettings().LanguageType.Value(), 2);
        EXPECT_TRUE(save.LocalPlayData().IsEntrySong(60001));

        // The state holds in the next run (nothing to sign up over), and the file is kept once.
        LocalSaveData nextRun;
        EXPECT_FALSE(nextRun.ExistsUser());
        EXPECT_TRUE(nextRun.IsUserRecordUnreadable());
        // The second load meets the same bytes again and must not add another copy at each start.
        EXPECT_EQ(MovedAside().size(), 1u);

        // A new account saved afterwards leaves the kept file alone.
        nextRun.SaveUserData("new", 2, "ID2");
        EXPECT_FALSE(nextRun.IsUserRecordUnreadable());
        EXPECT_TRUE(nextRun.ExistsUser());
        EXPECT_EQ(nextRun.Uuid(), "new");
        ASSERT_EQ(MovedAside().size(), 1u);
        EXPECT_EQ(ReadBytes(MovedAside().at(0)), original);
        // Saved a second time because each save turns the previous main file into the backup;
        // after two, the save folder no longer holds the damaged bytes, and the kept file is their
        // only copy.
        nextRun.SaveUserData("new", 2, "ID2");
        EXPECT_EQ(ReadBytes(MovedAside().at(0)), original);

        nextRun.RemoveUser();
        fs::remove(Orvane::SaveUtility::GetBackupPath(LocalSaveData::SaveKeyUser));
        for (const auto& f : MovedAside()) fs::remove(f);
    }
}

TEST_F(LocalSaveDataTest, ADamagedBackupIsKeptToo) {
    {
        LocalSaveData save;
        // The first save creates the user record and the second leaves uuid-1 in the backup, so
        // there are two files to damage.
        save.SaveUserData("uuid-1", 1, "ID-1");
        save.SaveUserData("uuid-2", 2, "ID-2");
    }
    WriteBytes(LocalSaveData::SaveKeyUser, "damaged main file, not a container");
    const std::string backupPath = Orvane::SaveUtility::GetBackupPath(LocalSaveData::SaveKeyUser);
    { std::ofstream(backupPath, std::ios::binary) << "damaged backup, not a container either"; }

    LocalSaveData save;
    EXPECT_FALSE(save.ExistsUser());
    EXPECT_TRUE(save.IsUserRecordUnreadable());
    // A set, since the folder lists its files in no fixed order and only the contents matter.
    std::set<std::string> kept;
    for (const auto& f : MovedAside()) kept.insert(ReadBytes(f));
    EXPECT_EQ(kept, (std::set<std::string>{"damaged main file, not a container",
                                           "damaged backup, not a container either"}));
    // The next save copies the damaged file over the backup; both stay kept outside the save folder.
    save.SaveUserData("new", 3, "ID-3");
    EXPECT_EQ(MovedAside().size(), 2u);
}

TEST_F(LocalSaveDataTest, AFolderInPlaceOfARecordIsDamagedNotMissing) {
    // The folder has something inside, so it could not be removed like an empty one and has to be
    // moved as a whole.
    fs::create_directories(FileOf(LocalSaveData::SaveKeyOption) / "inside");
    fs::create_directories(FileOf(LocalSaveData::SaveKeyUser));
    LocalSaveData save;
    EXPECT_FALSE(save.ExistsUser());
    EXPECT_TRUE(save.IsUserRecordUnreadable());
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "\"local_option_settings\" is damaged"));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "\"local_user_data\" is damaged"));
    // Moved aside whole, and the option record's defaults written in its place.
    EXPECT_TRUE(fs::is_regular_file(FileOf(LocalSaveData::SaveKeyOption)));
    // Nothing takes the user record's place: defaults are written for the option record only, and
    // the account stays absent until the save below.
    EXPECT_FALSE(fs::exists(FileOf(LocalSaveData::SaveKeyUser)));
    int folders = 0;
    // Adds 1 for each directory, showing that the folders themselves were moved and not replaced
    // by files.
    for (const auto& f : MovedAside()) folders += fs::is_directory(f);
    EXPECT_EQ(folders, 2);
    save.SaveUserData("new", 1, "ID");
    EXPECT_TRUE(LocalSaveData().ExistsUser());
}

TEST_F(LocalSaveDataTest, ARecordUnreadableForAMomentKeepsItsBytesAndProgress) {
    {
        LocalSaveData save;
        save.Load();
        save.SaveUserData("uuid-1", 7, "ID-1");
        // Two saves with 5 and then 6 leave 5 in the backup and 6 in the main file, so the end of
        // the test can tell which of them was read.
        save.LocalPlayData().TapCountD = 5;
        save.LocalPlayData().WinCount = 3;
        save.SaveLocalPlayData();
        save.LocalPlayData().TapCountD = 6;
        save.SaveLocalPlayData();
    }
    const fs::path play = FileOf(LocalSaveData::SaveKeyPlay);
    const std::string playBytes = ReadBytes(play);
    const std::string backupBytes = ReadBytes(Orvane::SaveUtility::GetBackupPath(LocalSaveData::SaveKeyPlay));
    // The child may write everywhere in the save folder, but not read the play record (root's, mode 0600): a
    // write-back over it would succeed.
    for (const fs::path& folder : {fs::path(Temp().Path()), fs::path(Orvane::SaveUtility::SavePath())})
        fs::permissions(folder, fs::perms::all);
    // The other records stay readable for everyone, so the play record is the only thing the load
    // can fail on.
    for (const auto& e : fs::directory_iterator(Orvane::SaveUtility::SavePath()))
        fs::permissions(e.path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(play, fs::perms::owner_read | fs::perms::owner_write);
    // Without root the child may run as the file's owner, whom mode 0600 would let in, so all
    // permissions are taken away.
    if (::geteuid() != 0) fs::permissions(play, fs::perms::none);

    // Complaints are collected as text and returned, and the caller compares them with the empty
    // string, so one run reports every point that went wrong.
    const std::string report = TestSupport::RunUnprivileged([&]() -> std::string {
        std::string complaints;
        LocalSaveData save;
        try {
            save.Load();
            complaints += "the load did not fail; ";
        } catch (const Sys::IOException&) {
        }
        // The load fails as a whole, but what could be read is taken over.
        if (save.Uuid() != "uuid-1") complaints += "the readable user record was not loaded; ";
        if (save.LocalPlayData().TapCountD != 0) complaints += "the play record was not left at its live values; ";
        try {
            // Memory holds TapCountD 0 while the file holds 6. Saving now would destroy the
            // progress, so the save has to throw after a load that could not read the record.
            save.SaveLocalPlayData();
            complaints += "the play record was saved over; ";
        } catch (const Sys::IOException&) {
        }
        try {
            if (save.ExistsUser()) complaints += "ExistsUser answered through a failed load; ";
        } catch (const Sys::IOException&) {
        }
        return complaints;
    });
    EXPECT_EQ(report, "");

    // The fault passes.
    fs::permissions(play, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadBytes(play), playBytes);
    EXPECT_EQ(ReadBytes(Orvane::SaveUtility::GetBackupPath(LocalSaveData::SaveKeyPlay)), backupBytes);
    EXPECT_TRUE(MovedAside().empty()) << "a passing fault moves nothing aside";
    LocalSaveData nextRun;
    EXPECT_TRUE(nextRun.ExistsUser());
    EXPECT_EQ(nextRun.LocalPlayData().TapCountD, 6);
    EXPECT_EQ(nextRun.LocalPlayData().WinCount, 3);
}

TEST_F(LocalSaveDataTest, AFailedMoveAsideLeavesTheBackupIntact) {
    {
        LocalSaveData save;
        save.Load();
        // As above, 5 ends up in the backup and 6 in the main file, which is then damaged; the
        // backup is the last good copy.
        save.LocalPlayData().TapCountD = 5;
        save.SaveLocalPlayData();
        save.LocalPlayData().TapCountD = 6;
        save.SaveLocalPlayData();
    }
    const fs::path backup = Orvane::SaveUtility::GetBackupPath(LocalSaveData::SaveKeyPlay);
    const std::string backupBytes = ReadBytes(backup);
    WriteBytes(LocalSaveData::SaveKeyPlay, "a damaged play record, no container");
    // The unreadable folder's name is taken by a file.
    fs::path blocker = LocalSaveData::UnreadableSaveFolder();
    // For "a/b/" parent_path gives "a/b", for "a/b" it gives "a". Either way a plain file at that
    // name keeps the folder from being created.
    blocker = blocker.parent_path();
    { std::ofstream(blocker) << "in the way"; }
    Log().Clear();

    LocalSaveData save;
    // The load itself does not throw: the record is known to be damaged and only moving it failed,
    // so the app can run on defaults while saves stay blocked.
    save.Load();
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "could not be moved aside"));
    EXPECT_EQ(save.LocalPlayData().TapCountD, 0) << "the record starts from its defaults in memory";
    EXPECT_THROW(save.SaveLocalPlayData(), Sys::IOException) << "nothing is saved over the damaged file";
    EXPECT_EQ(ReadBytes(FileOf(LocalSaveData::SaveKeyPlay)), "a damaged play record, no container");
    EXPECT_EQ(ReadBytes(backup), backupBytes) << "the last good copy is intact";

    // Once the way is free, the damaged file moves aside and the backup still holds the last good record.
    fs::remove(blocker);
    LocalSaveData nextRun;
    nextRun.Load();
    ASSERT_EQ(MovedAside().size(), 1u);
    EXPECT_EQ(ReadBytes(MovedAside()[0]), "a damaged play record, no container");
    // Writing the defaults after the move leaves the backup alone, although a normal save would
    // replace it.
    EXPECT_EQ(ReadBytes(backup), backupBytes);
    auto good = Orvane::SaveUtility::LoadWithPath<LocalPlayData>(backup.string());
    // 5 is from the first save; the 6 was lost with the damaged main file.
    EXPECT_EQ(good.TapCountD, 5);
}

TEST_F(LocalSaveDataTest, UnreadableOptionAndPlayRecordsFallBackToDefaults) {
    // Valid JSON with a text where a number belongs, so the type of a member is enough to make the
    // record unreadable.
    WriteRaw(LocalSaveData::SaveKeyOption, R"({"LanguageType":"two"})");
    // The outer record is in order; the mistake is in the JSON text nested inside StrSongEntry,
    // where a bool is expected. It condemns the whole record, not just the map.
    WriteRaw(LocalSaveData::SaveKeyPlay, R"({"StrSongEntry":"{\"60002\":\"yes\"}"})");
    LocalSaveData save;
    // A member missing from a file would keep this 3, but an unreadable record goes back to the
    // default 0.
    save.OptionSettings().LanguageType.SetValue(3);
    save.Load();
    EXPECT_EQ(save.OptionSettings().LanguageType.Value(), 0) << "the defaults, as for a missing record";
    EXPECT_TRUE(save.LocalPlayData().IsEntrySong(60001));
    EXPECT_FALSE(save.LocalPlayData().IsEntrySong(60002));
    EXPECT_EQ(MovedAside().size(), 2u);
    // And the defaults were written back, readable.
    LocalSaveData nextRun;
    nextRun.Load();
    // Still 2: the second run found readable files and moved nothing more.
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
    // Compared as a whole map to show that 60004 was removed and not just set to false.
    EXPECT_EQ(play.SongEntry, (std::map<std::int32_t, bool>{{60001, true}}));

    play.TapCountD = 10;
    play.BattleLv = 5;
    play.LastLoginDay = 12;
    // The day equals LastLoginDay, so nothing may be reset; the 10 taps are still there. Day 13
    // then clears the taps and sets the level from 5 back to 1.
    EXPECT_FALSE(save.CheckNewDay(12));
    EXPECT_EQ(play.TapCountD, 10);
    EXPECT_TRUE(save.CheckNewDay(13));
    EXPECT_EQ(play.LastLoginDay, 13);
    EXPECT_EQ(play.TapCountD, 0);
    EXPECT_EQ(play.BattleLv, 1);

    play.SetEntrySong(60002, false);
    // Only 60003 is new, and one new song is enough for true. The call below gets nothing but a
    // known song and answers false.
    EXPECT_TRUE(save.EnterNewSongs({60001, 60002, 60003}));
    EXPECT_FALSE(play.IsEntrySong(60002)) << "an existing entry stays as chosen";
    EXPECT_TRUE(play.IsEntrySong(60003));
    EXPECT_FALSE(save.EnterNewSongs({60003}));

    // The test calls no save itself, so day 13 and song 60003 reach the disk through the tested
    // calls.
    LocalSaveData nextRun;
    nextRun.Load();
    EXPECT_EQ(nextRun.LocalPlayData().LastLoginDay, 13);
    EXPECT_TRUE(nextRun.LocalPlayData().IsEntrySong(60003));
}

TEST_F(LocalSaveDataTest, RemoveAllDeletesFilesAndPreferences) {
    LocalSaveData save;
    save.SaveUserData("u", 1, "i");
    save.Load();
    // A preference lives outside the record files, so it shows whether RemoveAll goes further than
    // the single removals.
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
    // JSON keys are text, so the integer keys must survive being written as strings, also when
    // negative or at the largest 32-bit value.
    const std::map<std::int32_t, std::int32_t> looks{{30001, 0}, {-5, 2}, {2147483647, -1}};
    EXPECT_EQ((LocalSaveData::LoadDictionary<std::int32_t, std::int32_t>(LocalSaveData::Serialize(looks))), looks);
    // No text, null or empty, means an empty map and no error, unlike the malformed texts below.
    EXPECT_TRUE((LocalSaveData::LoadDictionary<std::int32_t, bool>(Sys::NullableString())).empty());
    EXPECT_TRUE((LocalSaveData::LoadDictionary<std::int32_t, bool>("")).empty());
    // The outer form is right, but "x" is not an integer key; the next line fails earlier, because
    // an array is not a map.
    EXPECT_THROW((LocalSaveData::Deserialize<std::map<std::int32_t, bool>>("{\"x\":true}")), Sys::FormatException);
    EXPECT_THROW((LocalSaveData::Deserialize<std::map<std::int32_t, bool>>("[1]")), Sys::FormatException);
}
