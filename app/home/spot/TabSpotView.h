#pragma once
// The spots tab's view: the list of spot rows (one per master spot, owned spots first), the home screen's
// background (the chosen spot's picture) and its colour grading (the post-processing volume's colour look-up
// effect, set to the spot's look-up texture).
//
// The choice is shown at once, before the server has answered: the rows are re-marked and the background and
// grading redrawn in the same frame. A look-up number outside the look-up textures is logged and leaves the
// grading as it was; a background that cannot be loaded leaves the spot's placeholder (a picture without pixels
// named after the spot's background file, drawn as a labelled box). A home record without a spot (id 0) draws
// no background.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MasterData/Tables.h"
#include "app/home/clicker/LvUpButtonInfo.h"
#include "app/home/spot/SpotItem.h"
#include "app/home/tabs/TabView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PostProcess.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/UiControls.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/Task.h"

class TabSpotView final : public TabView {
public:
    static constexpr float RowSpacing = 12;
    // The background's placeholder size in pixels (at 100 a world unit: the home camera's whole view).
    static constexpr int BgWidth = 660, BgHeight = 1170;

    // Takes the post-processing volume and its colour look-up effect.
    void Initialize() override;
    // Once: the volume of `_objPostProcess` ("■Volume取得失敗" without one) and its colour look-up effect
    // ("■ColorLookup取得失敗" without one).
    void GetVolume();
    // A row for the spot under the list, filled without waiting; its change and level-up streams feed the view's.
    void AddSpotItem(const MasterData::Spot& spot);
    // Marks the chosen row, then redraws the background and grading.
    void Select(std::int32_t selectSpotId);
    Tasks::Task<void> SetSpotBg(std::int32_t spotId);
    void ChangeColorLookUp(std::int32_t colorLookUpId);
    void ChangeLvUpBtn(const LvUpButtonInfo& info);
    void ChangeDesc(std::int32_t id, std::string desc);
    // Owned spots in master order at the top, the others after them.
    void SortScrollItem();
    std::int32_t SelectSpotId() const;
    // The spot whose background was asked for last (0 before any).
    std::int32_t DrawnSpotId() const { return _drawnSpotId; }
    Rx::Observable<std::int32_t> OnChangeSpot() const { return _subChangeSpot; }
    Rx::Observable<std::int32_t> OnLvUpSpot() const { return _subLvUpSpot; }

    // Authored by the scene's builder.
    Engine::Ref<Engine::GameObject> _objPostProcess;
    std::vector<Engine::SpritePtr> _texColorLookup;
    Engine::Ref<Engine::SpriteRenderer> _renSpot;
    Engine::Ref<Engine::RectTransform> _itemParent;
    std::shared_ptr<const Engine::Prefab> _prefSpotItem;
    Engine::Ref<Engine::UI::ScrollRect> _scrollRect;

    // Found at initialisation.
    Engine::Ref<Engine::Volume> _volume;
    std::shared_ptr<Engine::ColorLookup> _colorLookup;

    std::vector<Engine::Ref<SpotItem>> _spotItems;

private:
    // The list's height: the shown rows.
    void FitContent();

    Rx::Subject<std::int32_t> _subChangeSpot;
    Rx::Subject<std::int32_t> _subLvUpSpot;
    // Counts background requests: only the latest one puts its picture up.
    std::uint64_t _bgRequest = 0;
    std::int32_t _drawnSpotId = 0;
};
