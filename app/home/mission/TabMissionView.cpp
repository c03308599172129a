/*
 * Builds the missions panel in code and shows what the presenter passes in. Build creates the
 * widgets and stores them in the view's fields, and Initialize then registers the buttons and
 * wires the rows, so it must run before OnTabTouch is called. Clicks leave as streams of ids, and
 * the view does not act on them beyond a row's own balloon. SelectMissionTab and RefreshScrollView
 * share the current tab id, which decides whether the left time is visible.
 */
#include "app/home/mission/TabMissionView.h"

#include "app/common/state/LmrConst.h"
#include "app/home/mission/MissionLook.h"
#include "platform/engine/UiBuild.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;

// The list's top inset is derived from the first two: 110 + 56 + 6 = 172, which keeps the rows
// clear of the bar and the time line.
constexpr float TabBarHeight = 110, LeftTimeHeight = 56, RowSpace = 16;
constexpr Color Background = Color::FromBytes(255, 236, 242);
constexpr const char* TabLabels[] = {"DAILY", "FREE", "EVENT"};

}  // namespace

Engine::Ref<TabMissionView> TabMissionView::Build(Engine::GameObject& tabArea) {
    auto panel = UI::MakeImage(tabArea, "TabMission", UI::Place::Fill(), Background);
    auto view = panel->GetGameObject().AddComponent<TabMissionView>();
    view->_canvas = panel->GameObjectRef();

    // The sub-tab bar: three buttons side by side.
    auto bar = UI::MakeRect(panel, "SubTabs", UI::Place::Top(TabBarHeight, 0));
    // Pointers to the view's fields, so the loop can fill them. The order must match TabLabels,
    // the letters "DFE" and both sprite arrays: index i belongs to tab id i + 1.
    const std::array<Engine::Ref<CommonButton>*, 3> buttons{&view->_btnMissionD, &view->_btnMissionF, &view->_btnMissionE};
    for (std::size_t i = 0; i < 3; ++i) {
        view->_sprTabEnable[i] = MissionLook::SolidSprite("mission_tab_on_" + std::to_string(i + 1), MissionLook::Pink);
        view->_sprTabDisable[i] = MissionLook::SolidSprite("mission_tab_off_" + std::to_string(i + 1), MissionLook::Cream);
        // Each button is anchored to its third of the bar, so the middle one spans 1/3 to 2/3 at
        // any width. The negative size then trims 12 from the width and 16 from the height,
        // leaving gaps between buttons.
        UI::Place place;
        place.anchorMin = {static_cast<float>(i) / 3, 0};
        place.anchorMax = {static_cast<float>(i + 1) / 3, 1};
        place.size = {-12, -16};
        auto image = UI::MakeImage(bar, std::string("BtnMission") + "DFE"[i], place, Color::White(), view->_sprTabDisable[i]);
        *buttons[i] = image->GetGameObject().AddComponent<CommonButton>();
        // The label covers the whole button, so it is taken out of hit testing to let presses
        // reach the image beneath.
        UI::MakeText(image, "Label", UI::Place::Fill(), TabLabels[i], 40, LmrConst::ColorFontNormal)->SetRaycastTarget(false);
    }

    // The left time, right-aligned under the bar.
    auto leftTime = UI::MakeRect(panel, "LeftTime", UI::Place::Anchored({1, 1}, 600, LeftTimeHeight, -30, -TabBarHeight).Pivot({1, 1}));
    view->_txtLeftTime = UI::MakeText(leftTime, "Text", UI::Place::Fill(), "", 32, LmrConst::ColorFontNormal,
                                      UI::TextAnchor::MiddleRight);
    view->_objLeftTime = leftTime->GameObjectRef();

    // The rows.
    auto scroll = UI::MakeScrollView(panel, "Scroll", UI::Place::Stretch(30, 20, 30, TabBarHeight + LeftTimeHeight + 6),
                                     {MissionItem::RowWidth, 0});
    scroll->SetHorizontal(false);
    view->_content = scroll->Content();
    view->_itemParent = view->_content;
    view->_itemTemplate = std::make_shared<const Engine::Prefab>("Home/Mission/MissionItem", MissionItem::Build);
    view->_scrollView = scroll->GetGameObject().AddComponent<ScrollView>();
    view->_scrollView->_scrollRect = scroll;
    view->_scrollView->_space = RowSpace;
    view->_scrollView->_instantateItemCount = 7;
    // Made from the same prefab that _itemTemplate keeps, and placed under the scroll content.
    view->_scrollView->_itemPrototype =
        Engine::Instantiate(view->_itemTemplate, &view->_content->GetGameObject())->GetComponent<Engine::RectTransform>();

    view->_txtNone = UI::MakeText(panel, "None", UI::Place::Center(800, 100), "ミッションはありません", 36,
                                  LmrConst::ColorFontNormal);
    // The text lies over the list area and must not catch input meant for it.
    view->_txtNone->SetRaycastTarget(false);
    // Stays hidden until RefreshScrollView receives a list without rows.
    view->_txtNone->GetGameObject().SetActive(false);

    panel->GetGameObject().SetActive(false);
    return view;
}

