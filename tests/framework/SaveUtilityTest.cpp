/*
 * Exercises the synchronous SaveUtility against real files in a temporary folder: records go
 * through the JSON layer into an encrypted container, bytes go into the container directly. The
 * fixture points the persistent data path at its own folder and installs a JSON resolver before
 * each test, then resets that process-wide state afterwards. Tests compare the set of file names
 * in the cache folder as well as the loaded content, so stray backups and temporary files show up.
 * FileSizeLimit makes writes fail partway to check that earlier content survives.
 */
#include "framework/SaveUtility.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "framework/CryptoFileStream.h"
#include "framework/EncryptUtility.h"
#include "platform/core/Debug.h"
#include "platform/core/Exception.h"
#include "platform/core/MemoryStream.h"
#include "platform/engine/Application.h"
#include "platform/json/Json.h"
#include "tests/framework/TempFolder.h"

using namespace Orvane;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A save record as the codecs declare them; it saves through the JSON layer without a codec of its own.
struct TestRecord {
    Sys::NullableString name;
    std::int64_t score = 0;
    double ratio = 0.5;  // NaN cannot be written, which makes the serialiser fail
};
// The fields are written in this order, and the first test compares the JSON text byte for byte,
// so reordering them breaks it.
JSON_FORMATTER(TestRecord, ("name", name), ("score", score), ("ratio", ratio))

struct TestTable final : Json::TableResolver {
    TestTable() { Add<TestRecordFormatter>(); }
};

TestRecord Failing(std::string name) { return TestRecord{std::move(name), 0, std::nan("")}; }

}  // namespace

namespace {

class SaveUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::SetPersistentDataPath(_dir.Path().string());
        // The composite resolver is given a plain pointer to this table, so the table must outlive
        // it; being static, it does.
        static const TestTable table;
        Json::SetDefaultResolver(std::make_shared<Json::CompositeResolver>(
            std::vector<const Json::IJsonFormatterResolver*>{&table, &Json::BuiltinResolver::Instance()}));
    }
    // The resolver, pass phrase and data path are shared by the whole process. Without these
    // resets, a pass phrase set by one test would still apply to the next test's files.
    void TearDown() override {
        Json::SetDefaultResolver(nullptr);
        SaveUtility::SetEncryptPassphrase(nullptr);
        Engine::Application::ResetForTests();
    }
    std::string Cache() const { return (_dir.Path() / "cache").string() + "/"; }
    std::set<std::string> Files() const {
        std::set<std::string> names;
        // The cache folder does not exist until something is saved, and directory_iterator throws
        // on a missing folder; an absent folder therefore counts as an empty set.
        if (fs::is_directory(Cache()))
            for (const auto& e : fs::directory_iterator(Cache())) names.insert(e.path().filename().string());
        return names;
    }
    // Returns the raw container bytes, still encrypted. The stream buffer iterator does not skip
    // whitespace values, as formatted reading would.
    static Bytes FileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    FrameworkTest::TempFolder _dir;
};

// Limits the size of files this process may write, so that a copy or a write fails midway.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // The signal has to be ignored before the limit drops: its default action ends the
        // process, whereas an ignored SIGXFSZ lets the write fail with an error that the code
        // under test can report.
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &_old);
        rlimit limit = _old;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _oldHandler);
    }

private:
    rlimit _old{};
    void (*_oldHandler)(int);
};

std::string Name(const TestRecord& r) { return r.name.Value(); }

}  // namespace

