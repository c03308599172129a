// The songs' lip and dance files as the client reads them: the addresses of the sample master archive (built by
// the table tool, loaded by the master manager under the program's master wiring) resolve to built-in resources,
// whose files the tests write into the built-in resource folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/common/loaders/ResourceLoaderManager.h"
#include "app/common/scenes/AppSetup.h"
#include "app/home/songs/CsvReader.h"
#include "platform/engine/Application.h"
#include "tests/app/master/MasterTestSupport.h"
#include "tests/app/wiring/MasterWiringScope.h"

namespace {

namespace fs = std::filesystem;

// Addresses as the sample master archive lists them, without an extension. The file behind each
// one is the address with ".csv" added, under "Resources" in the streaming assets folder.
constexpr const char* Lip = "Lip/lip_60001";
constexpr const char* DanceA = "Dance/dance_60001";
constexpr const char* DanceB = "Dance/dance_60002";

class CsvReaderTest : public MasterTest::MasterFixture {
protected:
    // The wiring is built on _masters, so the base set-up comes first. A failed load is a fatal
    // failure, after which GoogleTest skips the test body but still runs TearDown.
    void SetUp() override {
        MasterFixture::SetUp();
        AppSetup::RegisterTemplates();
        _wiring.emplace(_masters);
        ASSERT_TRUE(LoadRemote(MasterTest::SampleTables()));
    }
    // Reverse order of SetUp: the wiring refers to the base fixture's _masters and has to go
    // before the base takes its own things down. The reset does nothing if SetUp ended before the
    // wiring was built.
    void TearDown() override {
        _wiring.reset();
        MasterFixture::TearDown();
    }

    // The file of a built-in text resource, and a fresh load of it (the text loader caches by address).
    static void WriteText(const std::string& address, const std::string& text) {
        const fs::path file = fs::path(Engine::Application::StreamingAssetsPath()) / "Resources" / (address + ".csv");
        fs::create_directories(file.parent_path());
        // Binary mode keeps "\r\n" and "\n" exactly as the case spells them on every platform. The
        // stream is a temporary, so the file is flushed and closed at the end of this statement,
        // before the cache is emptied.
        std::ofstream(file, std::ios::binary) << text;
        // The tests write several texts under one address; without the release, a later read could
        // get the text of an earlier case.
        ResourceLoaderManager::Instance()->ResourceTextLoader.ReleaseAll();
    }
    // Takes the task over, pumps it to its end and hands out its result. A test that starts two
    // reads before running either moves each task in here when its turn comes.
    template <class T>
    T Run(Tasks::Task<T> task) {
        MasterTest::Pump(task);
        return task.GetResult();
    }
    // Drains the queue from its head: the Next getters describe the current step, then
    // SetNextDance drops it, so the result has the order of play. A step without a name shows as
    // "?", which matches no expected step.
    static std::vector<Dance> Queue(CsvReader reader) {
        std::vector<Dance> steps;
        for (; reader.DanceCount() > 0; reader.SetNextDance())
            steps.push_back({reader.NextDanceMsec(), reader.NextDanceAnimeName().value_or("?"), reader.NextDanceTimeScale(),
                             reader.NextDanceChangeTempo()});
        return steps;
    }

