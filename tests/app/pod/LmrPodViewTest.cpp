// What the music player's screen shows: times, clock, battery, the volume overlay, the lock, the playlist and its
// entry lock, the mode colours.

#include <cmath>
#include <limits>

#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "tests/app/pod/PodFixture.h"

using PodTest::PodFixture;

// Values that are not finite read as zero, and finite ones are cut to whole seconds and held to
// the int range before the split. 75.9 becomes 75, so 1:15. 1e20 is held at 2147483647, which is
// 35791394 minutes and 7 seconds. On the negative side both parts keep their sign, because
// -2147483648 divided by 60 leaves -8.
TEST(LmrPodTextTest, TimesAreWholeMinutesAndSecondsAndHeldWithinTheIntRange) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float secf;
        const char* text;
    } times[] = {{0, "0:00"},      {75.9f, "1:15"},          {3600, "60:00"},          {59.999f, "0:59"},
                 {std::nanf(""), "0:00"}, {inf, "0:00"}, {1e20f, "35791394:07"}, {-1e20f, "-35791394:-08"}};
    for (const auto& t : times) EXPECT_EQ(LmrPodView::SecfToTimeString(t.secf), t.text) << t.secf;
    // The percentage is cut, not rounded: 0.009 is 0.9 percent and shows 0%. There is no upper
    // limit of 100, so 3e7 runs up to the largest int.
    const struct {
        float level;
        const char* text;
    } levels[] = {{0.57f, "57%"}, {1, "100%"}, {0, "0%"}, {0.009f, "0%"}, {std::nanf(""), "0%"}, {inf, "0%"}, {3e7f, "2147483647%"}};
    for (const auto& l : levels) EXPECT_EQ(LmrPodView::BatteryText(l.level), l.text) << l.level;
}

class LmrPodViewTest : public PodFixture {
protected:
    // The sheets must be in place before a test enters the player, since a playlist row treats
    // 60002 or 60003 without its sheet as not downloaded.
    void SetUp() override {
        PodFixture::SetUp();
        WriteSongSheets();
    }
    // The frame after the resize lets the layout take the new size. Drag and Tap turn rectangles
    // into screen pixels, so they need this to have happened first.
    void Enter() {
        EnterPlayer();
        Engine::Screen::SetSize(1080, 1920);
        Step();
    }
    // The point at fraction f along a slider's track, in screen pixels.
    static Engine::Vector2 Along(const Engine::UI::Slider& slider, float f) {
        // The handle itself moves with the value, so its parent is measured as the fixed track.
        // With a left edge of 100 and a width of 400, f = 0.6 gives x = 340.
        const Engine::Rect r = Engine::RectTransform::Of(slider.HandleRect()->Parent())->ScreenRect();
        return {r.x + f * r.width, r.y + r.height / 2};
    }
    // A drag on the slider from one fraction to another, let go at the end.
    void Drag(const Engine::UI::Slider& slider, float from, float to) {
        // A frame runs after each input so that press, moves and release arrive one by one. A drag
        // from 0.1 to 0.6 passes 0.35 on the way, and the last frame handles the release, where
        // the lock slider snaps.
        Engine::Input::InjectPress(0, Along(slider, from));
        Step();
        Engine::Input::InjectMove(0, Along(slider, (from + to) / 2));
        Step();
        Engine::Input::InjectMove(0, Along(slider, to));
        Step();
        Engine::Input::InjectRelease(0, Along(slider, to));
        Step();
    }
    // Goes through screen input at the target's centre, unlike Press() on the button, so whatever
    // lies on top there can take the touch.
    void Tap(const Engine::Component& target) {
        const Engine::Vector2 p = Engine::RectTransform::Require(target.GetTransform()).ScreenRect().Center();
        Engine::Input::InjectPress(0, p);
        Step();
        Engine::Input::InjectRelease(0, p);
        Step();
    }
    bool Shown(const Engine::Ref<Engine::GameObject>& object) const { return object->ActiveInHierarchy(); }
};

