/*
 * Lays out and paints one spot row from two facts: ownership, asked of RuntimeData each time, and
 * the choice, kept in _isSelect. SetInfo ends in Select, and both Select and SetLvUpBtnInfo end in
 * CheckEnableItem, the one place that applies the two facts to the row. The click streams test
 * ownership again at the moment of each click.
 */
#include "app/home/spot/SpotItem.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "app/common/loaders/ResourceLoaderManager.h"
#include "app/common/state/LmrConst.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/state/RuntimeData.h"
#include "app/master/MasterManager.h"
#include "platform/core/Debug.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UiBuild.h"

namespace UI = Engine::UI;

void SpotItem::Build(Engine::GameObject& root) {
    auto row = root.AddComponent<SpotItem>();
    // The number of grade pictures is RankMax() + 1 held within 1 to MaxGrades: 4 gives 5
    // pictures, 12 gives 10, and -1 still gives 1.
    const auto frame =
        CollectionRows::BuildRowFrame(root, Width, Height, std::clamp(LmrUtils::RankMax() + 1, 1, MaxGrades));
    row->_imgPanel = frame.Panel;
    row->_txtName = frame.Name;
    row->_txtDescription = frame.Description;
    row->_gradeImageSetter = frame.Grade;
    row->_btnLvUp = frame.LvUp;
    const auto parts = CollectionRows::BuildChoiceParts(root);
    row->_imgIcon = parts.Icon;
    row->_objEquip = parts.Equip;
    row->_btnChange = parts.Change;
    root.SetActive(false);
}

bool SpotItem::HasSpot() const { return RuntimeData::Instance().HasSpot(_id); }

Rx::Observable<std::int32_t> SpotItem::OnChangeSpot() {
    // A row without the button returns an empty stream, so callers can subscribe without a null
    // check.
    if (!_btnChange) return CollectionRows::NoItems<std::int32_t>();
    // The stream may outlive the row, so the lambdas hold a checked reference: once the row is
    // gone, the filter drops the click.
    const Engine::Ref<SpotItem> self(this);
    return _btnChange->OnClickAsObservable()
        .Where([self](const Rx::Unit&) { return self && self->HasSpot(); })
        .Select([self](const Rx::Unit&) { return self ? self->_id : 0; });
}

Rx::Observable<std::int32_t> SpotItem::OnLvUpSpot() {
    if (!_btnLvUp) return CollectionRows::NoItems<std::int32_t>();
    const Engine::Ref<SpotItem> self(this);
    // The filter runs for each repeat of a long press as well as for single clicks.
    return _btnLvUp->OnClickAndLongTapRepeatAsObservable()
        .Where([self](const Rx::Unit&) { return self && self->HasSpot(); })
        .Select([self](const Rx::Unit&) { return self ? self->_id : 0; });
}

Tasks::Task<void> SpotItem::SetInfo(std::int32_t id, bool isSelect) {
    // Stored before the wait, so Id() and HasSpot() already answer for this spot while the icon
    // loads.
    _id = id;
    const Engine::Ref<SpotItem> self(this);
    MasterManager& masters = MasterManager::Instance();
    // Copied into the coroutine's frame, so the name stays valid across the wait below.
    const std::string name(masters.Text().GetItemName(id).View());
    const std::optional<MasterData::Item> item = masters.Item().GetItemById(id);
    const Sys::NullableString iconFile = item ? item->IconFile() : Sys::NullableString();
    Engine::SpritePtr icon = co_await ResourceLoaderManager::LoadImageOrNone(
        iconFile.Value(),
        "SpotItem: the icon of spot " + std::to_string(id) + " could not be loaded");
    // The row may have gone with its tab while the icon loaded.
    if (!self) co_return;
    // A failed load keeps the present sprite; the name and the choice are still painted.
    if (_imgIcon && icon) _imgIcon->SetSprite(icon);
    if (_txtName) _txtName->SetText(name);
    Select(isSelect);
}

void SpotItem::Select(bool isSelect) {
    _isSelect = isSelect;
    CheckEnableItem();
}

void SpotItem::CheckEnableItem() {
    const bool owned = HasSpot();
    GetGameObject().SetActive(owned);
    if (_btnChange) _btnChange->SetInteractable(owned && !_isSelect);
    if (_objEquip) _objEquip->SetActive(_isSelect);
    if (_imgPanel) _imgPanel->SetColor(owned ? Engine::Color::White() : LmrConst::ColorDisableBtn);
}

void SpotItem::SetLvUpBtnInfo(const LvUpButtonInfo& info) {
    if (_btnLvUp) _btnLvUp->SetLvUpButtonInfo(info);
    // Repaints too, so a spot that has become owned since the last paint appears with its button
    // info.
    CheckEnableItem();
}

void SpotItem::SetDesc(std::string desc) {
    if (_txtDescription) _txtDescription->SetText(std::move(desc));
    CollectionRows::RepaintGradeOnCountChange(_gradeImageSetter.Get(), _id, _limitOverCount);
}
