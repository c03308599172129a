#pragma once
// The home screen in the Home scene as the program builds it, entered from the title on the manual clock with
// the local game server in-process (the tapping game's home fixture): helpers to reach the home screen's
// presenters and views, to press its buttons through the pointer, and to press a settings menu entry.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/api/HomeAPI.h"
#include "app/clicker/HomeStandIns.h"
#include "app/common/ui/CommonDialog.h"
#include "app/home/BottomBarPresenter.h"
#include "app/home/HomeMenuLinks.h"
#include "app/home/HomePresenter.h"
#include "app/home/TabCostumePresenter.h"
#include "app/home/TabLumoraPresenter.h"
#include "app/home/TabMissionPresenter.h"
#include "app/home/TabSpotPresenter.h"
#include "framework/DialogButton.h"
#include "framework/Events.h"
#include "tests/app/clicker/HomeFixture.h"

namespace HomeScreenTest {

class HomeScreenFixture : public ClickerTest::HomeFixture {
protected:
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
    // The settings menu's callback with a button of this kind and tag.
    void PressSetting(Orvane::DialogButtonType type, const std::string& tag) {
        auto object = Engine::GameObject::Create("SettingButton");
        auto button = object->AddComponent<Orvane::DialogButton>();
        button->_type = type;
        button->_otherButtonTag = tag;
        ASSERT_TRUE(HomeMenuLinks::Recorded().SettingMenuClick) << "the settings menu is not open";
        HomeMenuLinks::Recorded().SettingMenuClick(button);
    }
    static std::vector<std::string> LinkCalls() { return HomeMenuLinks::Recorded().Calls; }
    static std::vector<std::string> LinkCallsSince(std::size_t from) {
        const auto& calls = HomeMenuLinks::Recorded().Calls;
        return {calls.begin() + static_cast<std::ptrdiff_t>(std::min(from, calls.size())), calls.end()};
    }
};

}  // namespace HomeScreenTest
