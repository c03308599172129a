#pragma once
// The notice badges in the Home scene: the badge template, the notice presenter with its model, and the badges of
// the home screen's widgets.
//
// PlaceHomeBadges puts the badges on the home screen's widgets: the bottom bar's tab buttons for the missions,
// songs and the four level-up tabs, the present-box, story and menu buttons (the home screen is placed first).
// The settings menu puts slot 10 on its own news button.

#include "app/home/notice/NoticePresenter.h"
#include "platform/engine/GameObject.h"

class NoticeSetup {
public:
    static constexpr const char* NoticeIconPath = "Prefabs/Home/NoticeIcon";
    // Where a badge sits on its widget (the widget's upper right corner).
    static constexpr Engine::Vector2 BadgeOffset{44, 44};
    static constexpr float BadgeSize = 36;

    // The badge template (a red dot).
    static void RegisterTemplates();
    static void BuildNoticeIcon(Engine::GameObject& root);
    // An object "NoticePresenter" under root with the model and the presenter, and the home screen's badges.
    static Engine::Ref<NoticePresenter> Place(Engine::GameObject& root);
    // The badges of slots 0 to 7 and 9 on the home screen's widgets under root; none (logged) without them.
    static void PlaceHomeBadges(NoticePresenter& presenter, Engine::GameObject& root);
};
