// The debug menu's dance-log panel on the Home scene with the songs tab playing (the songs tab's fixture): the
// five streams reach the panel only while it is active, and the song time is written into the panel's buffer.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/home/debug/DebugPresenter.h"
#include "app/home/debug/DebugView.h"
#include "tests/app/home/songs/SongsFixture.h"

namespace {

class DanceLogTest : public SongsTest::SongsFixture {
protected:
    void EnterPanel() {
        EnterSongs();
        auto debug = Orvane::Events::GetReference<DebugPresenter>();
        ASSERT_TRUE(debug && debug->_view);
        _panel = debug->_view;
    }
    DebugView& Panel() { return *_panel; }
    // The panel's texts, in the panel's order.
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& text : {Panel()._txtBpm, Panel()._txtDanceOffset, Panel()._txtDanceStart, Panel()._txtDanceMsec,
                                 Panel()._txtDanceMsecP, Panel()._txtDanceMsecR, Panel()._txtDanceName})
            texts.push_back(text->GetText());
        return texts;
    }

    Engine::Ref<DebugView> _panel;
};

TEST_F(DanceLogTest, TheSongsTimingReachesThePanelOnlyWhileItIsActive) {
    EnterPanel();
    ASSERT_FALSE(Panel().IsShowDanceLog()) << "the scene gives it hidden";
    const std::vector<std::string> none(7, "");

    // Hidden: the bridge's tempo, the song's offset and the song time pass it by.
    _songs->OnCostumeAnimationEnd();
    _songs->OnCostumeAnimationEnd();
    ASSERT_EQ(Songs().ConnectStep(), 2);
    StepToClock(100);
    EXPECT_EQ(Texts(), none);

    // Shown: every value from then on.
    Panel().SwitchDanceLog();
    ASSERT_TRUE(Panel().IsShowDanceLog());
    StepToClock(450);
    // The steps B1 (0 ms) and B2 (400 ms) played before the audio starts at 500 ms.
    const std::string clock = std::to_string(Songs().DanceMsec().Value());
    EXPECT_EQ(Panel()._txtDanceMsec->GetText(), "danceMsec:" + clock);
    EXPECT_EQ(Panel()._txtDanceMsecP->GetText(), "設定: 400");
    const std::string actual = Panel()._txtDanceMsecR->GetText();
    ASSERT_EQ(actual.rfind("実際: ", 0), 0u) << actual;
    const std::int32_t at = std::stoi(actual.substr(std::string("実際: ").size()));
    EXPECT_GE(at, 400);
    EXPECT_EQ(actual, "実際: " + std::to_string(at) + "(+" + std::to_string(at - 400) + ")");
    EXPECT_EQ(Panel()._txtDanceName->GetText(), "振付: B2");
    StepToClock(500);
    Step();
    ASSERT_TRUE(Songs().IsStartADX());
    const std::string start = Panel()._txtDanceStart->GetText();
    ASSERT_EQ(start.rfind("start:", 0), 0u) << start;
    const std::int32_t startMsec = std::stoi(start.substr(6));
    EXPECT_GE(startMsec, 500);
    EXPECT_EQ(start, "start:" + std::to_string(startMsec) + "(+" + std::to_string(startMsec - 500) + ")");
    EXPECT_EQ(Panel()._txtBpm->GetText(), "") << "the tempo came before the panel was shown";

    // The next song: its tempo, its offset, the start and the time back to 0.
    Songs().EntryBySongId(60002).Forget();
    StartStandingSong();
    EXPECT_EQ(Panel()._txtBpm->GetText(), "BPM:150");
    EXPECT_EQ(Panel()._txtDanceOffset->GetText(), "offset:0");
    EXPECT_EQ(Panel()._txtDanceStart->GetText(), "start:0");
    EXPECT_EQ(Panel()._txtDanceMsec->GetText(), "danceMsec:0");

    // Hidden again: the texts stay as they were.
    Panel().SwitchDanceLog();
    const std::vector<std::string> kept = Texts();
    StepSeconds(1);
    EXPECT_EQ(Texts(), kept);
}

