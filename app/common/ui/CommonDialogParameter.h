#pragma once
// The record of one opening of the app's standard dialog. Dialogs of the app extend it.

#include <string>

#include "app/common/ui/CommonDialogStandIns.h"
#include "app/common/state/LmrConst.h"
#include "framework/DialogParameterBase.h"
#include "platform/engine/Sprite.h"

class CommonDialogParameter : public Orvane::DialogParameterBase {
public:
    CommonDialogParameter() = default;
    CommonDialogParameter(std::string title, std::string body) : Title(std::move(title)), Body(std::move(body)) {}

    std::string Title;  // empty hides the title line
    std::string Body;
    LmrConst::DialogSize Size = LmrConst::DialogSize::S;
    bool IsUseBtnA = true;
    bool IsUseBtnB = false;
    std::string BtnLabelA = "OK";
    std::string BtnLabelB = "キャンセル";
    int BtnColorTypeA = LmrConst::BtnTypeOriginal;  // -1 keeps the button's look
    int BtnColorTypeB = LmrConst::BtnTypeOriginal;
    bool UseBackAreaClose = false;  // only while button B is hidden
    std::string CloseSeName = UiSoundStandIn::SeOk01;  // empty plays nothing
    int SortOrder = 0;  // > 0: the dialog canvas's sorting order, kept by the view for later openings
    Engine::SpritePtr SprBody;
};
