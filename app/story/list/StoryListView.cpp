/*
 * Builds the story list's screen in code and fills it row by row. Build creates the header, the
 * back button and the vertical scroll area, and keeps one row template for later. Each
 * AddStoryItem call makes a row from that template, passes its clicks into the view's own subject
 * and resizes the scroll content. Listeners therefore need one subscription, whatever the number
 * of rows.
 */
#include "app/story/list/StoryListView.h"

#include "app/common/sound/SoundConst.h"
#include "app/common/state/LmrConst.h"
#include "platform/engine/UiBuild.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;

constexpr int SortingOrder = 0;
constexpr float HeaderHeight = 160, Spacing = 24;
constexpr Color Background = Color::FromBytes(255, 236, 242);

}  // namespace

Engine::Ref<StoryListView> StoryListView::Build(Engine::GameObject& root) {
    auto canvas = UI::MakeCanvas("StoryListCanvas", SortingOrder, &root);
    canvas->GetGameObject().AddComponent<Engine::CanvasScaler>();
    auto view = canvas->GetGameObject().AddComponent<StoryListView>();
    UI::MakeImage(canvas, "Background", UI::Place::Fill(), Background);
    auto header = UI::MakeImage(canvas, "Header", UI::Place::Top(HeaderHeight), LmrConst::ColorEnableBtn);
    UI::MakeText(header, "Title", UI::Place::Fill(), "STORY", 56, Color::White())->SetRaycastTarget(false);
    auto back = UI::MakeImage(header, "BtnBack", UI::Place::Anchored({0, 0.5f}, 200, 100, 30, 0).Pivot({0, 0.5f}),
                              Color::White());
    // The label takes no pointer hits, so they reach the image below it, which carries the button.
    UI::MakeText(back, "Label", UI::Place::Fill(), "BACK", 36, LmrConst::ColorFontAzuki)->SetRaycastTarget(false);
    view->_btnBack = back->GetGameObject().AddComponent<CommonButton>();

    // The top inset is the header's 160 plus a gap of 30, so the list starts 190 below the top
    // edge.
    view->_scroll = UI::MakeScrollView(canvas, "Scroll", UI::Place::Stretch(40, 40, 40, HeaderHeight + 30), {1000, 0});
    view->_scroll->SetHorizontal(false);
    view->_itemParent = view->_scroll->Content();
    view->_itemLayout = view->_itemParent->GetGameObject().AddComponent<UI::VerticalLayoutGroup>();
    view->_itemLayout->SetSpacing(Spacing);
    view->_itemLayout->SetChildAlignment(UI::TextAnchor::UpperCenter);
    view->_itemTemplate = std::make_shared<const Engine::Prefab>("Story/StoryItem", StoryItem::Build);
    return view;
}

void StoryListView::Initialize(std::int32_t /*baseLv*/) {
    if (_btnBack) _btnBack->ClickSe = std::string(SoundConst::SeCancel01);
}

void StoryListView::AddStoryItem(std::shared_ptr<const Server::Models::Story> story) {
    if (!_itemParent || !_itemTemplate) return;
    auto row = Engine::Instantiate(_itemTemplate, &_itemParent->GetGameObject());
    auto item = row->GetComponent<StoryItem>();
    if (!item) return;
    // Added before the height is computed below, so the count already includes this row.
    _storyItems.push_back(item);
    item->SetInfo(std::move(story)).Forget();
    // The handler uses this view directly, so the subscription is tied to the view's lifetime.
    item->OnClickAsObservable().Subscribe([this](const std::int32_t& id) { _btnStoryClick.OnNext(id); }).AddTo(this);
    const float rows = static_cast<float>(_storyItems.size());
    // The content height is set by hand: n rows have n - 1 gaps between them, so three rows take
    // three row heights plus 2 * 24 = 48. The width stays as it was.
    _itemParent->SetSizeDelta({_itemParent->SizeDelta().x, rows * StoryItem::RowHeight + (rows - 1) * Spacing});
}
