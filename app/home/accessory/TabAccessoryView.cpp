/*
 * Shows the accessory rows by category, lays out the spot's two slots and runs the dragging of an
 * accessory onto a drop area. Row events arrive through subscriptions made in AddAccessoryItem;
 * removals, level-ups and drops leave again as the view's own streams. Pictures load
 * asynchronously, so two counters guard against late results: _dragEnds for the drag sprite and
 * _slotRequests for each slot. Initialize must come first, as it fills the maps of buttons, drop
 * areas and slots that the other methods look things up in.
 */
#include "app/home/accessory/TabAccessoryView.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "app/common/ext/TaskExtension.h"
#include "app/common/loaders/ResourceLoaderManager.h"
#include "app/common/state/LmrConst.h"
#include "app/home/accessory/AccessoryConst.h"
#include "app/home/tabs/CollectionRows.h"
#include "app/master/MasterManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Exception.h"
#include "platform/engine/RectTransform.h"
#include "platform/tasks/Awaitables.h"

namespace {

// Runs parallel to the text keys and buttons in Initialize, so the three lists must keep the same
// order.
constexpr std::int32_t Categories[] = {AccessoryConst::AccH, AccessoryConst::AccF, AccessoryConst::AccW};

}  // namespace

void TabAccessoryView::Initialize() {
    TabView::Initialize();
    MasterText& texts = MasterManager::Instance().Text();
    const char* keys[] = {"ACC_TAB1", "ACC_TAB2", "ACC_TAB3"};
    const Engine::Ref<CommonButton> buttons[] = {_btnAccH, _btnAccF, _btnAccW};
    for (int i = 0; i < 3; ++i) {
        // An absent button gets no map entry, and its category then has no tab to touch; the other
        // two are unaffected.
        if (!buttons[i]) continue;
        if (auto label = buttons[i]->BaseTxt()) label->SetText(std::string(texts.GetTextByKey(keys[i]).View()));
        _btnAccTubs[Categories[i]] = buttons[i];
    }
    // The map keys are the slot numbers sent out with a drop. The hand has a drop area but no
    // entry among the slot meshes, as its accessory is not drawn by this view.
    _accDropAreas[AccessoryConst::AccSlotH] = _accDropAreaH;
    _accDropAreas[AccessoryConst::AccSlot1] = _accDropArea1;
    _accDropAreas[AccessoryConst::AccSlot2] = _accDropArea2;
    _mesAccSlots[AccessoryConst::AccSlot1] = _mesAccSlot1;
    _mesAccSlots[AccessoryConst::AccSlot2] = _mesAccSlot2;
    // The scene's main camera, when the scene set none (cameras are known once their scene has started).
    if (!_camera)
        if (Engine::Camera* camera = Engine::Camera::Main()) _camera = Engine::Ref<Engine::Camera>(camera);
}

// Folds the buttons into one stream of category ids, starting from an empty stream so that the
// result is valid even with no buttons.
Rx::Observable<std::int32_t> TabAccessoryView::OnTabTouch() const {
    Rx::Observable<std::int32_t> touches = CollectionRows::NoItems<std::int32_t>();
    for (const auto& [category, button] : _btnAccTubs) {
        if (!button) continue;
        const std::int32_t id = category;
        touches = touches.Merge(button->OnClickAsObservable().Select([id](const Rx::Unit&) { return id; }));
    }
    return touches;
}

// Pictures are cleared here and come back through PutSlot. With no valid spot the method stops
// after resetting scales and pictures, leaving the layout untouched.
void TabAccessoryView::ChangeAccessory(std::int32_t spotId) {
    const std::optional<MasterData::Spot> spot =
        spotId > 0 ? MasterManager::Instance().Spot().GetItemById(spotId) : std::nullopt;
    if (_mesAccSlot1) _mesAccSlot1->SetSlotScale(spot ? spot->Slot1Scale() : 1);
    if (_mesAccSlot2) _mesAccSlot2->SetSlotScale(spot ? spot->Slot2Scale() : 1);
    for (MeshSprite* mesh : {_mesAccSlot1.Get(), _mesAccSlot2.Get()})
        if (mesh) mesh->SetSprite(nullptr, 1);
    // A slot picture still loading for the spot before is not drawn.
    for (auto& [slot, request] : _slotRequests) ++request;
    if (!spot) return;
    if (_mesAccSlot1) {
        _mesAccSlot1->GetTransform().SetLocalPosition({spot->Slot1X(), spot->Slot1Y(), SlotDepth});
        _mesAccSlot1->SetVertices({spot->Slot1TopLX(), spot->Slot1TopLY()}, {spot->Slot1TopRX(), spot->Slot1TopRY()},
                                  {spot->Slot1BtmLX(), spot->Slot1BtmLY()}, {spot->Slot1BtmRX(), spot->Slot1BtmRY()});
    }
    if (_mesAccSlot2) {
        _mesAccSlot2->GetTransform().SetLocalPosition({spot->Slot2X(), spot->Slot2Y(), SlotDepth});
        _mesAccSlot2->SetVertices({spot->Slot2TopLX(), spot->Slot2TopLY()}, {spot->Slot2TopRX(), spot->Slot2TopRY()},
                                  {spot->Slot2BtmLX(), spot->Slot2BtmLY()}, {spot->Slot2BtmRX(), spot->Slot2BtmRY()});
    }
    // ShowDragComponents compares these types with the chosen category, so they decide which areas
    // open during a drag.
    if (_accDropArea1) _accDropArea1->SetPlacementType(spot->Slot1Type());
    if (_accDropArea2) _accDropArea2->SetPlacementType(spot->Slot2Type());
    if (_mesAccSlot1 && _accDropArea1) _mesAccSlot1->SetPlacementType(_accDropArea1->PlacementType());
    if (_mesAccSlot2 && _accDropArea2) _mesAccSlot2->SetPlacementType(_accDropArea2->PlacementType());
}

