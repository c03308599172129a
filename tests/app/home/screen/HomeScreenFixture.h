#pragma once
// The home screen in the Home scene as the program builds it, entered from the title on the manual clock with
// the local game server in-process (the tapping game's home fixture): helpers to reach the home screen's
// presenters and views, to press its buttons through the pointer, and to press a settings menu entry on the open
// menu.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/api/HomeAPI.h"
#include "app/common/ui/CommonDialog.h"
#include "app/home/bar/BottomBarPresenter.h"
#include "app/home/clicker/HomeStandIns.h"
#include "app/home/costume/TabCostumePresenter.h"
#include "app/home/lumora/TabLumoraPresenter.h"
#include "app/home/mission/TabMissionPresenter.h"
#include "app/home/screen/HomePresenter.h"
#include "app/home/present/PresentBoxView.h"
#include "app/home/settings/SettingDialogView.h"
#include "app/home/spot/TabSpotPresenter.h"
#include "app/wiring/UtilsDialogWiring.h"
#include "framework/DialogButton.h"
#include "framework/Events.h"
#include "platform/engine/Find.h"
#include "tests/app/home/HomeFixture.h"
#include "tests/support/DialogTestHelper.h"

namespace HomeScreenTest {

class HomeScreenFixture : public ClickerTest::HomeFixture {
protected:
    // The program's terms, privacy and support dialogs, as its start-up installs them.
    void SetUp() override {
        HomeFixture::SetUp();
        UtilsDialogWiring::Install();
    }
    // A player at base level 10 (past the tutorial) with plenty of hearts, whose home the client holds, as the
    // title's hand-over leaves it.
    void SeedPlayer(double hearts = 1000000, std::int32_t level = 10) {
        SeedHome(level, hearts);
        HomeAPI home;
        ASSERT_TRUE(Await(home.GetHomeInfo()));
    }

    static Engine::Ref<HomePresenter> Home() { return Orvane::Events::GetReference<HomePresenter>(); }
    static HomeView& HomeScreen() { return *Home()->_view; }
    static Engine::Ref<BottomBarPresenter> Bar() { return Orvane::Events::GetReference<BottomBarPresenter>(); }
    static BottomBarView& BarView() { return *Bar()->_view; }
    template <class Tab>
    static bool PanelShown() {
        auto tab = Orvane::Events::GetReference<Tab>();
        return tab && tab->_baseView && tab->_baseView->_canvas && tab->_baseView->_canvas->ActiveInHierarchy();
    }
    // The tab panels shown, by tab id.
    static std::vector<int> ShownPanels() {
        std::vector<int> shown;
        if (PanelShown<TabLumoraPresenter>()) shown.push_back(0);
        if (PanelShown<TabMissionPresenter>()) shown.push_back(1);
        if (PanelShown<TabSongPresenter>()) shown.push_back(2);
        if (PanelShown<TabCostumePresenter>()) shown.push_back(3);
        if (PanelShown<TabAccessoryPresenter>()) shown.push_back(4);
        if (PanelShown<TabSpotPresenter>()) shown.push_back(5);
        return shown;
    }
    static std::vector<int> SelectedButtons() {
        std::vector<int> selected;
        for (std::size_t i = 0; i < BarView()._btns.size(); ++i)
            if (BarView()._btns[i]->isSelected()) selected.push_back(static_cast<int>(i));
        return selected;
    }
    // A press and release on a widget of the screen, then a frame.
    void Tap(const Engine::Component& widget) {
        Press(ScreenCentre(widget));
        Step();
    }
    static Engine::Ref<SettingDialogView> Menu() { return TestSupport::DialogTestHelper::TopView<SettingDialogView>(); }
    static bool MenuOpen() { return CommonDialog::IsOpen<SettingDialogView>(); }
    // A press on the open settings menu: the menu button of that tag or the close button, as the player taps
    // them; a kind or tag the menu has no button for reaches the home presenter's dispatch directly.
    void PressSetting(Orvane::DialogButtonType type, const std::string& tag) {
        auto menu = Menu();
        ASSERT_TRUE(menu && MenuOpen()) << "the settings menu is not open";
        for (int n = 1; n <= SettingDialogView::MenuCount; ++n) {
            if (type == Orvane::DialogButtonType::Other && tag == SettingDialogView::TagOf(n)) return Tap(*menu->MenuButton(n));
        }
        if (type == Orvane::DialogButtonType::Decision) return Tap(*menu->_btnA);
        auto object = Engine::GameObject::Create("SettingButton");
        auto button = object->AddComponent<Orvane::DialogButton>();
        button->_type = type;
        button->_otherButtonTag = tag;
        Home()->OnSettingDialogButton(button);
    }
    // How many dialogs are open over the home screen, the settings menu aside (a dialog shows while its canvas
    // does).
    static int OtherDialogsOpen() {
        int open = 0;
        for (const auto& view : Engine::FindObjectsOfType<Orvane::DialogViewBase>()) {
            if (!view || dynamic_cast<SettingDialogView*>(view.Get())) continue;
            const auto canvas = view->DialogCanvas();
            const Engine::GameObject& shown = canvas ? canvas->GetGameObject() : view->GetGameObject();
            if (shown.ActiveInHierarchy()) ++open;
        }
        return open;
    }
};

}  // namespace HomeScreenTest
