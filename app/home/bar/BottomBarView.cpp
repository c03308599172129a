/*
 * Turns button clicks into a stream of chosen tab ids and moves the heroine and the widgets
 * between their zoomed and normal places. Initialize has to run before the first SetZoom, since
 * each shift is taken from the positions stored there.
 */
#include "app/home/bar/BottomBarView.h"

#include "app/common/state/LmrConst.h"

namespace {

Engine::Vector2 Anchored(const Engine::Ref<Engine::RectTransform>& rect) {
    return rect ? rect->AnchoredPosition() : Engine::Vector2{};
}

void Place(const Engine::Ref<Engine::RectTransform>& rect, Engine::Vector2 base, bool isZoom) {
    // Working from the stored base keeps repeated calls from adding up: a base y of 100 gives
    // -251.5 each time.
    if (rect) rect->SetAnchoredPosition(isZoom ? Engine::Vector2{base.x, base.y - BottomBarView::ZoomShift} : base);
}

}  // namespace

void BottomBarView::Initialize() {
    for (const auto& button : _btns) {
        if (!button) continue;
        button->OnClickAndGetBtnId()
            .Subscribe([this](const std::int32_t& clicked) {
                std::int32_t id = clicked;
                // The id comes from the button's own field, so its range is checked before it is
                // used as an index.
                if (id >= 0 && static_cast<std::size_t>(id) < _btns.size() && _btns[static_cast<std::size_t>(id)] &&
                    _btns[static_cast<std::size_t>(id)]->isSelected())
                    id = LmrConst::TabOther;
                // The look changes before the id goes out, so listeners already find the bar
                // updated.
                SelectBtn(id);
                _btnClick.OnNext(id);
            })
            .AddTo(this);
    }
    SelectBtn(LmrConst::TabOther);
    _basePosCounter = Anchored(_rctCounter);
    _basePosMusic = Anchored(_rctMusic);
    _basePosDorsen = Anchored(_rctDorsen);
    _basePosSkill = Anchored(_rctSkill);
    if (_rctBottomBar) _basePosBottomBar = _rctBottomBar->GetTransform().Position().XY();
}

void BottomBarView::SelectBtn(std::int32_t btnId) {
    // An id that matches no position leaves every button unselected.
    for (std::size_t i = 0; i < _btns.size(); ++i)
        if (_btns[i]) _btns[i]->Select(static_cast<std::int32_t>(i) == btnId);
}

void BottomBarView::SetZoom(bool isZoom) {
    if (_objSpriteRoot) {
        Engine::Transform& heroine = _objSpriteRoot->GetTransform();
        heroine.SetLocalPosition(isZoom ? LmrConst::PosLumoraZoom : LmrConst::PosLumoraNormal);
        heroine.SetLocalScale(isZoom ? LmrConst::SclLumoraZoom : LmrConst::SclLumoraNormal);
    }
    Place(_rctCounter, _basePosCounter, isZoom);
    Place(_rctMusic, _basePosMusic, isZoom);
    Place(_rctDorsen, _basePosDorsen, isZoom);
    Place(_rctSkill, _basePosSkill, isZoom);
}
