/*
 * Builds the confirm dialog's widget tree and fills it for one opening. Build stores the widgets
 * in the view's fields, which the other methods read. Initialize turns clicks on the two choice
 * buttons into dialog button presses, using the type and tag that MakeDialogButton put beside each
 * button. SetParameters picks one of the two bodies and sets the ticket count and the skip
 * button's state from the parameter record.
 */
#include "app/ads/AdsConfirmDialogView.h"

#include <string>

#include "app/ads/AdsConfirmDialogParameter.h"
#include "app/common/state/LmrConst.h"
#include "framework/DialogButton.h"
#include "platform/engine/UiBuild.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;

// The dialog's own sizes (its background is the common dialog's small size, 718 x 558).
constexpr float BodyWidth = 620, BodyHeight = 200, BodyY = 50;
// The two choices are placed at -170 and +170, so at 300 wide they span -320 to -20 and 20 to 320,
// leaving a gap of 40 inside the 718-wide background.
constexpr float ButtonWidth = 300, ButtonHeight = 96, ButtonX = 170, ButtonY = -190;
// At its height of 56 the ticket row spans -113 to -57, between the body's lower edge at -50 and
// the buttons' upper edge at -142. Changing one of these sizes means checking the other two.
constexpr float TicketY = -85;
constexpr float CloseSize = 72;
constexpr int SortingOrder = 200;
constexpr Color BackAreaColor{0, 0, 0, 0.6f};
constexpr Color TextColor = LmrConst::ColorFontNormal;

// An app button: its base image (white while usable), a face, its label (none for a picture button: the dialog
// writes its button A label into the first label it finds), and the record of what it reports to the dialog.
Engine::Ref<CommonButton> MakeDialogButton(UI::Parent parent, const std::string& name, const UI::Place& place,
                                           const std::string& label, Orvane::DialogButtonType type,
                                           const std::string& tag = "", Engine::SpritePtr face = nullptr) {
    auto image = UI::MakeImage(parent, name, place, Color::White());
    UI::MakeImage(image, "Face", UI::Place::Fill(4), LmrConst::ColorEnableBtn, std::move(face));
    if (!label.empty()) UI::MakeText(image, "Text", UI::Place::Fill(), label, 32, Color::White());
    auto button = image->GetGameObject().AddComponent<CommonButton>();
    // The record must sit on the same game object as the button, because Build and Initialize
    // fetch it through the button with GetComponent.
    auto record = image->GetGameObject().AddComponent<Orvane::DialogButton>();
    record->_type = type;
    record->_otherButtonTag = tag;
    return button;
}

}  // namespace