TEST_F(DanceLogTest, ThePanelsTextsAsWritten) {
    EnterPanel();
    Panel().SetDanceLog(false, 100, 130, "B1");
    EXPECT_EQ(Panel()._txtDanceMsecP->GetText(), "");
    EXPECT_EQ(Panel()._txtDanceMsecR->GetText(), "振り付け未設定");
    EXPECT_EQ(Panel()._txtDanceName->GetText(), "");
    Panel().SetDanceLog(true, 100, 130, "B1");
    EXPECT_EQ(Panel()._txtDanceMsecP->GetText(), "設定: 100");
    EXPECT_EQ(Panel()._txtDanceMsecR->GetText(), "実際: 130(+30)");
    EXPECT_EQ(Panel()._txtDanceName->GetText(), "振付: B1");
    // Times of the whole int range apart: the difference is exact.
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    Panel().SetDanceLog(true, -most, most, "C1");
    EXPECT_EQ(Panel()._txtDanceMsecR->GetText(), "実際: 2147483647(+4294967294)");
    Panel().SetStartTiming(500, 512);
    EXPECT_EQ(Panel()._txtDanceStart->GetText(), "start:512(+12)");
    Panel().SetStartTiming(-most, most);
    EXPECT_EQ(Panel()._txtDanceStart->GetText(), "start:2147483647(+4294967294)");
    Panel().SetBpm(128.5f);
    EXPECT_EQ(Panel()._txtBpm->GetText(), "BPM:128.5");
    Panel().SetBpm(120.0f);
    EXPECT_EQ(Panel()._txtBpm->GetText(), "BPM:120");
    Panel().SetDanceMsec(4321);
    Panel().SetDanceOffset(250);
    EXPECT_EQ(Panel()._txtDanceOffset->GetText(), "offset:250");
    EXPECT_EQ(Panel()._txtDanceStart->GetText(), "start:0");
    EXPECT_EQ(Panel()._txtDanceMsec->GetText(), "danceMsec:0");
}

TEST_F(DanceLogTest, TheSongTimeIsTheBuffersUsedRangeAndReusesTheLabelsStorage) {
    EnterPanel();
    const auto& buffer = Panel().DanceMsecBuffer();
    struct Case {
        std::int32_t msec;
        const char* text;
    };
    for (const Case& c : {Case{0, "danceMsec:0"}, Case{7, "danceMsec:7"}, Case{123456, "danceMsec:123456"},
                          Case{std::numeric_limits<std::int32_t>::max(), "danceMsec:2147483647"},
                          Case{-250, "danceMsec:-250"}}) {
        SCOPED_TRACE(c.msec);
        Panel().SetDanceMsec(c.msec);
        const std::string& shown = Panel()._txtDanceMsec->GetText();
        EXPECT_EQ(shown, c.text);
        EXPECT_EQ(shown, std::string(buffer.data(), shown.size())) << "the buffer's first 10 + n characters";
    }
    // A value of the same length again: the label keeps its storage (beyond the short-text room, so on the heap).
    Panel().SetDanceMsec(std::numeric_limits<std::int32_t>::max());
    const char* storage = Panel()._txtDanceMsec->GetText().data();
    const std::size_t capacity = Panel()._txtDanceMsec->GetText().capacity();
    Panel().SetDanceMsec(1000000007);
    EXPECT_EQ(Panel()._txtDanceMsec->GetText(), "danceMsec:1000000007");
    EXPECT_EQ(Panel()._txtDanceMsec->GetText().data(), storage);
    EXPECT_EQ(Panel()._txtDanceMsec->GetText().capacity(), capacity);
    // The lowest int: the minus sign and the largest distance the buffer's routine writes.
    Panel().SetDanceMsec(std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Panel()._txtDanceMsec->GetText(), "danceMsec:-2147483647");
}

}  // namespace