TEST_F(SaveUtilityTest, AnObjectSavesUnderTheEncryptedKeyAndLoadsBack) {
    EXPECT_EQ(SaveUtility::SavePath(), Cache());
    EXPECT_EQ(SaveUtility::GetEncryptSavePath("local_user_data"), Cache() + EncryptUtility::Encrypt("local_user_data"));
    EXPECT_FALSE(SaveUtility::Exists("local_user_data"));

    SaveUtility::Save("local_user_data", TestRecord{"Mio \"quoted\"", 1234});
    EXPECT_TRUE(SaveUtility::Exists("local_user_data"));
    EXPECT_EQ(Files(), std::set<std::string>{EncryptUtility::Encrypt("local_user_data")});
    auto back = SaveUtility::Load<TestRecord>("local_user_data");
    EXPECT_EQ(back.name, "Mio \"quoted\"");
    EXPECT_EQ(back.score, 1234);

    // The payload is the record's JSON inside the container.
    auto json = R"({"name":"Mio \"quoted\"","score":1234,"ratio":0.5})";
    // LoadBinary stops after decryption and does not parse, which makes the stored text itself
    // visible.
    EXPECT_EQ(SaveUtility::LoadBinary("local_user_data"), Bytes(json, json + std::strlen(json)));
}

// The backup is taken from the main file at the next save, so it lags one save behind: after
// "first" and "second" the main file holds "second" and the backup "first".
TEST_F(SaveUtilityTest, SavingTwiceKeepsTheFirstContentInTheBackup) {
    SaveUtility::Save("k", TestRecord{"first", 1});
    SaveUtility::Save("k", TestRecord{"second", 2});
    auto path = SaveUtility::GetEncryptSavePath("k");
    EXPECT_EQ(Name(SaveUtility::LoadWithPath<TestRecord>(path)), "second");
    EXPECT_EQ(Name(SaveUtility::LoadWithPath<TestRecord>(path + "_bkup")), "first");
    EXPECT_EQ(Files().size(), 2u);
}

TEST_F(SaveUtilityTest, AFailedSerialisationKeepsThePreviousContentAndRaisesItsError) {
    SaveUtility::Save("k", TestRecord{"kept", 7});
    EXPECT_THROW(SaveUtility::Save("k", Failing("lost")), Json::JsonSerializationException);
    EXPECT_EQ(Name(SaveUtility::Load<TestRecord>("k")), "kept");
    auto path = EncryptUtility::Encrypt("k");
    // The backup is there although the second save failed and the first one makes none, so the
    // copy to the backup comes before the record is serialised.
    EXPECT_EQ(Files(), (std::set<std::string>{path, path + "_bkup"}));  // no temporary file left
}

TEST_F(SaveUtilityTest, AFailedFirstSaveLeavesNoFile) {
    EXPECT_THROW(SaveUtility::Save("new", Failing("x")), Json::JsonSerializationException);
    EXPECT_FALSE(SaveUtility::Exists("new"));
    EXPECT_TRUE(Files().empty());
}

// Three generations are in play: "old" in the backup, the big record in the main file and "newest"
// being saved. If a failed backup copy led to a restore from the backup, "old" would replace the
// big record.
TEST_F(SaveUtilityTest, AFailedBackupCopyNeverPutsAnOlderBackupOverNewerData) {
    std::string big(20000, 'n');
    SaveUtility::Save("k", TestRecord{"old", 1});
    SaveUtility::Save("k", TestRecord{big, 2});  // backup: "old"; main: the big record
    {
        // The main file holds more than 20000 bytes and so passes the limit, while the "newest"
        // record is far smaller than 4096. The failure therefore comes from the backup copy and
        // not from writing the new record.
        FileSizeLimit limit(4096);  // the copy of the big main file to the backup fails midway
        EXPECT_THROW(SaveUtility::Save("k", TestRecord{"newest", 3}), Sys::IOException);
    }
    auto main = SaveUtility::Load<TestRecord>("k");
    EXPECT_EQ(main.name, big);
    EXPECT_EQ(main.score, 2);
}

TEST_F(SaveUtilityTest, AByteSaveThatFailsMidwayLeavesThePreviousFile) {
    SaveUtility::SaveBinary("MasterData", Bytes(100, 1));
    {
        FileSizeLimit limit(4096);
        // The 10000 bytes exceed the limit, so the write breaks off partway. The old 100 bytes
        // must still load, and the exact file set below shows that no partial temporary file stays
        // behind.
        EXPECT_THROW(SaveUtility::SaveBinary("MasterData", Bytes(10000, 2)), Sys::IOException);
    }
    EXPECT_EQ(SaveUtility::LoadBinary("MasterData"), Bytes(100, 1));
    EXPECT_EQ(Files(), std::set<std::string>{EncryptUtility::Encrypt("MasterData")});
}