TEST_F(LmrPodViewTest, TheClockAndTheBatteryShowTheDeviceFromTheFirstTickOneSecondAfterTheStart) {
    // Settle runs twice after the scene change and needs at least three frames each time. At the
    // fixture's 0.1 s that is already 0.6 s; short frames keep the entry well clear of the first
    // tick, so the starting texts can still be seen.
    SetFrameStep(0.01);
    // 12:34:59 UTC plus nine hours is 21:34:59 local. The 59 seconds show that the minute is cut
    // and not rounded up to 21:35.
    Sys::Clock::SetUtcNow([] { return Sys::DateTime(2024, 6, 1, 12, 34, 59, Sys::DateTimeKind::Utc); });
    Sys::TimeZone::SetLocalOffset(Sys::TimeSpan::FromHours(9));
    Engine::SystemInfo::SetBatteryLevel(0.57f);
    EnterPlayer();
    // The level is already 0.57 here, yet the screen keeps its starting values until the first
    // tick.
    EXPECT_EQ(View()->_txtClock->GetText(), "00:00");
    EXPECT_EQ(View()->_txtBattery->GetText(), "100%");
    EXPECT_FLOAT_EQ(View()->_imgBattery->GetTransform().LocalScale().x, 1.0f);
    StepSeconds(1.0);
    EXPECT_EQ(View()->_txtClock->GetText(), "21:34");
    EXPECT_EQ(Model()->Clock().Value(), Sys::DateTime(2024, 6, 1, 21, 34, 0, Sys::DateTimeKind::Local)) << "cut to the minute";
    EXPECT_EQ(View()->_txtBattery->GetText(), "57%");
    EXPECT_FLOAT_EQ(View()->_imgBattery->GetTransform().LocalScale().x, 0.57f);
    // A level the device cannot tell shows as full.
    Engine::SystemInfo::SetBatteryLevel(-1);
    StepSeconds(1.0);
    EXPECT_EQ(View()->_txtBattery->GetText(), "100%");
    EXPECT_FLOAT_EQ(View()->_imgBattery->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(LmrPodViewTest, TheVolumeOverlayClosesTwoSecondsAfterTheSliderLastMovedAndAtOnceOnVolumeOff) {
    Enter();
    EXPECT_FALSE(Shown(View()->_objVolumeCover));
    View()->_btnVolumeOn->Press();
    EXPECT_TRUE(Shown(View()->_objVolumeCover));
    StepSeconds(1.5);
    // The move restarts the two seconds. Without that the overlay would close 2.0 s after opening;
    // with it, it is still there at 3.3 s and gone at 3.6 s.
    View()->_sldVolume->SetValue(0.8f);  // the player moves the slider
    StepSeconds(1.8);
    EXPECT_TRUE(Shown(View()->_objVolumeCover)) << "3.3 s after opening, 1.8 s after the last move";
    StepSeconds(0.3);
    EXPECT_FALSE(Shown(View()->_objVolumeCover));
    EXPECT_FLOAT_EQ(Options().VolumeBgm.Value(), 0.8f);
    StepSeconds(3);
    EXPECT_FALSE(Shown(View()->_objVolumeCover)) << "stays closed until opened again";

    View()->_btnVolumeOn->Press();
    Step(3);
    EXPECT_TRUE(Shown(View()->_objVolumeCover));
    // Pressed only three frames after opening and checked without a further frame, so the timer
    // cannot be what closes it.
    View()->_btnVolumeOff->Press();
    EXPECT_FALSE(Shown(View()->_objVolumeCover));
}

TEST_F(LmrPodViewTest, TheLockSliderSnapsWhenLetGoAndItsCoverTakesEveryTouch) {
    Enter();
    const Engine::UI::Slider& lock = *View()->_sldLock;
    EXPECT_FLOAT_EQ(lock.Value(), 0.0f);
    EXPECT_FALSE(Shown(View()->_objLockCover));
    // The order matters, as each drag starts near the end where the one before it snapped. 0.45
    // falls back to 0 and 0.55 goes on to 1, so the turning point lies between them. The last drag
    // leaves the screen locked for the taps after the loop.
    const struct {
        float from, to;
        float snapped;
        bool locked;
    } drags[] = {{0.1f, 0.6f, 1.0f, true}, {0.9f, 0.4f, 0.0f, false}, {0.1f, 0.45f, 0.0f, false}, {0.2f, 0.55f, 1.0f, true}};
    for (const auto& d : drags) {
        SCOPED_TRACE(d.to);
        Drag(lock, d.from, d.to);
        EXPECT_FLOAT_EQ(lock.Value(), d.snapped);
        EXPECT_EQ(View()->IsLocked(), d.locked);
        EXPECT_EQ(Shown(View()->_objLockCover), d.locked);
        EXPECT_EQ(Shown(View()->_objLockON), d.locked);
        EXPECT_EQ(Shown(View()->_objLockOFF), !d.locked);
        EXPECT_EQ(View()->_imgLockIcon->GetSprite(), d.locked ? View()->_sprClose : View()->_sprOpen);
    }
    // Locked: a tap on the play button reaches the cover, not the button.
    Tap(*View()->_btnPlay);
    EXPECT_FALSE(Model()->IsPlay().Value());
    // The lock slider still answers while the cover is up; otherwise the screen could not be
    // unlocked.
    Drag(lock, 0.9f, 0.1f);
    Tap(*View()->_btnPlay);
    EXPECT_TRUE(Model()->IsPlay().Value());
}

TEST_F(LmrPodViewTest, WithOneEnteredSongItsToggleIsLockedSoThePlaylistNeverEmpties) {
    // Set before entering: EnterPlayer keeps these entries across the boot and puts them back
    // before the rows are built.
    Play().SongEntry = {{60001, true}, {60002, false}, {60003, false}};
    Enter();
    const auto& rows = View()->Items();
    ASSERT_EQ(rows.size(), 3u);
    auto toggle = [&](int i) { return rows[static_cast<std::size_t>(i)]->_tglEntry; };
    EXPECT_TRUE(toggle(0)->IsOn());
    EXPECT_FALSE(toggle(0)->Interactable());
    EXPECT_FALSE(toggle(1)->IsOn());
    EXPECT_TRUE(toggle(1)->Interactable());
    // Changing the toggle updates the model's entry count, and the locks follow from that count
    // within the same call.
    toggle(1)->SetIsOn(true);  // a second song entered: both can go
    EXPECT_EQ(Model()->EntryCnt().Value(), 2);
    EXPECT_TRUE(toggle(0)->Interactable());
    EXPECT_TRUE(toggle(1)->Interactable());
    toggle(0)->SetIsOn(false);  // back to one: the one left is locked
    EXPECT_EQ(Model()->EntryCnt().Value(), 1);
    EXPECT_FALSE(toggle(1)->Interactable());
    EXPECT_TRUE(toggle(0)->Interactable()) << "a row whose toggle is off is not touched";
    EXPECT_FALSE(Play().IsEntrySong(60001));
    EXPECT_TRUE(Play().IsEntrySong(60002));
}

TEST_F(LmrPodViewTest, ARowsToggleIsOnAndTakesInputOnlyForADownloadedSong) {
    Enter();
    // A separate row outside the playlist, so that it can be initialised by hand with chosen
    // songs.
    auto row = Engine::Instantiate(Engine::Resources::LoadTemplate(LmrPodView::ItemTemplatePath))->GetComponent<LmrPodItem>();
    // Removed after entering, so the row has to look at the file when it is initialised. It is
    // told the song is entered and still comes up off, and unlocking does not make it take input.
    std::filesystem::remove(External() / "CS_Song002.awb");  // 60002 no longer downloaded
    row->Initialize(true, 60002, "Summer promise");
    EXPECT_FALSE(row->IsOn());
    row->ToggleLock(false);
    EXPECT_FALSE(row->_tglEntry->Interactable());
    EXPECT_EQ(row->_txtSongTitle->GetText(), "Summer promise");
    row->Initialize(true, 60003, "Starry step");
    EXPECT_TRUE(row->IsOn());
    row->ToggleLock(false);
    EXPECT_TRUE(row->_tglEntry->Interactable());
    std::vector<LmrPodEntry> changes;
    // Subscribed after Initialize, so the list holds just the change made by the toggle below.
    row->OnChangeEntry().Subscribe([&](const LmrPodEntry& e) { changes.push_back(e); }).AddTo(*row);
    row->_tglEntry->SetIsOn(false);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FALSE(changes[0].IsEntry);
    EXPECT_EQ(changes[0].SongId, 60003);
}

TEST_F(LmrPodViewTest, ThePlaylistPanelHidesTheLargeCoverAndTitle) {
    Enter();
    EXPECT_FALSE(Shown(View()->_objPlayList));
    EXPECT_TRUE(Shown(View()->_btnOpenPlayList->GameObjectRef()));
    View()->_btnOpenPlayList->Press();
    EXPECT_TRUE(Shown(View()->_objPlayList));
    EXPECT_FALSE(Shown(View()->_imgSongIcon->GameObjectRef()));
    EXPECT_FALSE(Shown(View()->_txtSongTitle->GameObjectRef()));
    EXPECT_TRUE(Shown(View()->_imgSongIconMini->GameObjectRef()));
    EXPECT_TRUE(Shown(View()->_txtSongTitleMini->GameObjectRef()));
    for (const auto& row : View()->Items()) EXPECT_TRUE(Shown(row->GameObjectRef()));
    View()->_btnClosePlayList->Press();
    EXPECT_FALSE(Shown(View()->_objPlayList));
    EXPECT_TRUE(Shown(View()->_imgSongIcon->GameObjectRef()));
    EXPECT_TRUE(Shown(View()->_txtSongTitle->GameObjectRef()));
}

TEST_F(LmrPodViewTest, AModeButtonPaintsTheModesAtOnceAndStoresTheMode) {
    Enter();
    auto color = [&](const Engine::Ref<CommonButton>& b) { return b->BaseImg()->GetColor(); };
    EXPECT_EQ(color(View()->_btnModeAll), LmrPodView::ColorModeBtnEnable);
    EXPECT_EQ(color(View()->_btnModeOne), LmrPodView::ColorModeBtnDisable);
    // Starting from mode 0, each press picks a mode other than the current one, so every step is a
    // real change, and the last returns to the start.
    const struct {
        Engine::Ref<CommonButton> button;
        int mode;
    } presses[] = {{View()->_btnModeShuffle, 2}, {View()->_btnModeOne, 1}, {View()->_btnModeAll, 0}};
    for (const auto& p : presses) {
        p.button->Press();
        EXPECT_EQ(Play().PlayMode.Value(), p.mode);
        // Read back through a fresh record loaded from the file, which shows the mode was written
        // and not just held in memory.
        EXPECT_EQ(SavedPlayMode(), p.mode);
        // Goes over all the mode buttons, so the one left behind must also lose its colour, with
        // no frame run since the press.
        for (const auto& [mode, button] : View()->_btnModes)
            EXPECT_EQ(color(button), mode == p.mode ? LmrPodView::ColorModeBtnEnable : LmrPodView::ColorModeBtnDisable)
                << p.mode << " " << mode;
    }
}
