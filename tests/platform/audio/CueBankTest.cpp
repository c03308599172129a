/*
 * Checks the cue bank format from both ends: sample cues are written as a main image plus an
 * optional stream image, read back, and then damaged on purpose. Inline cues keep their data in
 * the main image and streamed ones in the second, so a bank with streamed cues can't be opened
 * without it. Loading reads the cue list and checks its ranges, while wave data are fetched later,
 * one cue at a time, with the key passed in. Bad content is expected to surface as
 * InvalidDataException, a wrong key as CryptographicException.
 */
#include "platform/audio/CueBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/core/Exception.h"
#include "tests/support/EngineFixture.h"

using Audio::BankCue;
using Audio::CueBank;

namespace {

// Makes a repeatable pattern that differs by seed. The cast wraps at 256: with seed 1 the bytes
// run 1, 8, 15 and so on up to 253 at index 36, then 4.
std::vector<std::uint8_t> Bytes(std::size_t n, std::uint8_t seed) {
    std::vector<std::uint8_t> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(seed + i * 7);
    return out;
}

// Alternates inline and streamed cues so that both areas hold more than one entry and their
// offsets matter. The lengths in milliseconds are plain metadata, not derived from the data:
// BGM001 claims 90 seconds with 1000 bytes.
std::vector<BankCue> SampleCues() {
    return {{"SE_ok001", 250, false, Bytes(100, 1)},
            {"BGM001", 90000, true, Bytes(1000, 2)},
            {"SE_tap002", 120, false, Bytes(33, 3)},
            {"Voice_A", 3000, true, Bytes(517, 4)}};
}

}  // namespace

TEST(CueBankTest, FilesRoundTripCueNamesLengthsAndData) {
    TestSupport::TempDir dir;
    const auto acb = dir.Path() / "CS_Test.acb", awb = dir.Path() / "CS_Test.awb";
    Audio::WriteBankFiles(acb, awb, SampleCues(), 44100);
    auto bank = CueBank::Load(acb, awb);
    EXPECT_EQ(bank->SampleRate(), 44100);
    EXPECT_FALSE(bank->Enciphered());
    EXPECT_EQ(bank->CueNames(), (std::vector<std::string>{"SE_ok001", "BGM001", "SE_tap002", "Voice_A"}));
    ASSERT_NE(bank->Find("BGM001"), nullptr);
    EXPECT_EQ(bank->Find("BGM001")->lengthMs, 90000);
    EXPECT_TRUE(bank->Find("BGM001")->streamed);
    EXPECT_EQ(bank->Find("missing"), nullptr);
    // SampleCues is rebuilt with the same bytes on each call, so it serves as the expected value
    // for what was written.
    for (const BankCue& cue : SampleCues()) EXPECT_EQ(bank->ReadWaveData(*bank->Find(cue.name), ""), cue.data) << cue.name;
}

TEST(CueBankTest, CuesWithoutDataReadAsEmpty) {
    // Alone in their area too: the bank then has no data area at all.
    for (const std::string key : {"", "80617294058172639"}) {
        for (bool streamed : {false, true}) {
            SCOPED_TRACE(std::string(key.empty() ? "plain" : "enciphered") + (streamed ? ", streamed" : ", inline"));
            TestSupport::TempDir dir;
            const auto acb = dir.Path() / "CS_Empty.acb", awb = dir.Path() / "CS_Empty.awb";
            Audio::WriteBankFiles(acb, awb, {{"SE_silent", 0, streamed, {}}}, 44100, key);
            // A bank whose cues are all inline loads without a stream path.
            auto bank = CueBank::Load(acb, streamed ? awb : std::filesystem::path());
            ASSERT_NE(bank->Find("SE_silent"), nullptr);
            EXPECT_TRUE(bank->ReadWaveData(*bank->Find("SE_silent"), key).empty());
        }
    }
}

