/*
 * Builds a story row's widgets once, then fills them from a story record. Build leaves its
 * references on the component, and SetInfo paints the badges at once, waits for the picture,
 * paints the rest and ends with Check, which alone decides whether the row can be played. Clicks
 * carry the id that SetInfo stored. Since the row may be destroyed during the wait, the code after
 * it goes through a checked reference.
 */
#include "app/story/list/StoryItem.h"

#include <exception>

#include "app/common/loaders/ResourceLoaderManager.h"
#include "app/common/state/LmrConst.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/state/RuntimeData.h"
#include "app/master/MasterManager.h"
#include "app/story/StoryLook.h"
#include "framework/network/ServerDateTime.h"
#include "platform/core/Debug.h"
#include "platform/core/Format.h"
#include "platform/engine/UiBuild.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;
using Orvane::Network::ServerDateTime;

constexpr float RowWidth = 1000;
constexpr float IconWidth = 420, IconHeight = 236;
constexpr int TitleFontSize = 40, BodyFontSize = 30, BadgeFontSize = 28, ButtonFontSize = 36;
constexpr Color TextColor = LmrConst::ColorFontNormal;
constexpr Color BadgeColor{0.2f, 0.2f, 0.2f, 0.85f};

}  // namespace

void StoryItem::Build(Engine::GameObject& root) {
    auto rect = root.GetComponent<Engine::RectTransform>();
    if (!rect) rect = root.AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({RowWidth, RowHeight});
    auto item = root.AddComponent<StoryItem>();
    UI::MakeImage(root, "Base", UI::Place::Fill(), Color::White());
    // The icon is centred vertically: 300 high less 236 leaves 32 above and below. It spans 24 to
    // 444 across, which is why the texts are offset by 464.
    item->_imgIcon = UI::MakeImage(root, "Icon", UI::Place::Anchored({0, 0.5f}, IconWidth, IconHeight, 24, 0).Pivot({0, 0.5f}),
                                   Color::White());
    item->_txtTitle = UI::MakeText(root, "Title", UI::Place::Anchored({0, 1}, 520, 80, 464, -24), "", TitleFontSize,
                                   TextColor, UI::TextAnchor::MiddleLeft);
    item->_txtDescription = UI::MakeText(root, "Description", UI::Place::Anchored({0, 1}, 520, 80, 464, -104), "",
                                         BodyFontSize, TextColor, UI::TextAnchor::UpperLeft);
    // The order matters: Check picks index 0 for a playable row and index 1 for any other.
    item->_sprBtns = {StoryLook::SolidSprite("story_btn_on", LmrConst::ColorEnableBtn),
                      StoryLook::SolidSprite("story_btn_off", LmrConst::ColorDisableBtn)};
    item->_imgBtnPlay = UI::MakeImage(root, "BtnPlay", UI::Place::Anchored({1, 0}, 240, 90, -24, 24).Pivot({1, 0}),
                                      Color::White(), item->_sprBtns[0]);
    item->_btnPlay = item->_imgBtnPlay->GetGameObject().AddComponent<CommonButton>();
    item->_txtBtnLabel = UI::MakeText(item->_imgBtnPlay, "Label", UI::Place::Fill(), "", ButtonFontSize,
                                      LmrConst::ColorFontEnable);
    // The label fills the button, so it must not take the pointer from the button's image beneath
    // it.
    item->_txtBtnLabel->SetRaycastTarget(false);
    auto fresh = UI::MakeImage(root, "New", UI::Place::Anchored({0, 1}, 110, 50, 12, -12), LmrConst::ColorFontAzuki);
    UI::MakeText(fresh, "Label", UI::Place::Fill(), "NEW", BadgeFontSize, Color::White())->SetRaycastTarget(false);
    item->_objNew = fresh->GameObjectRef();
    auto cover = UI::MakeImage(root, "Cover", UI::Place::Fill(), Color(0, 0, 0, 0.45f));
    item->_objCover = cover->GameObjectRef();
    item->_imgUnlockDate =
        UI::MakeImage(root, "UnlockDate", UI::Place::Anchored({0, 0}, 560, 52, 464, 130).Pivot({0, 0}), BadgeColor);
    item->_txtUnlockDate = UI::MakeText(item->_imgUnlockDate, "Text", UI::Place::Fill(4), "", BadgeFontSize, Color::White());
    item->_imgUnlockLv = UI::MakeImage(root, "UnlockLv", UI::Place::Anchored({0, 0}, 420, 52, 24, 24).Pivot({0, 0}), BadgeColor);
    item->_txtUnlockLv = UI::MakeText(item->_imgUnlockLv, "Text", UI::Place::Fill(4), "", BadgeFontSize, Color::White());
    // Both badges start hidden, so a row shows neither until SetInfo has compared its time and
    // level.
    for (auto badge : {item->_imgUnlockDate, item->_imgUnlockLv}) {
        badge->SetRaycastTarget(false);
        badge->GetGameObject().SetActive(false);
    }
}