TEST_F(SaveUtilityTest, ByteSavesMakeNoBackupAndLoadWholePayloads) {
    Bytes payload(5000);
    // The values repeat only every 256 bytes, so neighbouring 16-byte blocks differ and a lost or
    // swapped one would show in the comparison.
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(i * 31);
    SaveUtility::SaveBinary("bin", Bytes{1, 2, 3});
    SaveUtility::SaveBinary("bin", payload);
    EXPECT_EQ(SaveUtility::LoadBinary("bin"), payload);
    EXPECT_EQ(SaveUtility::LoadBinaryWithPath(SaveUtility::GetEncryptSavePath("bin")), payload);
    EXPECT_EQ(Files().size(), 1u);
    // Worked out: 16 + 5000 = 5016 bytes, padded to the next multiple of 16, give 5024, and 32
    // more make 5056. The + 1 stands outside the division because padding adds a whole block when
    // the length already is a multiple of 16.
    EXPECT_EQ(FileBytes(SaveUtility::GetEncryptSavePath("bin")).size(), 32 + 16 * ((16 + 5000) / 16 + 1));
}

TEST_F(SaveUtilityTest, LoadsOfMissingFilesRaiseFileNotFound) {
    EXPECT_THROW(SaveUtility::Load<TestRecord>("absent"), Sys::FileNotFoundException);
    EXPECT_THROW(SaveUtility::LoadBinary("absent"), Sys::FileNotFoundException);
    // A null stream is reported in the same way as a missing file.
    EXPECT_THROW(SaveUtility::LoadBinary(std::shared_ptr<Sys::Stream>()), Sys::FileNotFoundException);
}

TEST_F(SaveUtilityTest, DamagedOrForeignFilesRaiseTheContainerOrCodecError) {
    SaveUtility::Save("k", TestRecord{"fine", 1});
    auto path = SaveUtility::GetEncryptSavePath("k");
    auto bytes = FileBytes(path);
    // Cutting 3 bytes leaves a length that is not a whole number of 16-byte blocks. The temporary
    // ofstream closes at the end of the statement, so the cut file is complete on disk before the
    // load.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() - 3));
    EXPECT_THROW(SaveUtility::Load<TestRecord>("k"), Sys::CryptographicException);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "short";
    EXPECT_THROW(SaveUtility::Load<TestRecord>("k"), Sys::CryptographicException);

    // Here the container is intact and decrypts; its payload is valid JSON but an array where the
    // record needs an object. The error therefore comes from the JSON layer rather than from the
    // container.
    SaveUtility::SaveBinary("k", Bytes{'[', ']'});
    EXPECT_THROW(SaveUtility::Load<TestRecord>("k"), Json::JsonParseException);
}

TEST_F(SaveUtilityTest, LoadBinaryFromAStreamReturnsThePayloadAndClosesTheStream) {
    auto sink = std::make_shared<Sys::MemoryStream>();
    // A writer disposed without a single Write still produces a container that loads, with an
    // empty payload.
    CryptoFileStream(sink, nullptr, CryptoStreamMode::Write).Dispose();
    auto source = std::make_shared<Sys::MemoryStream>(sink->ToArray());
    EXPECT_TRUE(SaveUtility::LoadBinary(source).empty());
    // The load takes over closing the stream, so a caller cannot go on reading from it afterwards.
    EXPECT_TRUE(source->IsDisposed());

    SaveUtility::SaveBinary("s", Bytes{9, 8, 7});
    auto file = std::make_shared<Sys::MemoryStream>(FileBytes(SaveUtility::GetEncryptSavePath("s")));
    EXPECT_EQ(SaveUtility::LoadBinary(file), (Bytes{9, 8, 7}));
}

