/*
 * Builds one row of the accessory list and keeps its look in step with the accessory's state and
 * ownership. Build wires the parts of the row template, SetInfo fills in the icon and name, and
 * SetState and SetLvUpBtnInfo both end in CheckEnableItem, which repaints from the stored state
 * and the runtime store. Taps and drags leave the row as streams carrying the accessory id; their
 * filters run at the moment of the event, so a state change takes effect without subscribing
 * again.
 */
#include "app/home/accessory/AccessoryItem.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "app/common/loaders/ResourceLoaderManager.h"
#include "app/common/state/LmrConst.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/state/RuntimeData.h"
#include "app/home/accessory/AccessoryConst.h"
#include "app/master/MasterManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Exception.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UiBuild.h"

namespace UI = Engine::UI;

void AccessoryItem::Build(Engine::GameObject& root) {
    auto row = root.AddComponent<AccessoryItem>();
    // The grade count is RankMax() + 1 held between 1 and MaxGrades: a rank maximum of 4 gives 5
    // grades, 12 gives 10, and -1 still gives 1.
    const auto frame =
        CollectionRows::BuildRowFrame(root, Width, Height, std::clamp(LmrUtils::RankMax() + 1, 1, MaxGrades));
    row->_imgPanel = frame.Panel;
    row->_txtName = frame.Name;
    row->_txtDescription = frame.Description;
    row->_gradeImageSetter = frame.Grade;
    row->_btnLvUp = frame.LvUp;
    auto icon = UI::MakeImage(root, "BtnIcon", UI::Place::Anchored({0, 1}, 180, 180, 20, -20), Engine::Color::White());
    row->_btnIcon = icon->GetGameObject().AddComponent<CommonButton>();
    row->_btnIcon->SetBaseImg(icon);
    const auto equip = CollectionRows::BuildEquipMark(root, 140, "");
    row->_objEquip = equip.Object;
    row->_txtEquip = equip.Label;
    root.SetActive(false);
}

bool AccessoryItem::HasAccessory() const { return RuntimeData::Instance().HasAccessory(_id); }

Engine::Ref<Engine::UI::Image> AccessoryItem::IconImage() {
    return _btnIcon ? _btnIcon->BaseImg() : Engine::Ref<Engine::UI::Image>();
}

// An accessory held in the hand has another state and so emits nothing here. A row without an icon
// button gives a stream with no items, so callers can subscribe without a check.
Rx::Observable<std::int32_t> AccessoryItem::OnRemoveAccessory() {
    if (!_btnIcon) return CollectionRows::NoItems<std::int32_t>();
    // The lambdas test this reference before use, because the subscription may still deliver an
    // event when the row is gone.
    const Engine::Ref<AccessoryItem> self(this);
    return _btnIcon->OnClickAsObservable()
        .Where([self](const Rx::Unit&) {
            return self && self->HasAccessory() && self->_accState == AccessoryConst::AccStatePutSpot;
        })
        .Select([self](const Rx::Unit&) { return self->_id; });
}

Rx::Observable<AccessoryItem::DragEvent> AccessoryItem::OnDragAccessory() {
    if (!_btnIcon) return CollectionRows::NoItems<DragEvent>();
    const Engine::Ref<AccessoryItem> self(this);
    return _btnIcon->OnDragAsObservable()
        .Where([self](const PointerEventPtr&) {
            return self && self->HasAccessory() && self->_accState == AccessoryConst::AccStateStandby;
        })
        .Select([self](const PointerEventPtr& data) { return DragEvent{data, self->_id}; });
}

// Ownership and state are deliberately not tested: the state may change during a drag, and the
// view relies on the end event to hide the drag sprite and the drop areas.
Rx::Observable<AccessoryItem::DragEvent> AccessoryItem::OnEndDragAccessory() {
    if (!_btnIcon) return CollectionRows::NoItems<DragEvent>();
    const Engine::Ref<AccessoryItem> self(this);
    return _btnIcon->OnEndDragAsObservable()
        .Where([self](const PointerEventPtr&) { return static_cast<bool>(self); })
        .Select([self](const PointerEventPtr& data) { return DragEvent{data, self->_id}; });
}

Rx::Observable<std::int32_t> AccessoryItem::OnLvUpAccessory() {
    if (!_btnLvUp) return CollectionRows::NoItems<std::int32_t>();
    const Engine::Ref<AccessoryItem> self(this);
    return _btnLvUp->OnClickAndLongTapRepeatAsObservable()
        .Where([self](const Rx::Unit&) { return static_cast<bool>(self); })
        .Select([self](const Rx::Unit&) { return self->_id; });
}

Tasks::Task<void> AccessoryItem::SetInfo(std::int32_t accessoryId, std::int32_t placementType) {
    // The id and type are stored ahead of the wait, so the view can find and filter the row while
    // its icon is still loading. The name is likewise copied into its own string before the wait.
    _id = accessoryId;
    _placementType = placementType;
    const Engine::Ref<AccessoryItem> self(this);
    MasterManager& masters = MasterManager::Instance();
    const std::string name(masters.Text().GetItemName(accessoryId).View());
    const std::optional<MasterData::Item> item = masters.Item().GetItemById(accessoryId);
    const Sys::NullableString iconFile = item ? item->IconFile() : Sys::NullableString();
    Engine::SpritePtr icon = co_await ResourceLoaderManager::LoadImageOrNone(
        iconFile.Value(),
        "AccessoryItem: the icon of accessory " + std::to_string(accessoryId) + " could not be loaded");
    // The row may have gone with its tab while the icon loaded.
    if (!self) co_return;
    if (auto image = IconImage(); image && icon) image->SetSprite(icon);
    if (_txtName) _txtName->SetText(name);
}

void AccessoryItem::SetState(std::int32_t accState) {
    _accState = accState;
    // An empty label hides the whole mark, not just its text.
    const std::string_view label = AccessoryConst::ButtonGuide(accState);
    if (_objEquip) _objEquip->SetActive(!label.empty());
    if (_txtEquip) _txtEquip->SetText(std::string(label));
    CheckEnableItem();
}

void AccessoryItem::CheckEnableItem() {
    // Ownership is read from the runtime store on each call and not kept in the row, so a change
    // of ownership shows on the icon and panel only after another call.
    const bool owned = HasAccessory();
    if (_btnIcon) _btnIcon->SetInteractable(_accState == AccessoryConst::AccStatePutSpot && owned);
    if (auto image = IconImage())
        image->SetColor(_accState == AccessoryConst::AccStateDisable ? LmrConst::ColorDisableBtn : Engine::Color::White());
    if (_imgPanel) _imgPanel->SetColor(owned ? Engine::Color::White() : LmrConst::ColorDisableBtn);
}

void AccessoryItem::SetLvUpBtnInfo(const LvUpButtonInfo& info) {
    if (_btnLvUp) _btnLvUp->SetLvUpButtonInfo(info);
    // Repainted here as well, since news about the level-up button may come with a change in
    // whether the accessory is owned.
    CheckEnableItem();
}

void AccessoryItem::SetDesc(std::string desc) {
    if (_txtDescription) _txtDescription->SetText(std::move(desc));
    CollectionRows::RepaintGradeOnCountChange(_gradeImageSetter.Get(), _id, _limitOverCount);
}