Tasks::Task<void> StoryItem::SetInfo(std::shared_ptr<const Server::Models::Story> story) {
    if (!story) co_return;
    // Taken before the wait, because `this` may no longer exist when the coroutine resumes.
    Engine::Ref<StoryItem> self(this);
    _id = story->Id;
    const std::int32_t openLv = LmrUtils::GetStoryOpenLv(_id);
    const std::optional<Sys::DateTime> viewAt = story->ViewAt;
    // This is the exact opposite of Check's time test: with a view time of 12:00:00, the badge
    // shows at 11:59:59 and is gone at 12:00:00, when the time no longer blocks play.
    if (_imgUnlockDate) _imgUnlockDate->GetGameObject().SetActive(viewAt && ServerDateTime::Now() < *viewAt);
    if (_txtUnlockDate)
        _txtUnlockDate->SetText(viewAt ? viewAt->ToString(UnlockDateFormat) + std::string(UnlockDateSuffix) : std::string());
    if (_txtUnlockLv) _txtUnlockLv->SetText(Sys::Format(UnlockLvFormat, openLv));
    // The open level itself counts as reached: for open level 5 the badge shows at level 4 and
    // hides at level 5.
    if (_imgUnlockLv) _imgUnlockLv->GetGameObject().SetActive(RuntimeData::Instance().UserHome.Level < openLv);

    Engine::SpritePtr picture;
    // A failed load is caught here so that the title, label and playable state are still painted;
    // the picture then stays null and clears the icon.
    try {
        auto loaders = ResourceLoaderManager::Instance();
        if (loaders) picture = co_await loaders->ResourceImageLoader.LoadResourceByAddress(story->StoryImage.Value(), true);
    } catch (const std::exception& e) {
        Sys::Debug::LogError("The story picture cannot be loaded: " + story->StoryImage.Value());
        Sys::Debug::LogException(e);
    }
    // The row can be gone after the load, so no member may be touched before this test.
    if (!self) co_return;
    if (_imgIcon) _imgIcon->SetSprite(std::move(picture));
    if (_txtTitle) _txtTitle->SetText(MasterManager::Instance().Text().GetItemName(_id).Value());
    if (_txtDescription) _txtDescription->SetText(std::string());
    if (_txtBtnLabel) _txtBtnLabel->SetText(std::string(BtnLabel));
    Check(*story);
}

void StoryItem::Check(const Server::Models::Story& story) {
    // The view time is tested for presence before it is dereferenced, so keep this order.
    const bool playable = story.IsBrowsed && story.ViewAt && *story.ViewAt <= ServerDateTime::Now();
    if (_objCover) _objCover->SetActive(!playable);
    if (_btnPlay) _btnPlay->SetInteractable(playable);
    if (_imgBtnPlay) _imgBtnPlay->SetSprite(_sprBtns[playable ? 0 : 1]);
    if (_txtBtnLabel) _txtBtnLabel->SetColor(playable ? LmrConst::ColorFontEnable : LmrConst::ColorFontDisable);
    if (_objNew) _objNew->SetActive(playable && story.IsNew);
}

// Needs the button that Build sets. The id is read at each click, not on subscribing, so a row
// filled again reports its current story; a click that outlives the row gives 0.
Rx::Observable<std::int32_t> StoryItem::OnClickAsObservable() {
    Engine::Ref<StoryItem> self(this);
    return _btnPlay->OnClickAsObservable().Select([self](const Rx::Unit&) { return self ? self->_id : 0; });
}
