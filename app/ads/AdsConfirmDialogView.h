#pragma once
// The ad confirm dialog: the common dialog with a ticket counter, a second body layout for the comeback offer and
// two choices, the skip button ("BtnSkip", enabled only with a ticket) and the watch button ("BtnAds"). Its
// close button reports Cancel. The template "Prefabs/Dialog/AdsConfirmDialog" builds it.

#include <memory>

#include "app/common/ui/CommonDialogView.h"
#include "platform/rx/Observable.h"

class AdsConfirmDialogView : public CommonDialogView {
public:
    static constexpr const char* TemplatePath = "Prefabs/Dialog/AdsConfirmDialog";
    static constexpr const char* TagSkip = "BtnSkip";
    static constexpr const char* TagAds = "BtnAds";
    // The template's builder: the dialog's widget tree with its authored values.
    static void Build(Engine::GameObject& root);

    // Passes clicks of the skip and watch buttons to the dialog as presses of their dialog button records. Once.
    void Initialize();
    Rx::Observable<Rx::Unit> OnSkipClick() { return _btnSkip->OnClickAsObservable(); }
    Rx::Observable<Rx::Unit> OnAdsClick() { return _btnAds->OnClickAsObservable(); }

    // Authored by the template builder; each button carries its dialog button record (type Other and its tag).
    Engine::Ref<CommonButton> _btnSkip, _btnAds;
    Engine::Ref<Engine::GameObject> _objCommonBody, _objCamBackBody;
    Engine::Ref<Engine::UI::Text> _txtCamBack, _txtTicketNum;

protected:
    void SetParameters(std::shared_ptr<CommonDialogParameter> param) override;

private:
    bool _buttonsBound = false;
};
