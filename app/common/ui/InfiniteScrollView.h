#pragma once
// A scrolling list over an array of records that makes only a fixed number of item objects (9 by default): as
// the list scrolls, the item that leaves one end moves to the other end and is refreshed with the record of its
// new slot. Slot k sits k x (ItemScale + _space) from the content's origin, at (d, 0) horizontally and (0, -d)
// vertically. With an unrestricted scroll view the data index wraps around (endless loop); otherwise items on
// slots outside the records are hidden.
//
// The item prototype must be an object made from its own template (Engine::Instantiate): the items are built
// from it again, with authored values only. Each item's object carries a view: an Orvane::ViewBase<TItem> is
// refreshed with its record, any other view with Refresh(std::any) (the record's std::shared_ptr<TItem>, or for
// the untyped list the std::any record itself). An item without a view is hidden.

#include <any>
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "framework/ViewBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UiControls.h"

namespace Orvane {

// Raised with (data index, item object) whenever an item object moves to a new slot.
using OnItemPositionChange = Engine::UI::Listeners<int, Engine::GameObject&>;

template <class TItemRefreshData>
class InfiniteScrollViewOf : public ViewBase<std::vector<std::shared_ptr<TItemRefreshData>>> {
public:
    using Record = std::shared_ptr<TItemRefreshData>;
    using Records = std::vector<Record>;
    using Base = ViewBase<Records>;
    using Base::Refresh;

    void Refresh(std::shared_ptr<Records> data) override {
        if (!_isInstantiated) InstantiateItems();
        _itemDataArrayCache = data;
        Engine::RectTransform* content = Content();
        if (data && content && _itemPrototype) {
            int i = 0;
            for (auto& item : _itemList) UpdateItem(_currentItemNo + i++, item->GetGameObject());
            const int n = static_cast<int>(data->size());
            const float length = n >= 2 ? ItemScale() * n + _space * (n - 1) : ItemScale() * n;
            content->SetSizeWithCurrentAnchors(
                IsHorizontal() ? Engine::RectTransform::Axis::Horizontal : Engine::RectTransform::Axis::Vertical,
                length);
        }
        this->_isRefreshed = true;
    }

    // A copy of the item objects in slot order.
    std::vector<Engine::Ref<Engine::RectTransform>> Items() const { return {_itemList.begin(), _itemList.end()}; }
    int CurrentItemNo() const { return _currentItemNo; }
    OnItemPositionChange& OnUpdateItem() { return _onUpdateItem; }

    // Told of each item object right after it is made; set before the first refresh.
    std::function<void(Engine::GameObject&)> OnInstantiateItem;

    // Authored by the template builder.
    Engine::Ref<Engine::RectTransform> _itemPrototype;
    Engine::Ref<Engine::UI::ScrollRect> _scrollRect;
    int _instantateItemCount = 9;
    float _space = 0;
    float _itemScale = -1;  // negative: taken from the prototype

protected:
    void Update() override {
        Base::Update();
        if (_isInstantiated) UpdateListPosition();
    }
    void OnDestroy() override {
        Base::OnDestroy();
        _onUpdateItem.RemoveAllListeners();
        _itemList.clear();
        OnInstantiateItem = {};
    }

private:
    float ItemScale() {
        if (_itemScale < 0 && _itemPrototype) _itemScale = IsHorizontal() ? _itemPrototype->Width() : _itemPrototype->Height();
        return _itemScale;
    }
    bool IsHorizontal() const { return !_scrollRect || _scrollRect->Horizontal(); }
    Engine::RectTransform* Content() const { return _scrollRect ? _scrollRect->Content().Get() : nullptr; }
    float AnchoredPosition() const {
        Engine::RectTransform* content = Content();
        if (!content) return 0;
        return IsHorizontal() ? content->AnchoredPosition().x : -content->AnchoredPosition().y;
    }
    bool IsLoopContent() const {
        return _scrollRect && _scrollRect->GetMovementType() == Engine::UI::ScrollRect::MovementType::Unrestricted;
    }
    void PlaceAt(Engine::RectTransform& item, int slot) {
        const float d = static_cast<float>(slot) * (ItemScale() + _space);
        item.SetAnchoredPosition(IsHorizontal() ? Engine::Vector2{d, 0} : Engine::Vector2{0, -d});
    }

    void InstantiateItems() {
        if (!_itemPrototype) return;
        _itemPrototype->GetGameObject().SetActive(false);
        _onUpdateItem.AddListener([this](int index, Engine::GameObject& item) { UpdateItem(index, item); });
        Engine::GameObject* parent = Content() ? &Content()->GetGameObject() : _itemPrototype->GetGameObject().Parent();
        for (int i = 0; i < _instantateItemCount; ++i) {
            Engine::Ref<Engine::RectTransform> item = Engine::Instantiate(_itemPrototype, parent);
            if (!item) continue;
            item->GetGameObject().SetName(std::to_string(i));
            PlaceAt(*item, i);
            _itemList.push_back(item);
            item->GetGameObject().SetActive(true);
            if (OnInstantiateItem) OnInstantiateItem(item->GetGameObject());
        }
        _isInstantiated = true;
    }

    void UpdateItem(int index, Engine::GameObject& item) {
        const int n = _itemDataArrayCache ? static_cast<int>(_itemDataArrayCache->size()) : 0;
        if (IsLoopContent()) index = n == 0 ? 0 : ((index % n) + n) % n;
        auto view = item.GetComponent<ViewBase<>>();
        if (view && _itemDataArrayCache && index >= 0 && index < n) {
            item.SetActive(true);
            const Record& record = (*_itemDataArrayCache)[static_cast<size_t>(index)];
            if (auto* typed = dynamic_cast<ViewBase<TItemRefreshData>*>(view.Get())) {
                typed->Refresh(record);
            } else if constexpr (std::is_same_v<TItemRefreshData, std::any>) {
                view->Refresh(record ? *record : std::any());
            } else {
                view->Refresh(std::any(record));
            }
        } else {
            item.SetActive(false);
        }
    }

    void UpdateListPosition() {
        const float s = ItemScale() + _space;
        if (s <= 0 || _itemList.empty()) return;  // a zero step would never leave the loop
        while (AnchoredPosition() - _diffPreFramePosition < -s) {
            _diffPreFramePosition -= s;
            auto item = _itemList.front();
            _itemList.pop_front();
            _itemList.push_back(item);
            const int slot = _currentItemNo + _instantateItemCount;
            if (item) {
                PlaceAt(*item, slot);
                _onUpdateItem.Invoke(slot, item->GetGameObject());
            }
            _currentItemNo += 1;
        }
        while (AnchoredPosition() - _diffPreFramePosition > 0) {
            _diffPreFramePosition += s;
            auto item = _itemList.back();
            _itemList.pop_back();
            _itemList.push_front(item);
            _currentItemNo -= 1;
            if (item) {
                PlaceAt(*item, _currentItemNo);
                _onUpdateItem.Invoke(_currentItemNo, item->GetGameObject());
            }
        }
    }

    OnItemPositionChange _onUpdateItem;
    std::list<Engine::Ref<Engine::RectTransform>> _itemList;
    std::shared_ptr<Records> _itemDataArrayCache;
    float _diffPreFramePosition = 0;
    int _currentItemNo = 0;
    bool _isInstantiated = false;
};

// The list over plain records, which the app's list dialogs use.
using InfiniteScrollView = InfiniteScrollViewOf<std::any>;

}  // namespace Orvane
