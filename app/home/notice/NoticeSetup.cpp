/*
 * Builds the badge template and assembles the notice object at scene setup. Place runs the steps
 * in a fixed order: register the template, create model and presenter on one object, hand the
 * presenter its references, then copy a badge onto the home widgets. The copies are made by the
 * presenter's SetNoticeIcon, which does nothing without the template, so that reference must be
 * set before the badges are placed.
 */
#include "app/home/notice/NoticeSetup.h"

#include "app/common/state/LmrConst.h"
#include "app/home/bar/BottomBarView.h"
#include "app/home/screen/HomeView.h"
#include "platform/core/Debug.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UiBuild.h"

namespace UI = Engine::UI;

namespace {

constexpr Engine::Color BadgeColor = Engine::Color::FromBytes(230, 40, 60);

}  // namespace

void NoticeSetup::BuildNoticeIcon(Engine::GameObject& root) {
    auto rect = root.AddComponent<Engine::RectTransform>();
    UI::Place::Center(BadgeSize, BadgeSize).ApplyTo(*rect);
    auto image = root.AddComponent<Engine::UI::Image>();
    image->SetColor(BadgeColor);
    image->SetRaycastTarget(false);  // the badge never takes a touch from its widget
    // This reference is what ShowNoticeIcon switches; without it the badge would ignore being
    // shown or hidden.
    root.AddComponent<NoticeIcon>()->_imgNoticeIcon = image;
}

void NoticeSetup::RegisterTemplates() {
    // The lookup comes first so that a template already present under this path is kept and a
    // repeated call registers nothing.
    if (!Engine::Resources::LoadTemplate(NoticeIconPath)) Engine::Resources::RegisterTemplate(NoticeIconPath, BuildNoticeIcon);
}

Engine::Ref<NoticePresenter> NoticeSetup::Place(Engine::GameObject& root) {
    RegisterTemplates();
    auto holder = Engine::GameObject::Create("NoticePresenter", &root);
    auto model = holder->AddComponent<NoticeModel>();
    auto presenter = holder->AddComponent<NoticePresenter>();
    presenter->_model = model;
    presenter->_prefNoticeIcon = Engine::Resources::LoadTemplate(NoticeIconPath);
    // Needs the home view and the bottom bar to exist under root already, and the template set
    // just above.
    PlaceHomeBadges(*presenter, root);
    return presenter;
}

void NoticeSetup::PlaceHomeBadges(NoticePresenter& presenter, Engine::GameObject& root) {
    auto view = root.GetComponentInChildren<HomeView>(true);
    auto bar = root.GetComponentInChildren<BottomBarView>(true);
    // Both parts are required: with one missing, no badge is placed at all, yet Place still
    // returns the presenter with its slots empty.
    if (!view || !bar) {
        Sys::Debug::LogError("The notice badges have no home screen to sit on");
        return;
    }
    // A missing widget leaves its slot empty, and the presenter's checks skip that slot.
    auto place = [&](const Engine::Component* widget, int slot) {
        if (widget) presenter.SetNoticeIcon(widget->GetTransform(), BadgeOffset, slot);
    };
    // The bar's buttons stand in tab order; a level-up tab's slot is its item category.
    const auto tab = [&](int id) -> const Engine::Component* {
        // The range test comes before the index, so with five buttons an id of 5 or -1 gives null
        // instead of reading outside the list.
        return id >= 0 && static_cast<std::size_t>(id) < bar->_btns.size() ? bar->_btns[id].Get() : nullptr;
    };
    place(tab(LmrConst::TabMission), NoticePresenter::NoticeMission);
    place(view->_btnBox.Get(), NoticePresenter::NoticeBox);
    place(tab(LmrConst::TabLumora), NoticePresenter::NoticeLumora);
    place(tab(LmrConst::TabCostume), NoticePresenter::Noticecostume);
    place(tab(LmrConst::TabAccessory), NoticePresenter::NoticeAccessory);
    place(tab(LmrConst::TabSpot), NoticePresenter::NoticeSpot);
    place(tab(LmrConst::TabSong), NoticePresenter::NoticeSong);
    place(view->_btnStory.Get(), NoticePresenter::NoticeStory);
    place(view->_btnMenu.Get(), NoticePresenter::NoticeMenu);
}