void AdsConfirmDialogView::Build(Engine::GameObject& root) {
    auto canvas = root.AddComponent<Engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(SortingOrder);
    UI::Place::Fill().ApplyTo(*root.GetComponent<Engine::RectTransform>());
    auto view = root.AddComponent<AdsConfirmDialogView>();
    view->_canvas = canvas;

    auto backArea = UI::MakeImage(root, "BackArea", UI::Place::Fill(), BackAreaColor);
    view->_btnOutArea = backArea->GetGameObject().AddComponent<CommonButton>();

    auto background = UI::MakeImage(root, "Background",
                                    UI::Place::Center(LmrConst::DialogSizeS.x, LmrConst::DialogSizeS.y), Color::White());
    view->_rctBackground = background->GetComponent<Engine::RectTransform>();
    view->_title = UI::MakeText(background, "Title", UI::Place::Top(90), "", 40, TextColor);
    // The empty label makes no Text child; the cross comes from the face sprite instead. The tag
    // stays empty because the presenter tells this button by its Cancel type alone.
    view->_btnA = MakeDialogButton(background, "BtnClose", UI::Place::Anchored({1, 1}, CloseSize, CloseSize, -12, -12),
                                   "", Orvane::DialogButtonType::Cancel, "", std::make_shared<Engine::Sprite>("×", 72, 72));
    view->_btnPramA = view->_btnA->GetComponent<Orvane::DialogButton>();

    auto commonBody = UI::MakeRect(background, "CommonBody", UI::Place::Center(BodyWidth, BodyHeight, 0, BodyY));
    view->_objCommonBody = commonBody->GameObjectRef();
    view->_body = UI::MakeText(commonBody, "Body", UI::Place::Fill(), "", 30, TextColor);

    // Takes the same rectangle as CommonBody, so the two are alternatives and must not be active
    // together. It starts inactive, and SetParameters switches between them.
    auto comebackBody = UI::MakeRect(background, "ComebackBody", UI::Place::Center(BodyWidth, BodyHeight, 0, BodyY));
    view->_objCamBackBody = comebackBody->GameObjectRef();
    UI::MakeImage(comebackBody, "Heart", UI::Place::Anchored({0, 0.5f}, 96, 96, 0, 48), LmrConst::ColorEnableBtn);
    // The inset of 110 keeps the text clear of the 96-wide heart; the ticket count uses 70 in the
    // same way for its 56-wide icon.
    view->_txtCamBack = UI::MakeText(comebackBody, "Body", UI::Place::Stretch(110, 0, 0, 0), "", 30, TextColor);
    comebackBody->GetGameObject().SetActive(false);

    auto ticket = UI::MakeRect(background, "Ticket", UI::Place::Center(260, 56, 0, TicketY));
    UI::MakeImage(ticket, "Icon", UI::Place::Anchored({0, 0.5f}, 56, 56, 0, 28), LmrConst::ColorFillRun);
    view->_txtTicketNum = UI::MakeText(ticket, "Count", UI::Place::Stretch(70, 0, 0, 0), "0", 32, TextColor,
                                       UI::TextAnchor::MiddleLeft);

    view->_btnSkip = MakeDialogButton(background, "BtnSkip", UI::Place::Center(ButtonWidth, ButtonHeight, -ButtonX, ButtonY),
                                      "スキップ", Orvane::DialogButtonType::Other, TagSkip);
    view->_btnAds = MakeDialogButton(background, "BtnAds", UI::Place::Center(ButtonWidth, ButtonHeight, ButtonX, ButtonY),
                                     "動画を見る", Orvane::DialogButtonType::Other, TagAds);
}

void AdsConfirmDialogView::Initialize() {
    // A second pass would subscribe again, and one click would then be reported twice.
    if (_buttonsBound) return;
    _buttonsBound = true;
    Engine::Ref<AdsConfirmDialogView> self(this);
    for (const Engine::Ref<CommonButton>& button : {_btnSkip, _btnAds}) {
        if (!button) continue;
        // Looked up once per button and captured, so each subscription reports its own button's
        // type and tag.
        Engine::Ref<Orvane::DialogButton> record = button->GetComponent<Orvane::DialogButton>();
        button->OnClickAsObservable()
            .Subscribe([self, record] {
                if (self) self->OnClickDialogButton(record);
            })
            .AddTo(this);
    }
}

void AdsConfirmDialogView::SetParameters(std::shared_ptr<CommonDialogParameter> param) {
    CommonDialogView::SetParameters(param);
    // A record of another type makes the cast null: the base class has handled it by then, and the
    // ad widgets keep their previous state.
    auto ads = std::dynamic_pointer_cast<AdsConfirmDialogParameter>(param);
    if (!ads) return;
    if (_objCommonBody) _objCommonBody->SetActive(!ads->IsComeback);
    if (_objCamBackBody) _objCamBackBody->SetActive(ads->IsComeback);
    // The comeback layout has its own text widget, so the body string has to be written to it as
    // well.
    if (ads->IsComeback && _txtCamBack) _txtCamBack->SetText(ads->Body);
    if (_txtTicketNum) _txtTicketNum->SetText(std::to_string(ads->SkipTicketNum));
    if (_btnSkip) {
        const bool usable = ads->SkipTicketNum > 0;
        _btnSkip->SetEnabled(usable);
        // White is set explicitly for the usable case, so a view greyed by an earlier opening with
        // 0 tickets recovers when the player owns one. Image and label take the same colour.
        const Engine::Color color = usable ? Engine::Color::White() : LmrConst::ColorDisableBtn;
        if (auto image = _btnSkip->BaseImg()) image->SetColor(color);
        if (auto label = _btnSkip->BaseTxt()) label->SetColor(color);
    }
}
