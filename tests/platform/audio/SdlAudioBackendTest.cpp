/*
 * Tests the mixing backend by pulling samples from it by hand and comparing them with known PCM.
 * The fixture writes an enciphered bank, hands over the matching key, waits for the sheet to load
 * and then installs a backend without a device, so the output depends on the test's own Mix calls.
 * Players feed it through the engine: volume and pause changes are followed by a Step before the
 * next Mix, while Stop takes its voice away at once. One case opens a real SDL device on the dummy
 * driver instead.
 */
#include "platform/audio/sdl/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/engine/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace {

// Packs samples as 16-bit PCM, low byte first: 20000 is 0x4E20 and becomes 0x20, 0x4E.
std::vector<std::uint8_t> Pcm(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> out;
    for (std::int16_t s : samples) {
        out.push_back(static_cast<std::uint8_t>(s & 0xff));
        out.push_back(static_cast<std::uint8_t>((s >> 8) & 0xff));
    }
    return out;
}

}  // namespace

class SdlAudioBackendTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // 2000 loud samples, then 2000 silent ones, and a constant cue.
        std::vector<std::int16_t> voice(2000, 20000);
        voice.resize(4000, 0);
        const auto dir = Temp().Path() / "streaming" / "Sounds";
        // Voice has 4000 samples, about 90 ms at 44100 Hz. Flat claims 1000 ms but holds 100
        // samples, so its data run out while the player's clock is still far from the end.
        Audio::WriteBankFiles(dir / "CS_T.acb", {},
                              {{"Voice", 90, false, Pcm(voice)}, {"Flat", 1000, false, Pcm(std::vector<std::int16_t>(100, 1000))}},
                              44100, "key-1");
        Audio::AudioSystem::InitializeDecrypter({"key-1"});
        auto go = Engine::GameObject::Create("Audio");
        _root = go->AddComponent<Audio::AudioRoot>();
        _a = go->AddComponent<Audio::AudioPlayer>();
        _b = go->AddComponent<Audio::AudioPlayer>();
        auto sheet = _root->AddCueSheetAsync("CS_T", "Sounds/CS_T.acb", "");
        for (int i = 0; i < 2000 && sheet->loading; ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_TRUE(sheet->bank);
        _backend = std::make_shared<Audio::SdlAudioBackend>(false);
        Audio::AudioSystem::SetBackend(_backend);
    }

    void Play(Engine::Ref<Audio::AudioPlayer>& p, const std::string& cue) {
        p->cueSheet = "CS_T";
        p->cueName = cue;
        p->Play();
        Step();  // preparing -> playing
    }

    // One sample per frame, so the buffer has exactly as many entries as frames asked for. Each
    // call moves the voices on.
    std::vector<std::int16_t> Mix(int frames) {
        std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
        _backend->Mix(out.data(), frames);
        return out;
    }

    Engine::Ref<Audio::AudioRoot> _root;
    Engine::Ref<Audio::AudioPlayer> _a, _b;
    std::shared_ptr<Audio::SdlAudioBackend> _backend;
};

TEST_F(SdlAudioBackendTest, VoicesMixWithVolumePauseAndStop) {
    _a->volume = 0.5f;
    Play(_a, "Flat");
    EXPECT_EQ(_backend->VoiceCount(), 1);
    // 1000 at half volume. The second voice then adds its full 1000, giving 1500.
    EXPECT_EQ(Mix(4), (std::vector<std::int16_t>{500, 500, 500, 500}));
    Play(_b, "Flat");
    EXPECT_EQ(Mix(2), (std::vector<std::int16_t>{1500, 1500}));
    _a->Pause(true);
    Step();
    EXPECT_EQ(Mix(2), (std::vector<std::int16_t>{1000, 1000}));
    _b->volume = 0.25f;
    Step();
    EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{250}));
    _b->Stop();
    // The voice left over is the paused one: it still counts but adds nothing to the mix.
    EXPECT_EQ(_backend->VoiceCount(), 1);
    EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{0}));
    _a->Pause(false);
    Step();
    EXPECT_EQ(Mix(200).back(), 0);  // the cue's 100 samples ran out (no loop)
}

TEST_F(SdlAudioBackendTest, EncipheredDataPlayAndGiveTheLipHeightOfTheVoice) {
    Play(_a, "Voice");
    // Read before any Mix, so the height comes from the samples at the voice's current position
    // and not from what was already played.
    EXPECT_GT(_backend->LipHeight(*_a), 0.9f);
    auto loud = Mix(10);
    EXPECT_EQ(loud.front(), 20000);
    // 10 plus 3000 samples puts the position at 3010, inside the silent half from 2000 to 4000.
    Mix(3000);  // into the silent part
    EXPECT_LT(_backend->LipHeight(*_a), 0.05f);
    _a->Stop();
    EXPECT_EQ(_backend->LipHeight(*_a), 0.0f);
}

TEST_F(SdlAudioBackendTest, ADeviceOpensOnTheDummyDriver) {
    // Has to be set before the backend is built, because SDL picks its driver when audio is
    // initialised.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::shared_ptr<Audio::SdlAudioBackend> device;
    try {
        device = std::make_shared<Audio::SdlAudioBackend>(true);
    } catch (const Sys::InvalidOperationException& e) {
        GTEST_SKIP() << e.what();
    }
    Audio::AudioSystem::SetBackend(device);
    Play(_a, "Flat");
    // A running device gets through Flat's 100 samples, about 2.3 ms, long before this sleep ends,
    // yet the voice must stay counted until Stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(device->VoiceCount(), 1);
    _a->Stop();
    EXPECT_EQ(device->VoiceCount(), 0);
    Audio::AudioSystem::SetBackend(nullptr);
}
