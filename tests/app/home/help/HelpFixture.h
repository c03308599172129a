#pragma once
// The help dialogs and the tutorial in the Home scene as the program builds it (the tapping game's fixture,
// entered from the title), with the build's sample asset catalog served from 127.0.0.1 so that the help pages'
// pictures load, and the attribution stand-in recording the events it is asked to track. The player is at base
// level 1 (a first run: the home screen plays its tutorial) or PlayerLevel(), with no hearts; texts come in English.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "app/home/help/HelpDialogPresenter.h"
#include "app/home/help/HelpListDialogPresenter.h"
#include "framework/Events.h"
#include "platform/assets/Addressables.h"
#include "platform/engine/Input.h"
#include "platform/services/Attribution.h"
#include "platform/services/HeadlessAttribution.h"
#include "tests/app/home/HomeFixture.h"
#include "tests/platform/assets/AssetHost.h"
#include "tests/support/DialogTestHelper.h"

namespace HelpTest {

class HelpFixture : public ClickerTest::HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        if (HasFatalFailure()) return;
        _attribution = std::make_shared<Services::HeadlessAttribution>();
        Services::Attribution::SetBackend(_attribution);
        ServeSampleCatalog();
        SeedHome(PlayerLevel(), 0);
        EnterHome();
    }
    void TearDown() override {
        Services::Attribution::SetBackend(nullptr);
        HomeFixture::TearDown();
        Assets::Addressables::ResetForTests();
        _assets.reset();
    }

    // The build's sample catalog and its bundles, as the local game server's asset host serves them.
    void ServeSampleCatalog() {
        namespace fs = std::filesystem;
        const fs::path folder = fs::path(HELP_TEST_ASSET_HOST) / "AssetBundle/Android";
        auto read = [](const fs::path& file) {
            std::ifstream in(file, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        };
        Assets::Addressables::ResetForTests();
        AssetTest::Pump(Assets::Addressables::InitializeAsync());
        _assets.emplace();
        for (const auto& entry : fs::directory_iterator(folder / "bundles"))
            _assets->Put("/bundles/" + entry.path().filename().string(), read(entry.path()));
        const std::string catalog = read(folder / "catalog_1.0.1_catalog.json");
        ASSERT_FALSE(catalog.empty()) << "the sample content is not built";
        Assets::Addressables::LoadContentCatalog(catalog, _assets->BaseUrl());
    }

    virtual std::int32_t PlayerLevel() const { return 1; }

    static Engine::Ref<HelpListDialogPresenter> List() { return Orvane::Events::GetReference<HelpListDialogPresenter>(); }
    static Engine::Ref<HelpDialogPresenter> Page() { return Orvane::Events::GetReference<HelpDialogPresenter>(); }
    static Engine::Ref<HelpDialogView> OpenPage() { return TestSupport::DialogTestHelper::TopView<HelpDialogView>(); }
    static int OpenPages() { return static_cast<int>(TestSupport::DialogTestHelper::OpenViews<HelpDialogView>().size()); }
    static bool Shown(const Engine::Component& c) { return c.GetGameObject().ActiveInHierarchy(); }
    static std::string Label(const Engine::Ref<CommonButton>& button) {
        auto text = button ? button->BaseTxt() : Engine::Ref<Engine::UI::Text>();
        return text ? text->GetText() : std::string("<none>");
    }
    // Frames until a help page is open (its picture may come over the network).
    bool WaitForPage() {
        return RunUntil([] { return bool(OpenPage()); }, 10);
    }
    // A press on the middle of a widget, through the event system.
    void Tap(const Engine::Component& widget) { Press(ScreenCentre(widget)); }

    std::shared_ptr<Services::HeadlessAttribution> _attribution;
    std::optional<AssetTest::AssetHost> _assets;
};

}  // namespace HelpTest
