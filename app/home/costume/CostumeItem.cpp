/*
 * Paints one costume row and turns its clicks into costume ids and looks. SetInfo stores the id,
 * waits for the icon and calls Select, which writes the name and ends in CheckEnableItem, where
 * visibility and the change and look buttons' states are decided. Ownership and the chosen look
 * are not kept in the row: they are read from the runtime data each time, so a repaint picks up
 * changes made elsewhere. The click streams read the row's fields at the moment of the click and
 * may be taken before SetInfo.
 */
#include "app/home/costume/CostumeItem.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "app/common/loaders/ResourceLoaderManager.h"
#include "app/common/state/LmrConst.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/state/RuntimeData.h"
#include "app/master/MasterManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Exception.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UiBuild.h"

namespace UI = Engine::UI;

void CostumeItem::Build(Engine::GameObject& root) {
    auto row = root.AddComponent<CostumeItem>();
    // The number of grades is the highest rank plus one, held between 1 and MaxGrades: a maximum
    // of 4 gives 5 grades, 12 gives 10, and a negative one gives 1.
    const auto frame =
        CollectionRows::BuildRowFrame(root, Width, Height, std::clamp(LmrUtils::RankMax() + 1, 1, MaxGrades));
    row->_imgPanel = frame.Panel;
    row->_txtCostumeName = frame.Name;
    row->_txtDescription = frame.Description;
    row->_gradeImageSetter = frame.Grade;
    row->_btnLvUp = frame.LvUp;
    const auto parts = CollectionRows::BuildChoiceParts(root);
    row->_imgIcon = parts.Icon;
    row->_objEquip = parts.Equip;
    row->_btnChange = parts.Change;
    row->_btnVariation = CollectionRows::BuildRowButton(root, "BtnVariation", UI::Place::Anchored({0, 0}, 180, 60, 20, 15),
                                                        "着替え", Engine::Color::FromBytes(200, 220, 255));
    root.SetActive(false);
}

bool CostumeItem::HasCostume() const { return RuntimeData::Instance().HasCostume(_id); }

std::int32_t CostumeItem::ChosenLook() const {
    return RuntimeData::Instance().LocalSaveData.LocalPlayData().GetCostumeVariation(_id);
}

// Both buttons feed one stream of the same pair, so the subscriber need not know which was
// clicked. Where tests the row before Select uses it, so clicks that outlive the row are dropped.
// A missing button adds no items.
Rx::Observable<std::pair<std::int32_t, std::int32_t>> CostumeItem::OnChangeCostume() {
    using Change = std::pair<std::int32_t, std::int32_t>;
    const Engine::Ref<CostumeItem> self(this);
    Rx::Observable<Change> change = CollectionRows::NoItems<Change>();
    if (_btnChange)
        change = _btnChange->OnClickAsObservable()
                     .Where([self](const Rx::Unit&) { return self && self->HasCostume(); })
                     .Select([self](const Rx::Unit&) { return Change{self->_id, self->ChosenLook()}; });
    if (!_btnVariation) return change;
    // Requiring a number of looks above 0 also keeps the remainder below from dividing by zero
    // before SetInfo has run.
    Rx::Observable<Change> variation =
        _btnVariation->OnClickAsObservable()
            .Where([self](const Rx::Unit&) { return self && self->_variationNum > 0; })
            .Select([self](const Rx::Unit&) {
                // Taken in 64 bits: the play record is read from the device.
                std::int64_t next = (std::int64_t{self->ChosenLook()} + 1) % self->_variationNum;
                // A negative stored look can leave a negative remainder: with 3 looks, -5 gives -4
                // % 3 = -1, which becomes 0. In the normal case look 1 of 2 gives 2 % 2 = 0, back
                // to the first.
                if (next < 0) next = 0;
                const auto look = static_cast<std::int32_t>(next);
                // Stored before the pair is sent on, so a subscriber that calls Select in response
                // already finds the new look and writes its name.
                RuntimeData::Instance().LocalSaveData.LocalPlayData().SetCostumeVariation(self->_id, look);
                return Change{self->_id, look};
            });
    return change.Merge(variation);
}

Rx::Observable<std::int32_t> CostumeItem::OnLvUpCostume() {
    if (!_btnLvUp) return CollectionRows::NoItems<std::int32_t>();
    const Engine::Ref<CostumeItem> self(this);
    return _btnLvUp->OnClickAndLongTapRepeatAsObservable()
        .Where([self](const Rx::Unit&) { return static_cast<bool>(self); })
        .Select([self](const Rx::Unit&) { return self->_id; });
}

Tasks::Task<void> CostumeItem::SetInfo(std::int32_t id, bool isSelect, std::int32_t variationNum) {
    _id = id;
    _variationNum = variationNum;
    const Engine::Ref<CostumeItem> self(this);
    const std::optional<MasterData::Item> item = MasterManager::Instance().Item().GetItemById(id);
    const Sys::NullableString iconFile = item ? item->IconFile() : Sys::NullableString();
    Engine::SpritePtr icon = co_await ResourceLoaderManager::LoadImageOrNone(
        iconFile.Value(),
        "CostumeItem: the icon of costume " + std::to_string(id) + " could not be loaded");
    // The row may have gone with its tab while the icon loaded.
    if (!self) co_return;
    // Without a loaded sprite the image keeps what it had. The row is still selected and painted
    // below.
    if (_imgIcon && icon) _imgIcon->SetSprite(icon);
    Select(isSelect);
}

void CostumeItem::Select(bool isSelect) {
    _isSelect = isSelect;
    // The name lookup takes only a yes or no, so every look other than 0 shows the second look's
    // name.
    if (_txtCostumeName)
        _txtCostumeName->SetText(std::string(MasterManager::Instance().Text().GetCostumeName(_id, ChosenLook() != 0).View()));
    CheckEnableItem();
}

void CostumeItem::CheckEnableItem() {
    const bool owned = HasCostume();
    GetGameObject().SetActive(owned);
    if (_btnChange) _btnChange->SetInteractable(owned && !_isSelect);
    if (_objEquip) _objEquip->SetActive(_isSelect);
    if (_btnVariation) {
        // Both counts must exceed 1: a costume with 2 looks of which 1 is unlocked shows no look
        // button.
        _btnVariation->GetGameObject().SetActive(_variationNum > 1 && LmrUtils::CostumeVariation(_id) > 1);
        _btnVariation->SetInteractable(_isSelect);
    }
    if (_imgPanel) _imgPanel->SetColor(owned ? Engine::Color::White() : LmrConst::ColorDisableBtn);
}

void CostumeItem::SetLvUpBtnInfo(const LvUpButtonInfo& info) {
    if (_btnLvUp) _btnLvUp->SetLvUpButtonInfo(info);
    // Ownership is read again with each level-up state, so a row hidden until now appears once its
    // costume is owned.
    CheckEnableItem();
}

void CostumeItem::SetDesc(std::string desc) {
    if (_txtDescription) _txtDescription->SetText(std::move(desc));
    CollectionRows::RepaintGradeOnCountChange(_gradeImageSetter.Get(), _id, _limitOverCount);
}