TEST_F(SaveUtilityTest, DeleteRemovesOnlyTheMainFile) {
    SaveUtility::Delete("nothing");  // no file: nothing happens
    SaveUtility::Save("k", TestRecord{"a", 1});
    // The second save is what creates the backup that Delete must leave alone.
    SaveUtility::Save("k", TestRecord{"b", 2});
    SaveUtility::Delete("k");
    EXPECT_FALSE(SaveUtility::Exists("k"));
    EXPECT_EQ(Files(), std::set<std::string>{EncryptUtility::Encrypt("k") + "_bkup"});
}

TEST_F(SaveUtilityTest, DeleteAllKeepsExactlyTheMainFilesOfTheExcludedKeys) {
    // Nothing has been saved yet, so the cache folder itself is missing, and that is an error
    // here, unlike Delete on an absent key.
    EXPECT_THROW(SaveUtility::DeleteAll(), Sys::DirectoryNotFoundException);
    auto fill = [] {
        for (const char* key : {"local_user_data", "local_play_data", "local_option_settings"}) {
            SaveUtility::Save(key, TestRecord{key, 1});
            SaveUtility::Save(key, TestRecord{key, 2});
        }
        SaveUtility::SaveBinary("MasterData", Bytes(10, 0));
    };
    fill();
    // Three records saved twice give 3 main files and 3 backups; the byte save adds 1 file without
    // a backup, 7 in all.
    EXPECT_EQ(Files().size(), 7u);
    // Excluding a key protects its main file but not its backup: the "_bkup" of
    // local_option_settings goes too.
    SaveUtility::DeleteAll(std::vector<std::string>{"local_option_settings", "MasterData"});
    EXPECT_EQ(Files(), (std::set<std::string>{EncryptUtility::Encrypt("local_option_settings"),
                                              EncryptUtility::Encrypt("MasterData")}));
    fill();
    SaveUtility::DeleteAll();
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(fs::is_directory(Cache()));
}

TEST_F(SaveUtilityTest, APathWithoutFolderWritesNothing) {
    // The name is relative to the working directory. A file already lying there would make the
    // last check meaningless, hence the ASSERT.
    ASSERT_FALSE(fs::exists("no_folder_save"));
    SaveUtility::SaveWithPath("no_folder_save", TestRecord{"x", 1});
    SaveUtility::SaveBinaryWithPath("no_folder_save", Bytes{1});
    EXPECT_FALSE(fs::exists("no_folder_save"));
}

TEST_F(SaveUtilityTest, TheStorePassPhraseIsUsedWhenSet) {
    const std::string text = "a payload of several blocks, written under the store's own pass phrase";
    const Bytes payload(text.begin(), text.end());
    SaveUtility::SetEncryptPassphrase("store pass phrase");
    SaveUtility::SaveBinary("p", payload);
    EXPECT_EQ(SaveUtility::LoadBinary("p"), payload);
    auto path = SaveUtility::GetEncryptSavePath("p");
    {
        CryptoFileStream reader(path, Sys::FileMode::Open, Sys::FileAccess::Read, "store pass phrase");
        // The buffer is 16 bytes larger than the payload, so any surplus bytes the reader returned
        // would survive the resize and fail the comparison.
        Bytes read(payload.size() + 16);
        read.resize(reader.Read(std::span(read)));
        EXPECT_EQ(read, payload) << "the container is the plain one under that pass phrase";
    }
    // Under the default pass phrase the file does not give the payload: nearly always the padding check fails,
    // and when noise passes it, what comes out is not the payload.
    SaveUtility::SetEncryptPassphrase(nullptr);
    try {
        EXPECT_NE(SaveUtility::LoadBinary("p"), payload);
    } catch (const Sys::CryptographicException&) {
    }
}

