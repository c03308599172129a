/*
 * Builds one row of the spot list and keeps it in step with the player's ownership and choice of
 * that spot. Build makes the object tree once and leaves it hidden; SetInfo then gives the row its
 * id, name and icon and ends in Select. Select and SetLvUpBtnInfo both finish in CheckEnableItem,
 * the one place that decides whether the row shows and whether its change button works. The two
 * click streams read the id and the ownership when the press happens, so they stay right when the
 * row is given another spot.
 */
#include "app/home/SpotItem.h"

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

namespace {

const Engine::Color TextColor = Engine::Color::FromBytes(90, 60, 70);

}  // namespace

void SpotItem::Build(Engine::GameObject& root) {
    Engine::RectTransform* rect = Engine::RectTransform::Of(&root.GetTransform());
    // A root that already has a RectTransform keeps it; one is added only when missing, since the
    // placement below needs it.
    if (!rect) rect = root.AddComponent<Engine::RectTransform>().Get();
    UI::Place::Center(Width, Height).ApplyTo(*rect);
    auto row = root.AddComponent<SpotItem>();
    row->_imgPanel = root.AddComponent<UI::Image>();
    row->_imgIcon = UI::MakeImage(root, "Icon", UI::Place::Anchored({0, 1}, 180, 180, 20, -20),
                                  Engine::Color::FromBytes(255, 230, 238));
    row->_imgIcon->SetRaycastTarget(false);
    auto equip = UI::MakeImage(root, "Equip", UI::Place::Anchored({0, 1}, 120, 40, 20, -10),
                               Engine::Color::FromBytes(233, 84, 128));
    equip->SetRaycastTarget(false);
    UI::MakeText(equip, "Label", UI::Place::Fill(), "使用中", 24, Engine::Color::White())->SetRaycastTarget(false);
    row->_objEquip = equip->GameObjectRef();
    row->_txtName = UI::MakeText(root, "Name", UI::Place::Anchored({0, 1}, 400, 50, 220, -20), "", 34, TextColor,
                                 UI::TextAnchor::MiddleLeft);
    row->_txtDescription = UI::MakeText(root, "Description", UI::Place::Anchored({0, 1}, 400, 120, 220, -80), "", 24,
                                        TextColor, UI::TextAnchor::UpperLeft);
    // One grade image more than the highest rank, held between 1 and MaxGrades: a RankMax of 4
    // asks for 5 images, a RankMax of -3 still gives 1.
    row->_gradeImageSetter = CollectionRows::BuildGradeImageSetter(
        root, UI::Place::Anchored({0, 1}, 160, 80, 630, -20), std::clamp(LmrUtils::RankMax() + 1, 1, MaxGrades));

    auto change = UI::MakeImage(root, "BtnChange", UI::Place::Anchored({1, 1}, 200, 70, -20, -20),
                                Engine::Color::FromBytes(255, 180, 200));
    // The label lies over the whole button, so it must not take raycasts, or it would catch the
    // presses meant for the button's image.
    UI::MakeText(change, "Text", UI::Place::Fill(), "変更", 30, TextColor)->SetRaycastTarget(false);
    row->_btnChange = change->GetGameObject().AddComponent<CommonButton>();

    auto lvUp = UI::MakeImage(root, "BtnLvUp", UI::Place::Anchored({1, 0}, 260, 110, -20, 15),
                              Engine::Color::FromBytes(255, 214, 120));
    auto button = lvUp->GetGameObject().AddComponent<LvUpButton>();
    button->_txtLv = UI::MakeText(lvUp, "Lv", UI::Place::Top(34, 2), "", 24, TextColor);
    button->_txtBtnLabel = UI::MakeText(lvUp, "Label", UI::Place::Center(240, 30, 0, 2), "", 20, TextColor);
    auto cost = UI::MakeRect(lvUp, "Cost", UI::Place::Bottom(34, 2));
    button->_objCost = cost->GameObjectRef();
    button->_txtCostNum = UI::MakeText(cost, "CostNum", UI::Place::Fill(), "", 24, TextColor);
    for (auto* text : {button->_txtLv.Get(), button->_txtBtnLabel.Get(), button->_txtCostNum.Get()}) text->SetRaycastTarget(false);
    row->_btnLvUp = button;
    // The row stays hidden until CheckEnableItem finds its spot owned, so a row without an id
    // never shows its blank texts.
    root.SetActive(false);
}