    // Optional, so that it can be built after the base set-up and destroyed before the base
    // teardown.
    std::optional<WiringTest::MasterWiringScope> _wiring;
};

TEST_F(CsvReaderTest, TheMouthLevelIsTheSampleAtThirtyPerSecondTruncatedTowardZero) {
    // 90 lines: line i holds i % 5 + 1 (never 0, so a 0 means "outside").
    std::string text;
    // No line feed after the last line, since that would add a 91st sample.
    for (int i = 0; i < 90; ++i) text += std::to_string(i % 5 + 1) + (i < 89 ? "\n" : "");
    WriteText(Lip, text);
    CsvReader reader;
    EXPECT_EQ(reader.TimeToMouthLv(1.0f), 0) << "before a read";
    ASSERT_TRUE(Run(reader.ReadLipCsv(Lip)));
    ASSERT_TRUE(reader.MouthLv());
    EXPECT_EQ(reader.MouthLv()->size(), 90u);
    // The index is sec * 30 with the fraction cut off. 2.99 s gives 89.7, so sample 89, where
    // rounding would land on 90 and outside. -0.02 s gives -0.6, so sample 0, while -0.04 s gives
    // -1.2, so -1 and outside. 3.0 s is index 90, one past the end.
    const struct {
        float sec;
        int level;
    } cases[] = {{1.0f, 30 % 5 + 1}, {2.99f, 89 % 5 + 1}, {2.999f, 89 % 5 + 1}, {3.0f, 0},
                 {-0.02f, 1},        {-0.04f, 0},         {0.0f, 1},           {1e30f, 0},
                 {-1e30f, 0}};
    for (const auto& c : cases) EXPECT_EQ(reader.TimeToMouthLv(c.sec), c.level) << c.sec;
    // Converting NaN or an infinity to an integer is undefined in C++, so these have to be turned
    // away before the index is formed.
    EXPECT_EQ(reader.TimeToMouthLv(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(reader.TimeToMouthLv(std::numeric_limits<float>::infinity()), 0);
}

TEST_F(CsvReaderTest, LipLinesAreTrimmedNonNumbersGiveZeroAndAFinalLineFeedAddsASample) {
    // Each line keeps its place, because the position is the time: dropping a bad line would move
    // all later samples forward by 1/30 s. "2.5" gives 0, not 2, and 99999999999 gives 0 because
    // it does not fit 32 bits. An empty file is one empty line, hence one sample.
    const struct {
        const char* text;
        std::vector<std::int32_t> samples;
    } cases[] = {
        {"1\n2\n3", {1, 2, 3}},
        {"1\r\n2\r\n3", {1, 2, 3}},
        {"1\n2\n3\n", {1, 2, 3, 0}},
        {"1\r\n2\r\n3\r\n", {1, 2, 3, 0}},
        {" 4 \n\nx\n2.5\n-1\n99999999999", {4, 0, 0, 0, -1, 0}},
        {"", {0}},
    };
    for (const auto& c : cases) {
        WriteText(Lip, c.text);
        CsvReader reader;
        ASSERT_TRUE(Run(reader.ReadLipCsv(Lip))) << c.text;
        ASSERT_TRUE(reader.MouthLv());
        EXPECT_EQ(*reader.MouthLv(), c.samples) << c.text;
    }
}

TEST_F(CsvReaderTest, AMissingLipFileGivesFalseAndNoSamples) {
    CsvReader reader;
    WriteText(Lip, "3\n3");
    // A good read first, so that the missing samples below show that the failed read cleared them.
    ASSERT_TRUE(Run(reader.ReadLipCsv(Lip)));
    EXPECT_FALSE(Run(reader.ReadLipCsv("Lip/not_listed")));
    EXPECT_FALSE(reader.MouthLv());
    EXPECT_EQ(reader.TimeToMouthLv(0.0f), 0);
    fs::remove(fs::path(Engine::Application::StreamingAssetsPath()) / "Resources" / (std::string(Lip) + ".csv"));
    // The text was loaded above, so the cache has to go along with the file for the next read to
    // notice the loss.
    ResourceLoaderManager::Instance()->ResourceTextLoader.ReleaseAll();
    EXPECT_FALSE(Run(reader.ReadLipCsv(Lip))) << "listed, but no file";
    EXPECT_FALSE(reader.MouthLv());
}

TEST_F(CsvReaderTest, DanceLinesGiveTheirStepsWithTimeScaleAndTempo) {
    // The time scale is 4 / N for "beatN": beat8 gives 0.5, beat2 gives 2, beat4 gives 1. Without
    // a usable suffix the scale is 1 and the tempo 0. The last suffix of a kind counts even when
    // unusable: "beat8_beat0" goes back to 1. A third column is ignored.
    const struct {
        const char* line;
        Dance step;
    } cases[] = {
        {"1500,C1", {1500, "C1", 1, 0}},
        {"1500 , C1_beat8", {1500, "C1", 0.5f, 0}},
        {"0,A1_tempo90_beat2", {0, "A1", 2, 90}},
        {"1500,B2_beat8_tempo140", {1500, "B2", 0.5f, 140}},
        {"1500,B2_tempo140_beat8", {1500, "B2", 0.5f, 140}},
        {"0,A1", {0, "A1", 1, 0}},
        {"200,C1,x", {200, "C1", 1, 0}},
        {"100,C1_beat2_beat8", {100, "C1", 0.5f, 0}},  // the last of a kind wins
        {"100,C1_tempo90_tempo60", {100, "C1", 1, 60}},
        {"100,C1_beat0", {100, "C1", 1, 0}},  // no division by 0
        {"100,C1_beat", {100, "C1", 1, 0}},
        {"100,C1_beatx", {100, "C1", 1, 0}},
        {"100,C1_beat8_beat0", {100, "C1", 1, 0}},
        {"100,C1_tempox", {100, "C1", 1, 0}},
        {"100,C1_loud", {100, "C1", 1, 0}},
        {"100,Z9", {100, "Z9", 1, 0}},  // unknown keys are queued
        {"100\r,C1_beat4\r", {100, "C1", 1, 0}},
    };
    for (const auto& c : cases) {
        WriteText(DanceA, c.line);
        CsvReader reader;
        ASSERT_TRUE(Run(reader.ReadDanceCsv(DanceA))) << c.line;
        EXPECT_EQ(Queue(reader), std::vector<Dance>{c.step}) << c.line;
    }
}

TEST_F(CsvReaderTest, AnUnreadableTimeIsLoggedAndPlaysAtZero) {
    WriteText(DanceA, "x,A1\n2000,B1");
    CsvReader reader;
    ASSERT_TRUE(Run(reader.ReadDanceCsv(DanceA)));
    // The step stays in the queue at 0 ms instead of being dropped, and the line after it is
    // unaffected.
    EXPECT_EQ(Queue(reader), (std::vector<Dance>{{0, "A1", 1, 0}, {2000, "B1", 1, 0}}));
    EXPECT_EQ(Log().Count("■振付ファイル:Dance/dance_60001のmsec指定が不正:x"), 1);
}

TEST_F(CsvReaderTest, LinesWithoutTwoColumnsAreSkippedAndTheReadGoesOn) {
    // Blank lines and the empty piece after a final line feed pass silently; a line with text is warned about.
    WriteText(DanceA, "0,A1\r\n\r\n2000,AtoB\n   \nnonsense\n4000,B2_beat8\n");
    CsvReader reader;
    ASSERT_TRUE(Run(reader.ReadDanceCsv(DanceA)));
    EXPECT_EQ(Queue(reader), (std::vector<Dance>{{0, "A1", 1, 0}, {2000, "AtoB", 1, 0}, {4000, "B2", 0.5f, 0}}));
    // The one warning is for "nonsense"; the lines holding only "\r" or spaces count as blank.
    EXPECT_EQ(Log().Count(Sys::LogType::Warning), 1);
    EXPECT_EQ(Log().Count(Sys::LogType::Error), 0);
}

TEST_F(CsvReaderTest, TheQueueKeepsFileOrderAndEachReadStartsFromAnEmptyQueue) {
    CsvReader reader;
    // With nothing queued the next time is the largest 32-bit value, so a clock below it finds no
    // step due.
    EXPECT_EQ(reader.NextDanceMsec(), 2147483647);
    EXPECT_EQ(reader.NextDanceAnimeName(), std::nullopt);
    EXPECT_EQ(reader.NextDanceTimeScale(), 1.0f);
    EXPECT_EQ(reader.NextDanceChangeTempo(), 0.0f);
    reader.SetNextDance();
    EXPECT_EQ(reader.DanceCount(), 0);

    WriteText(DanceA, "3000,C1\n1000,B1\n5000,A1");  // out of order: played in file order
    ASSERT_TRUE(Run(reader.ReadDanceCsv(DanceA)));
    EXPECT_EQ(reader.DanceCount(), 3);
    EXPECT_EQ(reader.NextDanceMsec(), 3000);
    reader.SetNextDance();
    EXPECT_EQ(reader.NextDanceMsec(), 1000);

    // The steps at 1000 and 5000 are still queued here; the second read must discard them.
    WriteText(DanceB, "700,B2");
    ASSERT_TRUE(Run(reader.ReadDanceCsv(DanceB)));
    EXPECT_EQ(Queue(reader), (std::vector<Dance>{{700, "B2", 1, 0}}));

    // A missing file empties the queue and gives false.
    ASSERT_TRUE(Run(reader.ReadDanceCsv(DanceB)));
    EXPECT_FALSE(Run(reader.ReadDanceCsv("Dance/not_listed")));
    EXPECT_EQ(reader.DanceCount(), 0);
}

TEST_F(CsvReaderTest, OfTwoOverlappingReadsOfAKindTheLaterWins) {
    WriteText(DanceA, "0,A1\n1000,A2\n2000,AtoB");
    WriteText(DanceB, "500,B1\n900,B2");
    CsvReader reader;
    // Both reads are started before either is run. The order of the starts decides: the first is
    // awaited last, yet it gives false and leaves the second's steps in place.
    auto first = reader.ReadDanceCsv(DanceA);
    auto second = reader.ReadDanceCsv(DanceB);
    EXPECT_TRUE(Run(std::move(second)));
    EXPECT_FALSE(Run(std::move(first)));
    EXPECT_EQ(Queue(reader), (std::vector<Dance>{{500, "B1", 1, 0}, {900, "B2", 1, 0}}));

    // The same for the lip file; and a read may outlive its reader.
    WriteText(Lip, "1\n1");
    std::optional<CsvReader> lips(std::in_place);
    auto early = lips->ReadLipCsv(Lip);
    // The later read wins even though it fails: the early one, whose file exists, must not put its
    // samples back.
    auto late = lips->ReadLipCsv("Lip/not_listed");
    EXPECT_FALSE(Run(std::move(late)));
    EXPECT_FALSE(Run(std::move(early)));
    EXPECT_FALSE(lips->MouthLv());
    auto orphan = lips->ReadLipCsv(Lip);
    // The reader is destroyed while its read is pending. The read still ends with true, so it must
    // not depend on the reader being alive.
    lips.reset();
    EXPECT_TRUE(Run(std::move(orphan)));
}

TEST_F(CsvReaderTest, TheSampleSongsFilesRead) {
    // The build's files of the sample archive's songs, as the client ships them.
    const fs::path source = fs::path(CLIENT_SOURCE_DIR) / "content" / "resources";
    const fs::path builtin = fs::path(Engine::Application::StreamingAssetsPath()) / "Resources";
    for (const char* address : {Lip, DanceA, DanceB}) {
        fs::create_directories((builtin / address).parent_path());
        fs::copy_file(source / (std::string(address) + ".csv"), builtin / (std::string(address) + ".csv"),
                      fs::copy_options::overwrite_existing);
    }
    CsvReader reader;
    ASSERT_TRUE(Run(reader.ReadLipCsv(Lip)));
    // 9 s * 30 samples = 270, plus the 0 from the empty piece after the last line feed.
    EXPECT_EQ(reader.MouthLv()->size(), 271u) << "9 s of samples and the final line feed's";
    EXPECT_GT(reader.TimeToMouthLv(0.1f), 0);
    // One reader takes both files in turn; as each read starts from an empty queue, each count
    // belongs to one file.
    for (const char* address : {DanceA, DanceB}) {
        ASSERT_TRUE(Run(reader.ReadDanceCsv(address)));
        EXPECT_GT(reader.DanceCount(), 3) << address;
    }
    EXPECT_EQ(Log().Count(Sys::LogType::Warning), 0);
}

}  // namespace
