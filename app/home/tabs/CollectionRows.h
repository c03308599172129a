#pragma once
// What the collection rows (spots, costumes, accessories) share: the level-cap widget's repaint when the item's
// limit-over count changed, the order of a tab's list (owned rows first), and the level-cap widget's layout.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/common/ui/CommonButton.h"
#include "app/common/ui/GradeImageSetter.h"
#include "app/home/clicker/ClickerModel.h"
#include "app/home/clicker/LvUpButton.h"
#include "app/home/clicker/LvUpButtonInfo.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UiBuild.h"
#include "platform/engine/UiControls.h"
#include "platform/rx/Observable.h"

namespace CollectionRows {

// The count a row holds before its first description: any count differs from it.
inline constexpr std::int32_t NoLimitOverCount = -1;

// When the item's limit-over count (the runtime store's) differs from `paintedCount`, stores it there and
// repaints the widget with that count's grade record and whether the item is owned. True when it repainted.
bool RepaintGradeOnCountChange(GradeImageSetter* widget, std::int32_t itemId, std::int32_t& paintedCount);

// Moves the rows that `owned` rejects, in their list order, to the end of their parent, each at unit local
// scale; the owned rows keep their order at the top.
void SortUnownedLast(const std::vector<Engine::GameObject*>& rows, const std::function<bool(std::size_t)>& owned);
// The same over a tab's rows, `owned` asked of each live row.
template <class Item, class Owned>
void SortUnownedLast(const std::vector<Engine::Ref<Item>>& items, Owned owned) {
    std::vector<Engine::GameObject*> rows;
    rows.reserve(items.size());
    for (const auto& item : items) rows.push_back(item ? &item->GetGameObject() : nullptr);
    SortUnownedLast(rows, [&items, &owned](std::size_t i) { return items[i] && owned(*items[i]); });
}

// Sizes a tab's scroll content to its shown rows: `rowHeight` each, `spacing` between them and around the
// list, and at least the viewport's height.
void FitContent(Engine::RectTransform* content, Engine::UI::ScrollRect* scroll, int shownRows, float rowHeight,
                float spacing);
template <class Item>
void FitContent(const Engine::Ref<Engine::RectTransform>& content, const Engine::Ref<Engine::UI::ScrollRect>& scroll,
                const std::vector<Engine::Ref<Item>>& items, float spacing) {
    int shown = 0;
    for (const auto& item : items)
        if (item && item->GetGameObject().ActiveSelf()) ++shown;
    FitContent(content.Get(), scroll.Get(), shown, Item::Height, spacing);
}

// A level-cap widget laid out under `parent`: one picture per grade 0 to `grades` - 1 (each with its gauge
// inside), the press area over them and the bubble above, hidden.
Engine::Ref<GradeImageSetter> BuildGradeImageSetter(Engine::UI::Parent parent, const Engine::UI::Place& place, int grades);

// A row's level-up button under `parent`: its level line, label and cost, in the rows' colours.
Engine::Ref<LvUpButton> BuildLvUpButton(Engine::UI::Parent parent, const Engine::UI::Place& place);

// What every collection row shows at the same places: the row's panel, its name and description, its level-cap
// widget and its level-up button. BuildRowFrame lays them out on `root` (a row object of width x height); the
// row adds its icon, its "in use" mark (BuildEquipMark) and its own buttons (BuildRowButton).
struct RowFrame {
    Engine::Ref<Engine::UI::Image> Panel;
    Engine::Ref<Engine::UI::Text> Name, Description;
    Engine::Ref<GradeImageSetter> Grade;
    Engine::Ref<LvUpButton> LvUp;
};
RowFrame BuildRowFrame(Engine::GameObject& root, float width, float height, int grades);
// The pink mark at the row's top left, `width` wide, with its label.
struct EquipMark {
    Engine::Ref<Engine::GameObject> Object;
    Engine::Ref<Engine::UI::Text> Label;
};
EquipMark BuildEquipMark(Engine::GameObject& root, float width, const std::string& label);
// A labelled button of a row.
Engine::Ref<CommonButton> BuildRowButton(Engine::GameObject& root, const char* name, const Engine::UI::Place& place,
                                         const char* label, Engine::Color color);
// What a row of which one entry is in use (a costume, a spot) adds to its frame: the icon at the top left, the
// "使用中" mark over it and the change button at the top right.
struct ChoiceParts {
    Engine::Ref<Engine::UI::Image> Icon;
    Engine::Ref<Engine::GameObject> Equip;
    Engine::Ref<CommonButton> Change;
};
ChoiceParts BuildChoiceParts(Engine::GameObject& root);

// Hands the tapping game's level-up button and description updates of one item category to a tab's view
// (`ChangeLvUpBtn(info)`, `ChangeDesc(itemId, text)`), for as long as `owner` lives.
template <class Clicker, class View>
void FollowRowUpdates(Engine::Object& owner, Clicker& clicker, std::int32_t category, Engine::Ref<View> view) {
    clicker.OnChangeLvUpBtn()
        .Where([category](const std::shared_ptr<LvUpButtonInfo>& info) { return info && info->Category == category; })
        .Subscribe([view](const std::shared_ptr<LvUpButtonInfo>& info) {
            if (view) view->ChangeLvUpBtn(*info);
        })
        .AddTo(owner);
    clicker.OnChangeDesc()
        .Where([category](const ClickerModel::ItemDesc& desc) { return desc.Category == category; })
        .Subscribe([view](const ClickerModel::ItemDesc& desc) {
            if (view) view->ChangeDesc(desc.ItemId, std::string(desc.Desc.View()));
        })
        .AddTo(owner);
}

// An empty stream, for a row whose layout lacks the button a stream comes from.
template <class T>
Rx::Observable<T> NoItems() {
    return Rx::Observable<T>::Create([](const Rx::Observer<T>&) { return Rx::Subscription(); });
}

}  // namespace CollectionRows
