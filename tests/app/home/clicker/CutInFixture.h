#pragma once
// The fever cut-in dialog on the headless engine's manual clock (a 0.1 s frame, so the turns' waits fall on
// frames): master data built by the table tool from the sample tables (a test class may replace the cut-in and
// text tables), the program's master wiring in English, the play record in the test's own save folder, the
// engine's generator seeded, and a home root holding the dialog as the scene's builder places it
// (CutInDialogBuilder::Build).

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/common/state/RuntimeData.h"
#include "app/common/ui/CommonDialogStandIns.h"
#include "app/home/clicker/CutInData.h"
#include "app/home/clicker/CutInDialogBuilder.h"
#include "app/home/clicker/CutInDialogView.h"
#include "app/master/MasterManager.h"
#include "framework/DialogPresenter.h"
#include "framework/Events.h"
#include "platform/core/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "tests/app/master/MasterTestSupport.h"
#include "tests/app/wiring/MasterWiringScope.h"
#include "tests/support/CleanStart.h"
#include "tests/support/EngineFixture.h"

namespace CutInTest {

using Engine::Ref;

class CutInFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SetFrameStep(0.1);
        Engine::Screen::SetSize(1080, 1920);
        Sys::Random::Shared().InitState(20240601);
        UiSoundStandIn::Player = [this](const std::string& cue) { _sounds.push_back(cue); };
        TestSupport::StartClean();
        Save().Load();
        LoadMasters();
    }
    void TearDown() override {
        Engine::Time::SetTimeScale(1);
        UiSoundStandIn::Player = {};
        RuntimeData::Instance().Clear();
        _wiring.reset();
        EngineTest::TearDown();
    }

    // The cut-in rows and the texts; empty: the sample table.
    virtual std::string CutInRows() const { return ""; }
    virtual std::string TextRows() const { return ""; }

    void LoadMasters() {
        MasterDataTest::ScopedMasterSettings::Apply();
        _wiring.emplace(MasterManager::Instance());
        MasterTextLanguage() = [] { return 2; };
        auto tables = MasterDataTest::SampleTables();
        if (!CutInRows().empty()) tables = MasterTest::Replace(std::move(tables), MasterTest::Table("cut_ins", CutInRows()));
        if (!TextRows().empty()) tables = MasterTest::Replace(std::move(tables), MasterTest::Table("texts", TextRows()));
        MasterDataTest::WriteFile(Orvane::MasterDataManager::Instance().FilePath(), MasterDataTest::Archive(tables, ""));
        auto task = MasterManager::Instance().InitializeAsync();
        MasterDataTest::Pump(task);
        ASSERT_TRUE(task.GetResult());
    }

    // The home root with the cut-in dialog as the home scene's builder places it; one frame starts the
    // presenter, which hides the prototype.
    Ref<CutInDialogView> BuildHome(bool step = true) {
        _home = Engine::GameObject::Create("Home");
        _view = CutInDialogBuilder::Build(*_home);
        if (step) Step();
        return _view;
    }
    // The home scene goes; the next frame destroys it.
    void DestroyHome() {
        Engine::Object::Destroy(_home.Get());
        Step();
    }

    static LocalSaveData& Save() { return RuntimeData::Instance().LocalSaveData; }
    static LocalPlayData& Play() { return Save().LocalPlayData(); }
    // The play record as the next run of the app reads it from its file.
    static std::pair<std::int32_t, std::int32_t> SavedCutIn() {
        LocalSaveData nextRun;
        nextRun.Load();
        return {nextRun.LocalPlayData().SuccessCutInId, nextRun.LocalPlayData().CutInBgType};
    }

    static CutInData Row(std::int32_t id) { return CutInData(MasterManager::Instance().CutIn().GetById(id)); }

    // Frames until `seconds` of game time have passed since the sequence started (a 0.1 s frame).
    void RunFor(double seconds) { StepSeconds(seconds); }
    // Frames until the task has completed, at most `limit` seconds of game time.
    template <class Task>
    void RunUntilDone(const Task& task, double limit = 20) {
        const double end = Engine::Time::TimeAsDouble() + limit;
        while (!task.IsCompleted() && Engine::Time::TimeAsDouble() < end) Step();
        ASSERT_TRUE(task.IsCompleted()) << "the sequence did not end";
    }

    // What a side shows now.
    static bool Active(const Ref<Engine::GameObject>& object) { return object && object->ActiveSelf(); }
    template <class T>
    static bool Active(const Ref<T>& component) {
        return component && component->GetGameObject().ActiveSelf();
    }
    static std::string SpriteName(const Ref<Engine::UI::Image>& image) {
        return image && image->GetSprite() ? image->GetSprite()->Name() : std::string();
    }
    static std::string Playing(const Ref<Skeleton::SkeletonAnimation>& anm) {
        auto entry = anm->AnimationState().GetCurrent(0);
        return entry ? entry->AnimationName() : std::string();
    }
    static std::string AnimatorState(const Ref<Engine::GameObject>& balloon) {
        auto animator = balloon->GetComponent<Engine::Animator>();
        return animator ? animator->GetCurrentAnimatorStateInfo(0).name : std::string();
    }
    bool DialogOpen() const { return _view && _view->IsOpen() && _view->GetGameObject().ActiveSelf(); }

    MasterDataTest::ScopedMasterSettings _settings;
    std::optional<WiringTest::MasterWiringScope> _wiring;
    Ref<Engine::GameObject> _home;
    Ref<CutInDialogView> _view;
    std::vector<std::string> _sounds;
};

}  // namespace CutInTest
