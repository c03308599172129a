#pragma once
// The home screen's bottom bar: one button per tab (a button's position in the list is its tab id), the
// selection look, and the zoom. With no tab open the heroine stands larger and lower and the four home widgets
// (the counter, the music, the hero and the skill widgets) stand ZoomShift lower than their layout positions.
// The bar's world position is read once, at initialisation.

#include <cstdint>
#include <vector>

#include "app/home/bar/BottomBarButton.h"
#include "framework/ViewBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/RectTransform.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

class BottomBarView final : public Orvane::ViewBase<> {
public:
    // How far the four widgets move down while no tab is open (canvas units).
    static constexpr float ZoomShift = 351.5f;

    // Binds the buttons (a click on the selected button chooses no tab), selects none, reads the layout positions.
    void Initialize();
    void SelectBtn(std::int32_t btnId);
    void SetZoom(bool isZoom);
    // The tab ids chosen on the bar.
    Rx::Observable<std::int32_t> OnClickBtn() const { return _btnClick; }
    Engine::Vector2 PosBottomBar() const { return _basePosBottomBar; }

    // Set in the scene.
    std::vector<Engine::Ref<BottomBarButton>> _btns;
    Engine::Ref<Engine::GameObject> _objSpriteRoot;
    Engine::Ref<Engine::RectTransform> _rctCounter, _rctMusic, _rctDorsen, _rctSkill;
    Engine::Ref<Engine::RectTransform> _rctBottomBar;

private:
    Rx::Subject<std::int32_t> _btnClick;
    Engine::Vector2 _basePosCounter{}, _basePosMusic{}, _basePosDorsen{}, _basePosSkill{};
    Engine::Vector2 _basePosBottomBar{};
};
