#pragma once
// The accessory tab's view: the category buttons (hand, floor, wall), the accessory rows of the chosen category,
// the two slot meshes of the spot with the pictures of the accessories placed there, the drop areas (the
// heroine's hand and the spot's two slots) and the drag sprite that follows the finger.
//
// A drag of a placeable row's icon shows the accessory's drag picture (the image resource whose id is the
// accessory id) under the finger and the drop areas of the chosen category; its release places the accessory
// in the first area, in the order hand, slot 1, slot 2, that the release point hits, then hides them. A drag
// picture that finishes loading after its drag has ended shows nothing.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MasterData/Tables.h"
#include "app/common/ui/CommonButton.h"
#include "app/common/ui/MeshSprite.h"
#include "app/home/accessory/AccDropArea.h"
#include "app/home/accessory/AccessoryItem.h"
#include "app/home/clicker/LvUpButtonInfo.h"
#include "app/home/tabs/TabView.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/UiControls.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/Task.h"

class TabAccessoryView final : public TabView {
public:
    static constexpr float RowSpacing = 12;
    // The drag sprite's local depth.
    static constexpr float DragDepth = -5;
    // The slot meshes' local depth.
    static constexpr float SlotDepth = -0.1f;

    // The category buttons' texts ("ACC_TAB1" to "ACC_TAB3") and the maps of buttons, drop areas and meshes.
    void Initialize() override;
    // Lays the two slots out from the spot's row: scales, positions, corners (both meshes emptied) and
    // placement types.
    void ChangeAccessory(std::int32_t spotId);
    // Marks the category's button and shows the owned rows of that category.
    void SelectAccTab(std::int32_t accTabId);
    // A row for the accessory under the list, filled without waiting; its streams feed the view's.
    void AddAccessoryItem(const MasterData::Accessory& row);
    void SetAccessoryState(std::int32_t accessoryId, std::int32_t accState);
    // Loads the picture (cached; an empty address gives none) into the slot's mesh; no picture hides the mesh.
    Tasks::Task<void> PutSlot(std::int32_t accSlot, std::string dragFileName, float itemScale);
    // Shows the drag sprite with the accessory's drag picture, unless one shows already or the drag it was
    // started for ended while the picture loaded.
    Tasks::Task<void> DragInit(std::int32_t id);
    // The drag sprite, and the drop areas of the chosen category.
    void ShowDragComponents(bool isShow);
    void ChangeLvUpBtn(const LvUpButtonInfo& info);
    void ChangeDesc(std::int32_t id, std::string desc);

    // The category buttons' clicks as 1000, 2000, 3000.
    Rx::Observable<std::int32_t> OnTabTouch() const;
    Rx::Observable<std::int32_t> OnLvUpAccessory() const { return _subLvUpAccessory; }
    Rx::Observable<std::int32_t> OnRemoveAccessory() const { return _subRemoveAccessory; }
    // (accessory id, slot) of each drop on an area.
    Rx::Observable<std::pair<std::int32_t, std::int32_t>> OnPutAccessory() const { return _subPutAccessory; }
    std::int32_t SelectedTab() const { return _selectTab; }

    // Set in the scene.
    Engine::Ref<Engine::RectTransform> _itemParent;
    std::shared_ptr<const Engine::Prefab> _prefAccessoryItem;
    Engine::Ref<Engine::UI::ScrollRect> _scrollRect;
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Engine::SpriteRenderer> _renDragSprite;
    Engine::Ref<AccDropArea> _accDropAreaH, _accDropArea1, _accDropArea2;
    Engine::Ref<CommonButton> _btnAccH, _btnAccF, _btnAccW;
    // Indexed hand, floor, wall.
    std::vector<Engine::SpritePtr> _sprTabEnable, _sprTabDisable;
    Engine::Ref<MeshSprite> _mesAccSlot1, _mesAccSlot2;

    std::map<std::int32_t, Engine::Ref<AccDropArea>> _accDropAreas;
    std::map<std::int32_t, Engine::Ref<CommonButton>> _btnAccTubs;
    std::map<std::int32_t, Engine::Ref<MeshSprite>> _mesAccSlots;
    std::vector<Engine::Ref<AccessoryItem>> _accessoryItems;
    // True while a dragged accessory is shown.
    bool IsDragAcc = false;

private:
    void OnDrag(const AccessoryItem::DragEvent& drag);
    void OnEndDrag(const AccessoryItem::DragEvent& drag);
    Engine::Vector3 WorldPoint(const PointerEventPtr& data) const;
    void FitContent();

    std::int32_t _selectTab = 0;
    // Counts the ends of drags: a drag picture loaded for an earlier drag is not shown.
    std::uint64_t _dragEnds = 0;
    // Counts the picture requests per slot.
    std::map<std::int32_t, std::uint64_t> _slotRequests;
    Rx::Subject<std::int32_t> _subLvUpAccessory, _subRemoveAccessory;
    Rx::Subject<std::pair<std::int32_t, std::int32_t>> _subPutAccessory;
};