void TabMissionView::Initialize() {
    TabView::Initialize();
    // OnTabTouch reads this map when called, so buttons registered after that call would send no
    // clicks.
    _btnTabs = {{1, _btnMissionD}, {2, _btnMissionF}, {3, _btnMissionE}};
    if (_scrollView) {
        Engine::Ref<TabMissionView> self(this);
        // Runs for each row object the list makes. An object without a MissionItem is left
        // unwired, and the subscriptions end with their row.
        _scrollView->OnInstantiateItem = [self](Engine::GameObject& object) {
            auto item = object.GetComponent<MissionItem>();
            if (!self || !item) return;
            Engine::Ref<TabMissionView> view = self;
            // All rows feed one subject, so the presenter subscribes once and need not know which
            // row objects exist.
            item->OnGetMissionItem()
                .Subscribe([view](const std::int32_t& id) {
                    if (view) view->_subGetMissionReward.OnNext(id);
                })
                .AddTo(item);
            item->OnShowRewardItemName()
                .Subscribe([item](const std::int32_t&) {
                    if (item) item->SwitchBalloon();
                })
                .AddTo(item);
        };
    }
    // Moves the tab id from 0 to 1, so a list that arrives before any selection from the model is
    // treated as the daily one.
    SelectMissionTab(1);
}

Rx::Observable<std::int32_t> TabMissionView::OnTabTouch() {
    std::vector<Rx::Observable<std::int32_t>> clicks;
    for (const auto& [id, button] : _btnTabs) {
        if (!button) continue;
        // Copied into a plain local because the lambda outlives the loop.
        const std::int32_t tabId = id;
        clicks.push_back(button->OnClickAsObservable().Select([tabId](const Rx::Unit&) { return tabId; }));
    }
    return Rx::Observable<std::int32_t>::MergeAll(std::move(clicks));
}

void TabMissionView::SelectMissionTab(std::int32_t id) {
    // Stored even if no button matches, since RefreshScrollView reads it.
    _missionTabId = id;
    for (const auto& [k, button] : _btnTabs) {
        // The sprite arrays have three entries, so only ids 1 to 3 may become an index: id 3 uses
        // entry 2.
        if (!button || k < 1 || k > 3) continue;
        const std::size_t entry = static_cast<std::size_t>(k - 1);
        const bool selected = k == id;
        if (auto image = button->BaseImg()) image->SetSprite(selected ? _sprTabEnable[entry] : _sprTabDisable[entry]);
        if (auto label = button->BaseTxt()) label->SetColor(selected ? LmrConst::ColorFontEnable : LmrConst::ColorFontNormal);
        button->SetInteractable(!selected);
    }
}

void TabMissionView::RefreshScrollView(std::shared_ptr<ItemList> list) {
    // A null list is treated as an empty one, so the code below can use it without further checks.
    if (!list) list = std::make_shared<ItemList>();
    if (_scrollView) _scrollView->Refresh(list);
    // Returns to the top on every refresh; an offset kept from a longer list could lie beyond the
    // end of a shorter one.
    if (_content) _content->SetAnchoredPosition({0, 0});
    if (_txtNone) _txtNone->GetGameObject().SetActive(list->empty());
    // Visibility changes only here, not in SelectMissionTab, so a tab switch takes effect with the
    // list that follows it. The tab must therefore be set before its list arrives, as
    // ChangeMissionTab does.
    if (_objLeftTime) _objLeftTime->SetActive(_missionTabId == 1 || (_missionTabId == 3 && !list->empty()));
}

void TabMissionView::UpdateLeftTime(const std::string& text) {
    if (_txtLeftTime) _txtLeftTime->SetText(text);
}
