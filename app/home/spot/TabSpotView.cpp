/*
 * Keeps the spot rows and the home background in step with the chosen spot. A press on a row's
 * change button re-marks the rows and starts the redraw before the view's own stream reports the
 * choice; a level-up press is only passed on. Button and description updates arrive by item id and
 * go to the row with that id. Initialize has to run before the grading can change, since it finds
 * the effect that takes the look-up texture.
 */
#include "app/home/spot/TabSpotView.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "app/common/ext/TaskExtension.h"
#include "app/common/loaders/ResourceLoaderManager.h"
#include "app/common/state/LmrConst.h"
#include "app/common/state/RuntimeData.h"
#include "app/home/tabs/CollectionRows.h"
#include "app/master/MasterManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/engine/RectTransform.h"
#include "platform/tasks/Awaitables.h"

void TabSpotView::Initialize() {
    TabView::Initialize();
    GetVolume();
}

void TabSpotView::GetVolume() {
    // A volume already held ends the call, so the effect is looked up only by a call that starts
    // without one.
    if (_volume) return;
    if (_objPostProcess) _volume = _objPostProcess->GetComponent<Engine::Volume>();
    if (!_volume) {
        Sys::Debug::Log("■Volume取得失敗");
        return;
    }
    if (!_volume->profile || !_volume->profile->TryGet(_colorLookup)) Sys::Debug::Log("■ColorLookup取得失敗");
}

std::int32_t TabSpotView::SelectSpotId() const { return RuntimeData::Instance().SelectSpot(); }

void TabSpotView::AddSpotItem(const MasterData::Spot& spot) {
    if (!_prefSpotItem || !_itemParent) {
        Sys::Debug::LogError("TabSpotView: no row template or list to add a spot to");
        return;
    }
    Engine::Ref<Engine::GameObject> object = Engine::Instantiate(_prefSpotItem, &_itemParent->GetGameObject());
    const Engine::Ref<SpotItem> item = object->GetComponent<SpotItem>();
    if (!item) return;
    const std::int32_t id = spot.Id();
    // The mark comes from the home record at this moment; later choices reach the row through
    // Select. The fill is not awaited, so the row joins the list below whether or not it has
    // finished.
    TaskExtension::Forget(item->SetInfo(id, id == SelectSpotId()));
    _spotItems.push_back(item);
    // Both callbacks test this reference before using the view, and the subscriptions are tied to
    // the row, not to the view.
    const Engine::Ref<TabSpotView> self(this);
    item->OnChangeSpot()
        .Subscribe([self](const std::int32_t& spotId) {
            if (!self) return;
            self->Select(spotId);
            self->_subChangeSpot.OnNext(spotId);
        })
        .AddTo(item.Get());
    item->OnLvUpSpot()
        .Subscribe([self](const std::int32_t& spotId) {
            if (self) self->_subLvUpSpot.OnNext(spotId);
        })
        .AddTo(item.Get());
}

void TabSpotView::Select(std::int32_t selectSpotId) {
    // Each row is set or cleared in the same pass, so an id without a row leaves none marked.
    for (const auto& item : _spotItems)
        if (item) item->Select(item->Id() == selectSpotId);
    FitContent();
    TaskExtension::Forget(SetSpotBg(selectSpotId));
}

Tasks::Task<void> TabSpotView::SetSpotBg(std::int32_t spotId) {
    const Engine::Ref<TabSpotView> self(this);
    // Numbers the request before any early return. If spot A is request 1 and spot B request 2,
    // A's picture arriving late finds 1 against 2 and is dropped. Choosing a record without a spot
    // also counts, so a picture still loading cannot reappear over the cleared background.
    const std::uint64_t request = ++_bgRequest;
    _drawnSpotId = spotId;
    // A home record without a spot (a new player's, 0): nothing to draw.
    if (LmrConst::CategoryOf(spotId) != LmrConst::CategorySpot) {
        if (_renSpot) _renSpot->SetSprite(nullptr);
        co_return;
    }
    // Without a master record the grading stays as it is and the placeholder is named after the
    // id, but the picture is still asked for.
    const std::optional<MasterData::Spot> spot = MasterManager::Instance().Spot().GetItemById(spotId);
    if (spot) ChangeColorLookUp(spot->ColorLoolup());
    // Until its picture is there the spot shows a picture without pixels, named after its background file.
    const Sys::NullableString bgFile = spot ? spot->BgFile() : Sys::NullableString();
    const std::string name = bgFile.IsNullOrEmpty() ? Sys::Format("Spot {0}", spotId) : std::string(bgFile.View());
    if (_renSpot) _renSpot->SetSprite(std::make_shared<Engine::Sprite>(name, BgWidth, BgHeight));
    Engine::SpritePtr picture;
    if (auto loaders = ResourceLoaderManager::Instance()) {
        picture = co_await TaskExtension::ResultOrDefault(
            loaders->ResourceImageLoader.LoadResource(spotId, false),
            Sys::Format("TabSpotView: the background of spot {0} could not be loaded", spotId));
    }
    // The view may have gone during the wait, so this test must come before any member is touched.
    if (!self) co_return;
    // A later choice may have been made while this picture loaded.
    if (picture && request == _bgRequest && _renSpot) _renSpot->SetSprite(picture);
    // Lets go of this coroutine's hold on the picture first; otherwise one that lost to a later
    // choice would still count as used during the unload.
    picture.reset();
    co_await Tasks::WaitFor(Engine::Resources::UnloadUnusedAssets());
}

void TabSpotView::ChangeColorLookUp(std::int32_t colorLookUpId) {
    // With 4 textures the numbers 0 to 3 pass, while -1 and 4 are refused; an empty list refuses
    // every number.
    if (colorLookUpId < 0 || static_cast<std::size_t>(colorLookUpId) >= _texColorLookup.size()) {
        Sys::Debug::LogError(Sys::Format("TabSpotView: colour look-up {0} is not one of the {1} look-up textures; the grading stays",
                                         colorLookUpId, _texColorLookup.size()));
        return;
    }
    if (_colorLookup) _colorLookup->texture = _texColorLookup[static_cast<std::size_t>(colorLookUpId)];
}

void TabSpotView::ChangeLvUpBtn(const LvUpButtonInfo& info) {
    for (const auto& item : _spotItems) {
        if (!item || item->Id() != info.BtnId) continue;
        item->SetLvUpBtnInfo(info);
        break;
    }
    FitContent();
}

void TabSpotView::ChangeDesc(std::int32_t id, std::string desc) {
    for (const auto& item : _spotItems) {
        if (!item || item->Id() != id) continue;
        // The text is moved away here, so the loop has to end with the first matching row.
        item->SetDesc(std::move(desc));
        break;
    }
}

void TabSpotView::SortScrollItem() {
    // Only the row objects change places under their parent; _spotItems keeps the order in which
    // the rows were added.
    CollectionRows::SortUnownedLast(_spotItems, [](const SpotItem& item) { return item.HasSpot(); });
    FitContent();
}

void TabSpotView::FitContent() { CollectionRows::FitContent(_itemParent, _scrollRect, _spotItems, RowSpacing); }
