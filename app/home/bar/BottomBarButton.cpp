/*
 * Keeps no selection flag of its own: the active state of the background is what isSelected reads
 * back.
 */
#include "app/home/bar/BottomBarButton.h"

#include "app/common/state/LmrConst.h"

bool BottomBarButton::isSelected() const { return _imgBg && _imgBg->GetGameObject().ActiveSelf(); }

Rx::Observable<std::int32_t> BottomBarButton::OnClickAndGetBtnId() {
    // The id is read at each click, so a later change of _btnId still counts.
    return OnClickAsObservable().Select([this](const Rx::Unit&) { return _btnId; });
}

void BottomBarButton::Select(bool isSelect) {
    if (_imgBg) _imgBg->GetGameObject().SetActive(isSelect);
    if (auto label = BaseTxt()) label->SetColor(isSelect ? LmrConst::ColorBottomBtnOn : LmrConst::ColorBottomBtnOff);
    if (_imgIcons[0]) _imgIcons[0]->GetGameObject().SetActive(!isSelect);
    if (_imgIcons[1]) _imgIcons[1]->GetGameObject().SetActive(isSelect);
}
