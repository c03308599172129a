#pragma once
// The missions tab's panel: the three sub-tab buttons (daily 1, free 2, event 3), the time left, a scrolling
// list of mission rows and the text shown when the list is empty. The shown sub-tab's button takes its enabled
// sprite and colour and cannot be pressed; the left time shows on the daily tab, and on the event tab while it
// lists rows.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/common/ui/CommonButton.h"
#include "app/common/ui/InfiniteScrollView.h"
#include "app/home/mission/MissionItem.h"
#include "app/home/mission/MissionItemParam.h"
#include "app/home/tabs/TabView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

class TabMissionView final : public TabView {
public:
    using ItemList = std::vector<std::shared_ptr<MissionItemParam>>;
    using ScrollView = Orvane::InfiniteScrollViewOf<MissionItemParam>;

    // Builds the panel, hidden, filling the tab area; the view sits on the panel, which is its canvas.
    static Engine::Ref<TabMissionView> Build(Engine::GameObject& tabArea);

    // Registers the sub-tab buttons, wires each row the list makes (get clicks to OnGetMissionReward, icon
    // clicks to the row's balloon) and shows the daily sub-tab.
    void Initialize() override;
    void RefreshScrollView(std::shared_ptr<ItemList> list);
    void SelectMissionTab(std::int32_t id);
    void UpdateLeftTime(const std::string& text);

    // The sub-tab buttons' clicks as 1, 2 or 3.
    Rx::Observable<std::int32_t> OnTabTouch();
    // A row's get-button click, as its mission id.
    Rx::Observable<std::int32_t> OnGetMissionReward() const { return _subGetMissionReward; }

    std::int32_t MissionTabId() const { return _missionTabId; }
    const std::map<std::int32_t, Engine::Ref<CommonButton>>& BtnTabs() const { return _btnTabs; }

    // Authored by the builder.
    Engine::Ref<Engine::RectTransform> _itemParent;
    std::shared_ptr<const Engine::Prefab> _itemTemplate;
    Engine::Ref<ScrollView> _scrollView;
    Engine::Ref<Engine::RectTransform> _content;
    Engine::Ref<Engine::GameObject> _objLeftTime;
    Engine::Ref<Engine::UI::Text> _txtLeftTime;
    Engine::Ref<Engine::UI::Text> _txtNone;
    Engine::Ref<CommonButton> _btnMissionD;
    Engine::Ref<CommonButton> _btnMissionF;
    Engine::Ref<CommonButton> _btnMissionE;
    std::array<Engine::SpritePtr, 3> _sprTabEnable;
    std::array<Engine::SpritePtr, 3> _sprTabDisable;

private:
    std::map<std::int32_t, Engine::Ref<CommonButton>> _btnTabs;
    Rx::Subject<std::int32_t> _subGetMissionReward;
    std::int32_t _missionTabId = 0;
};
