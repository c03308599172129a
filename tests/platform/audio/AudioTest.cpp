/*
 * Drives the audio components on a stepped engine clock: bank files are written to a temporary
 * streaming folder, loaded in the background and then played by cue name while the tests count
 * frames. The fixture puts the root, the player and the lip analyser on one game object. A cue can
 * start once its sheet has left the loading state, so the order is load, wait, Play, Step. The
 * first Step after Play turns Prep into Playing at time 0, and each unpaused one after it adds 100
 * ms.
 */
#include "platform/audio/Audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/engine/GameObject.h"
#include "tests/support/EngineFixture.h"

using Audio::PlayerStatus;

class AudioTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SetFrameStep(0.1);  // 100 ms per frame
        auto go = Engine::GameObject::Create("Audio");
        _root = go->AddComponent<Audio::AudioRoot>();
        _player = go->AddComponent<Audio::AudioPlayer>();
        _lip = go->AddComponent<Audio::LipAnalyzer>();
        Step();
    }

    std::filesystem::path Streaming() const { return Temp().Path() / "streaming"; }

    // Registers a sheet and steps the engine until it has loaded. The bank is written once per
    // name, so a second call with another awb flag or key would reuse the first file. With awb
    // set, Long becomes a streamed cue while Short stays inline.
    std::shared_ptr<Audio::CueSheet> AddAndWait(const std::string& name, bool awb, std::string_view key = {}) {
        const std::string acb = "Sounds/" + name + ".acb", awbFile = awb ? "Sounds/" + name + ".awb" : "";
        if (!std::filesystem::exists(Streaming() / acb)) {
            Audio::WriteBankFiles(Streaming() / acb, awb ? Streaming() / awbFile : std::filesystem::path(),
                                  {{"Short", 300, false, {1, 2, 3}}, {"Long", 1000, awb, {4, 5, 6, 7}}}, 44100, key);
        }
        auto sheet = _root->AddCueSheetAsync(name, acb, awbFile);
        // Checked before a frame has run, so the flag has to stay set until a Step, however fast
        // the file is read.
        EXPECT_TRUE(sheet->loading);
        // The sleep gives the background load real time between frames; the bound of 2000 rounds
        // makes a stuck load fail the test instead of hanging it.
        for (int i = 0; i < 2000 && sheet->loading; ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_FALSE(sheet->loading);
        return sheet;
    }

    void Play(const std::string& sheet, const std::string& cue) {
        _player->cueSheet = sheet;
        _player->cueName = cue;
        _player->Play();
    }

    Engine::Ref<Audio::AudioRoot> _root;
    Engine::Ref<Audio::AudioPlayer> _player;
    Engine::Ref<Audio::LipAnalyzer> _lip;
};

TEST_F(AudioTest, SheetsLoadInTheBackgroundAndAreListedAndRemovedByName) {
    auto a = AddAndWait("CS_A", true);
    ASSERT_TRUE(a->bank);
    EXPECT_EQ(a->bank->CueNames(), (std::vector<std::string>{"Short", "Long"}));
    auto b = AddAndWait("CS_B", false);
    ASSERT_EQ(_root->CueSheets().size(), 2u);
    EXPECT_EQ(_root->CueSheets()[0]->name, "CS_A");
    _root->RemoveCueSheet("CS_A");
    ASSERT_EQ(_root->CueSheets().size(), 1u);
    EXPECT_EQ(_root->GetCueSheet("CS_A"), nullptr);
    EXPECT_EQ(_root->GetCueSheet("CS_B"), b);
}

TEST_F(AudioTest, AMissingSheetFileEndsLoadingWithoutABank) {
    auto sheet = _root->AddCueSheetAsync("CS_None", "Sounds/CS_None.acb", "");
    for (int i = 0; i < 2000 && sheet->loading; ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_FALSE(sheet->loading);
    EXPECT_EQ(sheet->bank, nullptr);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "CS_None"));
    // A load that ended without a bank leaves nothing to play, so Play goes to Error instead of
    // waiting in Prep.
    Play("CS_None", "Short");
    EXPECT_EQ(_player->Status(), PlayerStatus::Error);
}