void TabAccessoryView::SelectAccTab(std::int32_t accTabId) {
    _selectTab = accTabId;
    for (const auto& [category, button] : _btnAccTubs) {
        if (!button) continue;
        const bool selected = category == accTabId;
        // Categories are multiples of 1000: 1000 gives index 0 and 3000 gives 2. The size check
        // below leaves the picture alone when the sprite list is too short.
        const std::size_t index = static_cast<std::size_t>(category / 1000 - 1);
        const auto& sprites = selected ? _sprTabEnable : _sprTabDisable;
        if (auto image = button->BaseImg(); image && index < sprites.size()) image->SetSprite(sprites[index]);
        if (auto label = button->BaseTxt()) label->SetColor(selected ? LmrConst::ColorFontEnable : LmrConst::ColorFontNormal);
        // The chosen tab's button is made unclickable, so touching it again does nothing.
        button->SetInteractable(!selected);
    }
    // Rows of accessories not owned stay hidden even in their own category. The content is fitted
    // afterwards, once it is settled which rows show.
    for (const auto& item : _accessoryItems)
        if (item) item->GetGameObject().SetActive(item->PlacementType() == accTabId && item->HasAccessory());
    FitContent();
}

void TabAccessoryView::FitContent() { CollectionRows::FitContent(_itemParent, _scrollRect, _accessoryItems, RowSpacing); }

void TabAccessoryView::AddAccessoryItem(const MasterData::Accessory& row) {
    if (!_prefAccessoryItem || !_itemParent) {
        Sys::Debug::LogError("TabAccessoryView: no row template or list to add an accessory to");
        return;
    }
    Engine::Ref<Engine::GameObject> object = Engine::Instantiate(_prefAccessoryItem, &_itemParent->GetGameObject());
    object->GetTransform().SetLocalPosition({0, 0, 0});
    const Engine::Ref<AccessoryItem> item = object->GetComponent<AccessoryItem>();
    if (!item) return;
    // Not awaited, so a slow icon does not delay the rows after it.
    TaskExtension::Forget(item->SetInfo(row.Id(), row.PlacementType()));
    _accessoryItems.push_back(item);
    const Engine::Ref<TabAccessoryView> self(this);
    item->OnRemoveAccessory()
        .Subscribe([self](const std::int32_t& id) {
            if (self) self->_subRemoveAccessory.OnNext(id);
        })
        .AddTo(this);
    item->OnDragAccessory()
        .Subscribe([self](const AccessoryItem::DragEvent& drag) {
            if (self) self->OnDrag(drag);
        })
        .AddTo(this);
    item->OnEndDragAccessory()
        .Subscribe([self](const AccessoryItem::DragEvent& drag) {
            if (self) self->OnEndDrag(drag);
        })
        .AddTo(this);
    item->OnLvUpAccessory()
        .Subscribe([self](const std::int32_t& id) {
            if (self) self->_subLvUpAccessory.OnNext(id);
        })
        .AddTo(this);
}

// Missing pointer data counts as screen position (0, 0). Without a camera the screen coordinates
// are returned unconverted.
Engine::Vector3 TabAccessoryView::WorldPoint(const PointerEventPtr& data) const {
    const Engine::Vector2 screen = data ? data->position : Engine::Vector2{};
    return _camera ? _camera->ScreenToWorldPoint({screen.x, screen.y, 0}) : Engine::Vector3{screen.x, screen.y, 0};
}

void TabAccessoryView::OnDrag(const AccessoryItem::DragEvent& drag) {
    // Called on each move, not just the first: DragInit returns at once when the picture is
    // already shown.
    TaskExtension::Forget(DragInit(drag.second));
    if (!_renDragSprite) return;
    Engine::Transform& t = _renDragSprite->GetTransform();
    t.SetPosition(WorldPoint(drag.first));
    // Only x and y of the pointer's world point are wanted. The local z is then replaced, so the
    // sprite stays at DragDepth wherever the camera's conversion puts the point.
    Engine::Vector3 local = t.LocalPosition();
    local.z = DragDepth;
    t.SetLocalPosition(local);
}