TEST(CueBankTest, EncipheredDataOpenOnlyWithTheirKey) {
    TestSupport::TempDir dir;
    const auto acb = dir.Path() / "a.acb", awb = dir.Path() / "a.awb";
    Audio::WriteBankFiles(acb, awb, SampleCues(), 48000, "80617294058172639");
    auto bank = CueBank::Load(acb, awb);
    EXPECT_TRUE(bank->Enciphered());
    EXPECT_TRUE(bank->AcceptsKey("80617294058172639"));
    // Differs from the right key in the last digit alone; AcceptsKey answers false here, where
    // ReadWaveData would throw.
    EXPECT_FALSE(bank->AcceptsKey("80617294058172638"));
    EXPECT_FALSE(bank->AcceptsKey(""));
    for (const BankCue& cue : SampleCues())
        EXPECT_EQ(bank->ReadWaveData(*bank->Find(cue.name), "80617294058172639"), cue.data) << cue.name;
    EXPECT_THROW(bank->ReadWaveData(*bank->Find("SE_ok001"), "wrong"), Sys::CryptographicException);
    EXPECT_THROW(bank->ReadWaveData(*bank->Find("SE_ok001"), ""), Sys::CryptographicException);

    // The stored bytes are not the plain audio.
    auto files = Audio::WriteBank(SampleCues(), 48000, "80617294058172639");
    // The first sample cue is inline, so its 100 bytes would turn up in the main image if they
    // were stored as they are.
    const auto plain = SampleCues()[0].data;
    EXPECT_EQ(std::search(files.acb.begin(), files.acb.end(), plain.begin(), plain.end()), files.acb.end());
}

TEST(CueBankTest, EveryTruncationOfABankIsRejectedCleanly) {
    auto files = Audio::WriteBank(SampleCues(), 44100);
    // Parse wants the size of the stream data, which is 4 bytes less than the stream file.
    const std::uint64_t awbSize = files.awb.size() - 4;
    // Without this baseline the loop below would prove nothing, since a bank that is refused at
    // full length throws at each cut too.
    ASSERT_NO_THROW(CueBank::Parse(files.acb, awbSize));
    // Cutting the bank anywhere inside its header or cue list, or cutting inline data, must fail as bad data.
    for (std::size_t n = 0; n < files.acb.size(); ++n) {
        // The span is a view of the first n bytes. The last cut drops a single byte and must still
        // fail, so the cue list has to be checked against the real end of the data.
        std::span<const std::uint8_t> cut(files.acb.data(), n);
        EXPECT_THROW(CueBank::Parse(cut, awbSize), Sys::InvalidDataException) << n;
    }
    EXPECT_THROW(CueBank::Parse(files.acb, awbSize - 1), Sys::InvalidDataException);  // stream too short
    EXPECT_THROW(CueBank::Parse(files.acb, std::nullopt), Sys::InvalidDataException);  // stream needed
}

TEST(CueBankTest, ForgedHeadersAreRejected) {
    auto files = Audio::WriteBank({{"A", 10, false, Bytes(8, 0)}}, 44100);
    struct Case {
        const char* name;
        std::size_t at;
        std::vector<std::uint8_t> bytes;
    };
    // The single cue is named "A", so its record has a 2-byte name length at 40, the name at 42, 4
    // more bytes, the storage kind at 47, an 8-byte offset at 48 and an 8-byte size at 56. Numbers
    // are stored low byte first. The cue has 8 bytes of data, so a size of 9 is one too many.
    const std::size_t cue = 40;  // first cue record
    const Case cases[] = {
        {"magic", 0, {'X'}},
        {"version", 4, {2, 0}},
        {"sample rate 0", 8, {0, 0, 0, 0}},
        {"huge cue count", 12, {0xff, 0xff, 0xff, 0x7f}},
        {"empty name", cue, {0, 0}},
        {"storage kind", cue + 2 + 1 + 4, {7}},
        {"offset beyond data", cue + 2 + 1 + 4 + 1, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
        {"size beyond data", cue + 2 + 1 + 4 + 1 + 8, {9, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A fresh copy per case keeps the damage to one field, so the exception can be put down to
        // that field.
        auto forged = files.acb;
        std::copy(c.bytes.begin(), c.bytes.end(), forged.begin() + static_cast<std::ptrdiff_t>(c.at));
        EXPECT_THROW(CueBank::Parse(forged, std::nullopt), Sys::InvalidDataException) << c.name;
    }
}

TEST(CueBankTest, MissingAndForeignFiles) {
    TestSupport::TempDir dir;
    EXPECT_THROW(CueBank::Load(dir.Path() / "none.acb", {}), Sys::FileNotFoundException);
    Audio::WriteBankFiles(dir.Path() / "b.acb", dir.Path() / "b.awb", SampleCues(), 44100);
    EXPECT_THROW(CueBank::Load(dir.Path() / "b.acb", dir.Path() / "none.awb"), Sys::FileNotFoundException);
    {
        // The inner block closes the file before Load reads it; otherwise the 8 bytes could still
        // sit in the stream's buffer.
        std::ofstream out(dir.Path() / "b.awb", std::ios::binary | std::ios::trunc);
        out << "RIFF0000";
    }
    EXPECT_THROW(CueBank::Load(dir.Path() / "b.acb", dir.Path() / "b.awb"), Sys::InvalidDataException);
}