TEST_F(AudioTest, PlayerPreparesPlaysAdvancesWithTheClockAndEnds) {
    AddAndWait("CS_A", true);
    Play("CS_A", "Long");
    EXPECT_EQ(_player->Status(), PlayerStatus::Prep);
    Step();
    EXPECT_EQ(_player->Status(), PlayerStatus::Playing);
    EXPECT_EQ(_player->Time(), 0);
    Step(3);
    EXPECT_NEAR(static_cast<double>(_player->Time()), 300, 1);
    _player->Pause(true);
    Step(3);
    EXPECT_NEAR(static_cast<double>(_player->Time()), 300, 1);
    EXPECT_EQ(_player->Status(), PlayerStatus::Playing);
    _player->Pause(false);
    // The paused frames did not count: 300 ms plus six frames is 900, still short of Long's 1000
    // ms, and one more frame ends it.
    Step(6);
    EXPECT_EQ(_player->Status(), PlayerStatus::Playing);
    Step();
    EXPECT_EQ(_player->Status(), PlayerStatus::PlayEnd);

    // A start time shortens what is left; a looping cue never ends.
    _player->startTime = 700;
    Play("CS_A", "Long");
    // One frame to start, then three from 700 to 1000.
    Step(4);
    EXPECT_EQ(_player->Status(), PlayerStatus::PlayEnd);
    _player->startTime = 0;
    _player->loop = true;
    Play("CS_A", "Short");
    Step(20);
    EXPECT_EQ(_player->Status(), PlayerStatus::Playing);
    // One frame starts the cue and 19 advance it to about 1900, so the time of a looping 300 ms
    // cue keeps growing and does not wrap at the cue's length.
    EXPECT_GE(_player->Time(), 1800);
    _player->Stop();
    EXPECT_EQ(_player->Status(), PlayerStatus::Stop);
}

TEST_F(AudioTest, UnknownCuesAndSheetsStillLoadingGiveError) {
    AddAndWait("CS_A", false);
    Play("CS_A", "Nope");
    EXPECT_EQ(_player->Status(), PlayerStatus::Error);
    Play("CS_Unregistered", "Short");
    EXPECT_EQ(_player->Status(), PlayerStatus::Error);
    Audio::WriteBankFiles(Streaming() / "Sounds/CS_L.acb", {}, {{"Short", 300, false, {1}}}, 44100);
    // No Step follows, so the sheet is registered but still loading when Play looks it up.
    _root->AddCueSheetAsync("CS_L", "Sounds/CS_L.acb", "");
    Play("CS_L", "Short");
    EXPECT_EQ(_player->Status(), PlayerStatus::Error);
}

TEST_F(AudioTest, EncipheredSheetsPlayOnlyWithTheDecrypterKey) {
    AddAndWait("CS_E", true, "12345678901234567");
    Play("CS_E", "Short");
    EXPECT_EQ(_player->Status(), PlayerStatus::Error);
    Audio::AudioSystem::InitializeDecrypter({"99999999999999999"});
    Play("CS_E", "Short");
    EXPECT_EQ(_player->Status(), PlayerStatus::Error);
    // The sheet is not loaded again after a key change, so the key counts at Play and not at load.
    Audio::AudioSystem::InitializeDecrypter({"12345678901234567"});
    Play("CS_E", "Short");
    EXPECT_EQ(_player->Status(), PlayerStatus::Prep);
    EXPECT_THROW(Audio::AudioSystem::InitializeDecrypter({""}), Sys::ArgumentException);
}

TEST_F(AudioTest, LipAnalyserReportsTheScriptedLevelsOfTheAttachedPlayer) {
    AddAndWait("CS_A", true);
    // A level holds from its time until the next entry: the frames at 0, 200 and 500 ms read 0.2,
    // 0.7 and 0.
    Audio::AudioSystem::Headless()->SetLipScript("Long", {{0, 0.2f}, {200, 0.7f}, {500, 0.0f}});
    EXPECT_EQ(_lip->GetInfo().lipHeight, 0.0f);
    EXPECT_THROW(_lip->AttachToPlayer(Engine::Ref<Audio::AudioPlayer>()), Sys::ArgumentNullException);
    _lip->AttachToPlayer(_player);
    Play("CS_A", "Long");
    EXPECT_EQ(_lip->GetInfo().lipHeight, 0.0f);  // preparing
    Step();
    EXPECT_FLOAT_EQ(_lip->GetInfo().lipHeight, 0.2f);
    Step(2);
    EXPECT_FLOAT_EQ(_lip->GetInfo().lipHeight, 0.7f);
    Step(3);
    EXPECT_FLOAT_EQ(_lip->GetInfo().lipHeight, 0.0f);
    Play("CS_A", "Short");  // no script
    Step();
    EXPECT_FLOAT_EQ(_lip->GetInfo().lipHeight, 0.0f);
}

TEST_F(AudioTest, EngineResetForgetsSheetsAndKey) {
    AddAndWait("CS_A", false);
    Audio::AudioSystem::InitializeDecrypter({"k"});
    Engine::PlayerLoop::Shutdown();
    EXPECT_EQ(Audio::AudioSystem::GetCueSheet("CS_A"), nullptr);
    EXPECT_FALSE(Audio::AudioSystem::IsDecrypterInitialized());
    Engine::SceneManager::RegisterScene("Test", [](Engine::Scene&) {});
    Boot();
}
