#pragma once
// The tapping view in the Home scene as the program builds it, with the scene's tapping presenter switched off:
// the app's registration with the tapping game's (AppSetup::Install with HomeSetup::Register), booted into
// "Home" on the headless engine and its manual clock, with the sample master data loaded through the app's master
// wiring (the fever gauge's maximum is the sample game constant 100; the resource table lists one cost icon), a
// battle gauge maximum of 100 in the play record and the engine's generator seeded.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/common/scenes/AppSetup.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/state/RuntimeData.h"
#include "app/home/HomeSetup.h"
#include "app/home/clicker/ClickerPresenter.h"
#include "app/home/clicker/ClickerView.h"
#include "app/master/MasterManager.h"
#include "platform/core/Random.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Find.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/rx/Subscription.h"
#include "tests/app/master/MasterTestSupport.h"
#include "tests/app/wiring/MasterWiringScope.h"
#include "tests/support/CleanStart.h"
#include "tests/support/EngineFixture.h"

namespace ClickerViewSupport {

// The cost icon of hearts bought with coins (items 11001 and 11002) is a built-in picture; no other is listed.
inline constexpr const char* ResourceRows = R"({"list":[
    {"id": 900001, "type": 2, "path": "icon_11001"}]})";

class ViewFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        _bootInSetUp = false;
        EngineTest::SetUp();
        TestSupport::StartClean();
        PlayRecord().BattleGageMax = 100;
        // The program's registrations (app/main.cpp).
        AppSetup::Install(std::string(CLIENT_SOURCE_DIR) + "/content/settings/FrameworkSettings.json",
                          {HomeSetup::Register});
        // The master data before the scene, as the program's start-up loads them before the home scene comes.
        SetFrameStep(1.0 / 60.0);
        LoadMasters();
        BeforeBoot();
        Boot(SceneConst::Name(SceneConst::Scene::Home));
        // The view alone: the scene's tapping presenter stays off, so the test drives the view itself.
        for (auto& presenter : Engine::FindObjectsOfType<ClickerPresenter>()) presenter->SetEnabled(false);
        Sys::Random::Shared().InitState(20240601);
        Step();
        _view = Engine::FindObjectOfType<ClickerView>();
        ASSERT_TRUE(_view);
        _camera = Engine::Ref<Engine::Camera>(Engine::Camera::Main());
        ASSERT_TRUE(_camera);
    }
    void TearDown() override {
        for (auto& s : _subscriptions) s.Dispose();
        _subscriptions.clear();
        EngineTest::TearDown();
        _wiring.reset();
        _settings.reset();
        LmrUtils::ResetForTests();
        PlayRecord().BattleGageMax = 1;
    }
    // A test class may set a backend or a screen size before the scene is built.
    virtual void BeforeBoot() { Engine::Screen::SetSize(540, 960); }

    void LoadMasters() {
        _settings.emplace();
        MasterDataTest::ScopedMasterSettings::Apply();
        _wiring.emplace(MasterManager::Instance());
        MasterDataTest::WriteFile(Orvane::MasterDataManager::Instance().FilePath(),
                                  MasterDataTest::Archive(MasterTest::Replace(MasterDataTest::SampleTables(),
                                                                              MasterTest::Table("resource_datas", ResourceRows)),
                                                          ""));
        auto task = MasterManager::Instance().InitializeAsync();
        MasterDataTest::Pump(task);
        ASSERT_TRUE(task.GetResult());
        LmrUtils::InitBattleConst();
        ASSERT_EQ(LmrUtils::MaxFeverGage(), 100);
    }

    static LocalPlayData& PlayRecord() { return RuntimeData::Instance().LocalSaveData.LocalPlayData(); }

    // The presenter's start-up call: 1234 hearts, a tap power of 5, an empty fever gauge, no event.
    void InitializeView(std::int32_t feverGage = 0, bool isEvent = false, std::int32_t eventPoint = 0) {
        View().Initialize(1234, 5, feverGage, isEvent, eventPoint);
    }

    // The hits of both streams, in order.
    void RecordHits() {
        _subscriptions.push_back(View().OnTapBonus().Subscribe([this](const ClickerView::BonusTap& t) { _hits.push_back(t); }));
        _subscriptions.push_back(
            View().OnTapFluffyAds().Subscribe([this](const ClickerView::BonusTap& t) { _hits.push_back(t); }));
        _subscriptions.push_back(View().OnTapScreen().Subscribe([this](const Engine::Vector2&) { ++_screenTaps; }));
    }
    std::vector<std::int32_t> HitSlots() const {
        std::vector<std::int32_t> slots;
        for (const auto& h : _hits) slots.push_back(h.Slot);
        return slots;
    }

    // The screen point of a world point through the home camera.
    Engine::Vector2 ScreenOf(Engine::Vector3 world) const { return _camera->WorldToScreenPoint(world).XY(); }
    Engine::Vector2 ScreenOfSlot(std::int32_t slot) const {
        return ScreenOf(View().BonusEvents()[static_cast<std::size_t>(slot)]->GetTransform().Position());
    }
    // Shows a heart of this level at a local point of the bonus parent.
    void PlaceHeart(std::int32_t slot, Engine::Vector2 pos, std::int32_t lv = 1) {
        View().SetBonusPos(slot, lv, pos);
        View().ShowBonus(slot, true);
    }
    std::size_t BonusParentChildren() const { return View()._objBonusParent->Children().size(); }

    ClickerView& View() const { return *_view; }

    Engine::Ref<ClickerView> _view;
    Engine::Ref<Engine::Camera> _camera;
    std::vector<ClickerView::BonusTap> _hits;
    int _screenTaps = 0;
    std::vector<Rx::Subscription> _subscriptions;

private:
    std::optional<MasterDataTest::ScopedMasterSettings> _settings;
    std::optional<WiringTest::MasterWiringScope> _wiring;
};

}  // namespace ClickerViewSupport