void TabAccessoryView::OnEndDrag(const AccessoryItem::DragEvent& drag) {
    const Engine::Vector3 p = WorldPoint(drag.first);
    for (const auto& [slot, area] : _accDropAreas) {
        if (!area || !area->InArea({p.x, p.y})) continue;
        // The loop stops at the first area hit, so one drag makes at most one placement even where
        // areas overlap. A drag that ends outside all areas sends nothing.
        _subPutAccessory.OnNext({drag.second, slot});
        break;
    }
    ShowDragComponents(false);
    IsDragAcc = false;
    // Marks picture loads still under way as outdated. A load begun at count 3 finds 4 after this
    // and stops, so a quick drag cannot bring the sprite up once it is over.
    ++_dragEnds;
}

// Moves made during the load may each start one of their own. The first to finish shows the sprite
// and sets IsDragAcc, and the rest then stop at the check after the wait.
Tasks::Task<void> TabAccessoryView::DragInit(std::int32_t id) {
    if (IsDragAcc) co_return;
    const Engine::Ref<TabAccessoryView> self(this);
    const std::uint64_t drag = _dragEnds;
    Engine::SpritePtr picture;
    // A missing loader leaves the picture empty, but the drag still goes on and the drop areas
    // still open.
    if (auto loaders = ResourceLoaderManager::Instance()) {
        picture = co_await TaskExtension::ResultOrDefault(
            loaders->ResourceImageLoader.LoadResource(id, true),
            "TabAccessoryView: the drag picture of accessory " + std::to_string(id) + " could not be loaded");
    }
    // The view may have gone, another load may have shown its picture first, or the drag may have ended.
    if (!self || IsDragAcc || drag != _dragEnds) co_return;
    if (_renDragSprite) {
        _renDragSprite->SetSprite(picture);
        _renDragSprite->GetTransform().SetLocalScale({1, 1, 1});
    }
    ShowDragComponents(true);
    IsDragAcc = true;
}

// An area opens only when its type equals the chosen category: on the floor tab (2000), with slots
// of type 2000 and 3000, just the first slot's area shows. Hiding ignores the category.
void TabAccessoryView::ShowDragComponents(bool isShow) {
    if (_renDragSprite) _renDragSprite->GetGameObject().SetActive(isShow);
    if (_accDropArea1) _accDropArea1->GetGameObject().SetActive(isShow && _selectTab == _accDropArea1->PlacementType());
    if (_accDropArea2) _accDropArea2->GetGameObject().SetActive(isShow && _selectTab == _accDropArea2->PlacementType());
    if (_accDropAreaH) _accDropAreaH->GetGameObject().SetActive(isShow && _selectTab == AccessoryConst::AccH);
}

// The file name is taken by value because the coroutine needs it after the caller's string may be
// gone. A slot number with no mesh, such as the hand's, is ignored.
Tasks::Task<void> TabAccessoryView::PutSlot(std::int32_t accSlot, std::string dragFileName, float itemScale) {
    const auto found = _mesAccSlots.find(accSlot);
    if (found == _mesAccSlots.end() || !found->second) co_return;
    const Engine::Ref<MeshSprite> mesh = found->second;
    const Engine::Ref<TabAccessoryView> self(this);
    // Counted per slot, so a load for one slot does not cancel the other's. If requests 5 and 6
    // overlap and 5 finishes last, it no longer matches and is dropped.
    const std::uint64_t request = ++_slotRequests[accSlot];
    Engine::SpritePtr picture = co_await ResourceLoaderManager::LoadImageOrNone(
        dragFileName, "TabAccessoryView: the slot picture " + dragFileName + " could not be loaded");
    // Only the slot's latest picture is drawn.
    if (self && mesh && request == _slotRequests[accSlot]) mesh->SetSprite(picture, itemScale);
}

// An id without a row is passed over silently and not remembered, so the row has to be added
// before its state arrives.
void TabAccessoryView::SetAccessoryState(std::int32_t accessoryId, std::int32_t accState) {
    for (const auto& item : _accessoryItems) {
        if (!item || item->Id() != accessoryId) continue;
        item->SetState(accState);
        break;
    }
}

// The button's BtnId is the accessory id here, which is how the row is found.
void TabAccessoryView::ChangeLvUpBtn(const LvUpButtonInfo& info) {
    for (const auto& item : _accessoryItems) {
        if (!item || item->Id() != info.BtnId) continue;
        item->SetLvUpBtnInfo(info);
        break;
    }
}

void TabAccessoryView::ChangeDesc(std::int32_t id, std::string desc) {
    for (const auto& item : _accessoryItems) {
        if (!item || item->Id() != id) continue;
        item->SetDesc(std::move(desc));
        // Stopping here is required, not just quicker: the text has been moved into the row, and a
        // second match would receive a moved-from string.
        break;
    }
}