bool SpotItem::HasSpot() const { return RuntimeData::Instance().HasSpot(_id); }

Rx::Observable<std::int32_t> SpotItem::OnChangeSpot() {
    // Without a button the stream can still be subscribed to, but it never gives an item.
    if (!_btnChange) return Rx::Observable<std::int32_t>::Create([](const Rx::Observer<std::int32_t>&) { return Rx::Subscription(); });
    const Engine::Ref<SpotItem> self(this);
    return _btnChange->OnClickAsObservable()
        .Where([self](const Rx::Unit&) { return self && self->HasSpot(); })
        .Select([self](const Rx::Unit&) { return self ? self->_id : 0; });
}

Rx::Observable<std::int32_t> SpotItem::OnLvUpSpot() {
    if (!_btnLvUp) return Rx::Observable<std::int32_t>::Create([](const Rx::Observer<std::int32_t>&) { return Rx::Subscription(); });
    const Engine::Ref<SpotItem> self(this);
    // A held press repeats, and every repeat passes the same ownership test as a single click.
    return _btnLvUp->OnClickAndLongTapRepeatAsObservable()
        .Where([self](const Rx::Unit&) { return self && self->HasSpot(); })
        .Select([self](const Rx::Unit&) { return self ? self->_id : 0; });
}

Tasks::Task<void> SpotItem::SetInfo(std::int32_t id, bool isSelect) {
    // Set before the load is awaited, so clicks and ownership checks use the new spot at once,
    // while the name and picture change only after the wait.
    _id = id;
    const Engine::Ref<SpotItem> self(this);
    MasterManager& masters = MasterManager::Instance();
    // Copied into a string of its own because it is used after the wait.
    const std::string name(masters.Text().GetItemName(id).View());
    const std::optional<MasterData::Item> item = masters.Item().GetItemById(id);
    // An id the master does not know gives a null file name, which skips the load and leaves the
    // row without a new picture.
    const Sys::NullableString iconFile = item ? item->IconFile() : Sys::NullableString();
    Engine::SpritePtr icon;
    if (auto loaders = ResourceLoaderManager::Instance(); loaders && !iconFile.IsNullOrEmpty()) {
        try {
            icon = co_await loaders->ResourceImageLoader.LoadResourceByAddress(iconFile.Value(), true);
        } catch (const Sys::OperationCanceledException&) {
            // A cancel leaves the task here, before the name and selection are set, and is not
            // logged as a failed load as other errors are.
            throw;
        } catch (const std::exception& e) {
            Sys::Debug::LogWarning("SpotItem: the icon of spot " + std::to_string(id) + " could not be loaded: " + e.what());
        }
    }
    // The row may have gone with its tab while the icon loaded.
    if (!self) co_return;
    // When no picture was loaded the earlier sprite stays; the name and the selection are still
    // updated.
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
    // An owned spot in use shows the badge and has its change button off; an owned spot not in use
    // has the button on and no badge. A spot not owned hides the whole row.
    if (_btnChange) _btnChange->SetInteractable(owned && !_isSelect);
    if (_objEquip) _objEquip->SetActive(_isSelect);
    if (_imgPanel) _imgPanel->SetColor(owned ? Engine::Color::White() : LmrConst::ColorDisableBtn);
}

void SpotItem::SetLvUpBtnInfo(const LvUpButtonInfo& info) {
    if (_btnLvUp) _btnLvUp->SetLvUpButtonInfo(info);
    // Checked again here, so a spot gained since the last check appears along with its level-up
    // details.
    CheckEnableItem();
}

void SpotItem::SetDesc(std::string desc) {
    if (_txtDescription) _txtDescription->SetText(std::move(desc));
    // The grade images are repainted for the current id, so SetInfo has to come before this call.
    CollectionRows::RepaintGradeOnCountChange(_gradeImageSetter.Get(), _id, _limitOverCount);
}
