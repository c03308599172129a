#include "app/home/notice/NoticeSetup.h"

#include <string>

#include "platform/engine/Canvas.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UiBuild.h"

namespace UI = Engine::UI;

namespace {

constexpr Engine::Color BadgeColor = Engine::Color::FromBytes(230, 40, 60);

struct Anchor {
    const char* name;
    int slot;
    Engine::Vector2 anchor;  // on the screen, 0..1
    float x, y;
};

// The bottom bar's six tabs from left to right (heroine, missions, songs, costume, accessory, spot), then the
// menu, present-box and story buttons along the top.
constexpr float TabWidth = 1080.0f / 6, TabY = 90, TopY = -90;
constexpr Anchor HomeAnchors[] = {
    {"NoticeLumora", NoticePresenter::NoticeLumora, {0, 0}, TabWidth * 0.5f, TabY},
    {"NoticeMission", NoticePresenter::NoticeMission, {0, 0}, TabWidth * 1.5f, TabY},
    {"NoticeSong", NoticePresenter::NoticeSong, {0, 0}, TabWidth * 2.5f, TabY},
    {"NoticeCostume", NoticePresenter::Noticecostume, {0, 0}, TabWidth * 3.5f, TabY},
    {"NoticeAccessory", NoticePresenter::NoticeAccessory, {0, 0}, TabWidth * 4.5f, TabY},
    {"NoticeSpot", NoticePresenter::NoticeSpot, {0, 0}, TabWidth * 5.5f, TabY},
    {"NoticeMenu", NoticePresenter::NoticeMenu, {1, 1}, -90, TopY},
    {"NoticeBox", NoticePresenter::NoticeBox, {1, 1}, -230, TopY},
    {"NoticeStory", NoticePresenter::NoticeStory, {1, 1}, -370, TopY},
};

}  // namespace

void NoticeSetup::BuildNoticeIcon(Engine::GameObject& root) {
    auto rect = root.AddComponent<Engine::RectTransform>();
    UI::Place::Center(BadgeSize, BadgeSize).ApplyTo(*rect);
    auto image = root.AddComponent<Engine::UI::Image>();
    image->SetColor(BadgeColor);
    image->SetRaycastTarget(false);  // the badge never takes a touch from its widget
    root.AddComponent<NoticeIcon>()->_imgNoticeIcon = image;
}

void NoticeSetup::RegisterTemplates() {
    if (!Engine::Resources::LoadTemplate(NoticeIconPath)) Engine::Resources::RegisterTemplate(NoticeIconPath, BuildNoticeIcon);
}

Engine::Ref<NoticePresenter> NoticeSetup::Place(Engine::GameObject& root) {
    RegisterTemplates();
    auto holder = Engine::GameObject::Create("NoticePresenter", &root);
    auto model = holder->AddComponent<NoticeModel>();
    auto presenter = holder->AddComponent<NoticePresenter>();
    presenter->_model = model;
    presenter->_prefNoticeIcon = Engine::Resources::LoadTemplate(NoticeIconPath);
    PlaceHomeBadges(*presenter, root);
    return presenter;
}

void NoticeSetup::PlaceHomeBadges(NoticePresenter& presenter, Engine::GameObject& root) {
    auto canvas = UI::MakeCanvas("NoticeBadges", 20, &root);
    canvas->GetGameObject().AddComponent<Engine::CanvasScaler>();  // laid out for 1080 x 1920
    for (const Anchor& a : HomeAnchors) {
        auto anchor = UI::MakeRect(canvas, a.name, UI::Place::Anchored(a.anchor, 120, 120, a.x, a.y));
        presenter.SetNoticeIcon(anchor->GetTransform(), BadgeOffset, a.slot);
    }
}
