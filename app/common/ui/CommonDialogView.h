#pragma once
// The app's standard dialog view: title, body, optional body picture, buttons A and B on a background of one
// of three sizes, and an optional close by a press outside.
//
// The back-area close (UseBackAreaClose with button B hidden) closes the view itself: it calls no opener
// callback and does not go through the presenter, which keeps the view in its open list until its next Close.
// Looks that a record does not reset (sorting order, button colours) carry over between openings of one view.

#include <memory>
#include <string>

#include "app/common/ui/CommonButton.h"
#include "app/common/ui/CommonDialogParameter.h"
#include "framework/DialogViewBase.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UiControls.h"

class CommonDialogView : public Orvane::DialogViewBaseOf<CommonDialogParameter> {
public:
    using Orvane::DialogViewBaseOf<CommonDialogParameter>::Open;

    bool IsOpen() const { return _isOpen; }
    bool IsInitialized = false;

    void SetTitle(const std::string& title);
    void SetBody(const std::string& body);
    void SetBtnLabelA(const std::string& label);
    void SetBtnLabelB(const std::string& label);
    void SetDialogSize(LmrConst::DialogSize size);
    void SetScreenSize(float width, float height);
    // -1 keeps the look; else the button picture and label colour of that type (index error outside the tables).
    void SetBtnAColorType(int colorType);
    void SetBtnBColorType(int colorType);
    const Engine::Ref<Orvane::DialogButton>& BtnParmA() const { return _btnPramA; }
    const Engine::Ref<Orvane::DialogButton>& BtnParmB() const { return _btnPramB; }

    // Authored by the template builder.
    Engine::Ref<Engine::UI::Text> _body, _title;
    Engine::Ref<Orvane::DialogButton> _btnPramA, _btnPramB;
    Engine::Ref<CommonButton> _btnA, _btnB;
    Engine::Ref<CommonButton> _btnOutArea;
    Engine::Ref<Engine::RectTransform> _rctBackground;
    Engine::Ref<Engine::UI::Image> _imgBody;

protected:
    void Awake() override;
    void SetParameters(std::shared_ptr<CommonDialogParameter> param) override;
    void PlayOpen() override;
    void PlayClose() override;

private:
    static void SetBtnColorType(const Engine::Ref<CommonButton>& button, int colorType);

    bool _isOpen = false;
    bool _useBackAreaClose = false;
    std::string _closeSeName;
};

// The API error and day-change dialogs: its own presenter, layout and stack.
class ErrorDialogView : public CommonDialogView {};
// Long texts that scroll: the body label sits in the content of a vertical scroll view, which each opening sizes
// to the text and scrolls to its top.
class ScrollDialogView : public CommonDialogView {
public:
    // Authored by the template builder; the body label fills the scroll view's content.
    Engine::Ref<Engine::UI::ScrollRect> _scrollRect;

protected:
    void SetParameters(std::shared_ptr<CommonDialogParameter> param) override;
};