TEST_F(SaveUtilityTest, RestoreBackupPutsTheBackupInPlaceWithoutANewBackup) {
    EXPECT_THROW(SaveUtility::RestoreBackup("k"), Sys::FileNotFoundException);
    SaveUtility::Save("k", TestRecord{"first", 1});
    SaveUtility::Save("k", TestRecord{"second", 2});
    const auto path = SaveUtility::GetEncryptSavePath("k");
    EXPECT_EQ(SaveUtility::GetBackupPath("k"), path + "_bkup");
    // Taken before the restore. Had RestoreBackup first backed up the main file as a save does,
    // the backup would now hold "second" and differ from these bytes.
    const Bytes backup = FileBytes(path + "_bkup");
    SaveUtility::RestoreBackup("k");
    EXPECT_EQ(FileBytes(path), backup);
    EXPECT_EQ(FileBytes(path + "_bkup"), backup) << "the backup stays as it was";
    EXPECT_EQ(Name(SaveUtility::Load<TestRecord>("k")), "first");
    EXPECT_EQ(Files(), (std::set<std::string>{EncryptUtility::Encrypt("k"), EncryptUtility::Encrypt("k") + "_bkup"}));
}

TEST_F(SaveUtilityTest, BackUpCopiesAGoodFileOverItsBackup) {
    EXPECT_THROW(SaveUtility::BackUp("k"), Sys::FileNotFoundException);
    SaveUtility::Save("k", TestRecord{"only", 1});
    const auto path = SaveUtility::GetEncryptSavePath("k");
    EXPECT_FALSE(fs::exists(path + "_bkup")) << "a first save has nothing to back up";
    SaveUtility::BackUp("k");
    EXPECT_EQ(FileBytes(path + "_bkup"), FileBytes(path));
    EXPECT_EQ(Name(SaveUtility::LoadWithPath<TestRecord>(path + "_bkup")), "only");
    EXPECT_EQ(Files(), (std::set<std::string>{EncryptUtility::Encrypt("k"), EncryptUtility::Encrypt("k") + "_bkup"}));
}

// A save cut off between its temporary write and the rename leaves the temporary file; the next load of that
// record (also of a record whose first save never finished) removes it, and only it.
TEST_F(SaveUtilityTest, ALoadRemovesTheTemporaryFilesThatUnfinishedSavesOfItsRecordLeft) {
    SaveUtility::Save("k", TestRecord{"kept", 1});
    SaveUtility::SaveBinary("other", Bytes{1});
    const std::string main = EncryptUtility::Encrypt("k");
    const std::string other = EncryptUtility::Encrypt("other");
    const std::string first = EncryptUtility::Encrypt("first");
    // A temporary name is the encrypted key, "_tmp" and exactly eight lowercase hex digits. The
    // first four names fit, two of them for "k"; the others fail through uppercase letters, seven
    // digits, nine digits, or "_bkup" in between.
    for (const std::string& name : {main + "_tmp0123abcd", main + "_tmpffffffff", other + "_tmp00000000",
                                    first + "_tmp12345678", main + "_tmpABCDEF01", main + "_tmp0123abc",
                                    main + "_tmp0123abcd0", main + "_bkup_tmp"})
        std::ofstream(Cache() + name) << "cut off";
    Sys::ScopedLogCapture log;

    EXPECT_EQ(Name(SaveUtility::Load<TestRecord>("k")), "kept");
    EXPECT_EQ(log->Count("Removed the temporary file of a save that did not finish"), 2);
    // "first" has no main file, so the load still fails, but its temporary file is removed all the
    // same, as the file set below shows.
    EXPECT_THROW(SaveUtility::Load<TestRecord>("first"), Sys::FileNotFoundException);
    // Names of other forms are no temporary files of the record, and other records keep theirs until loaded.
    EXPECT_EQ(Files(), (std::set<std::string>{main, other, other + "_tmp00000000", main + "_tmpABCDEF01",
                                              main + "_tmp0123abc", main + "_tmp0123abcd0", main + "_bkup_tmp"}));
    EXPECT_EQ(SaveUtility::LoadBinary("other"), Bytes{1});
    EXPECT_EQ(Files().count(other + "_tmp00000000"), 0u);
}
