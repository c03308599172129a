/*
 * Repaints the whole button from one info record, so it can be called again on any change. Parts
 * that were not authored are skipped.
 */
#include "app/home/clicker/LvUpButton.h"

#include "app/common/ext/NumberExtensions.h"
#include "app/common/state/LmrConst.h"
#include "app/home/clicker/LvUpConst.h"
#include "platform/core/Format.h"

void LvUpButton::SetLvUpButtonInfo(const LvUpButtonInfo& info) {
    // Done at the first paint and not in Start, so the icon is ready for the cost text below.
    if (!_isInit) {
        _isInit = true;
        _costIcon = "♥";
        ClickSe.clear();
    }
    // CanLvUp alone is not enough: level 0 and the highest level disable the button whatever it
    // says.
    const bool enabled = info.CanLvUp && 0 < info.NowLv && info.NowLv < info.MaxLv;
    SetEnabled(enabled);
    if (_txtLv) _txtLv->SetText(Sys::Format("Lv{0} / {1}", info.NowLv, info.MaxLv));
    if (auto image = BaseImg()) image->SetSprite(enabled ? _sprBtnEnable : _sprBtnDisable);
    const Engine::Color font = enabled ? LmrConst::ColorFontEnable : LmrConst::ColorFontDisable;
    if (_txtLv) _txtLv->SetColor(font);
    if (_txtCostNum) _txtCostNum->SetColor(font);
    if (_txtBtnLabel) _txtBtnLabel->SetColor(enabled ? LmrConst::ColorFontAzuki : LmrConst::ColorFontDisable);

    // Looser than enabled: at Lv 3 / 10 with too few hearts the button is grey, yet the cost still
    // shows.
    const bool belowMax = info.NowLv < info.MaxLv;
    if (_objCost) _objCost->SetActive(belowMax);
    if (belowMax) {
        if (_txtBtnLabel) _txtBtnLabel->SetText("レベルアップまで");
        // "♥" also stands before a cost shown in plain decimal (a cost type other than hearts).
        const std::string cost = info.CostType == LvUpConst::CostTypeHeartStock
                                     ? DoubleExtensions::ToReadableString(info.NextCost)
                                     : Sys::Format("{0}", info.NextCost);
        if (_txtCostNum) _txtCostNum->SetText(_costIcon + cost);
    } else if (_txtBtnLabel) {
        _txtBtnLabel->SetText("レベルMAX");
    }
}
