/*
 * Builds the sign-up terms prompt on the common dialog layout and routes its two extra buttons
 * into the common click handler. Build makes the buttons with their records, Awake links each
 * click to its record, and SetParameters fills in the texts. The opener's callback then receives
 * the record and tells the two buttons apart by its tag.
 */
#include "app/title/title/AskTermsDialogView.h"

#include "app/common/ui/CommonDialogTemplates.h"
#include "framework/DialogButton.h"
#include "platform/engine/UiBuild.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;

// On the medium background: the body, then the two extra buttons in a row above buttons A and B.
constexpr float ExtraWidth = 280, ExtraHeight = 80, ExtraGap = 60, ExtraRowBottom = 160;
// BodyBottom is 160 + 80 + 20 = 260: the row's offset, its height and a gap of 20, so a change to
// the row moves the body's lower edge with it.
constexpr float BodyInset = 44, BodyBottom = ExtraRowBottom + ExtraHeight + 20, BodyTop = 104;
constexpr int ExtraFontSize = 28;

// The parts of one extra button, handed back together so that Build can store them in the view's
// fields.
struct Extra {
    Engine::Ref<CommonButton> button;
    Engine::Ref<Orvane::DialogButton> record;
    Engine::Ref<Engine::UI::Text> label;
};

// Both extra buttons share the kind Other, so the tag is what a click handler has to go by. The x
// offset counts from the middle of the parent's bottom edge.
Extra MakeExtra(UI::Parent parent, const std::string& name, float x, const char* tag) {
    Extra extra;
    auto image = UI::MakeImage(parent, name, UI::Place::Anchored({0.5f, 0}, ExtraWidth, ExtraHeight, x, ExtraRowBottom),
                               Color::White());
    extra.label = UI::MakeText(image, "Text", UI::Place::Fill(), "", ExtraFontSize, LmrConst::ColorEnableBtn);
    extra.button = image->GetGameObject().AddComponent<CommonButton>();
    extra.record = image->GetGameObject().AddComponent<Orvane::DialogButton>();
    extra.record->_type = Orvane::DialogButtonType::Other;
    extra.record->_otherButtonTag = tag;
    return extra;
}

}  // namespace

void AskTermsDialogView::Build(Engine::GameObject& root) {
    auto view = root.AddComponent<AskTermsDialogView>();
    CommonDialogTemplates::BuildCommonLayout(root, *view);
    // Set after the common layout, which has to provide the canvas first.
    view->_canvas->SetSortingOrder(SortingOrder);
    // The layout's own settings, as no parameter changes them: the medium size, both buttons, no picture.
    view->SetDialogSize(LmrConst::DialogSize::M);
    view->_btnA->GetGameObject().SetActive(true);
    view->_btnB->GetGameObject().SetActive(true);
    // Replaces the body's placement from the common layout, to leave room at the bottom for the
    // extra row.
    UI::Place::Stretch(BodyInset, BodyBottom, BodyInset, BodyTop)
        .ApplyTo(*view->_body->template GetComponent<Engine::RectTransform>());
    // (280 + 60) / 2 = 170, so the buttons sit 340 apart, which at a width of 280 leaves the gap
    // of 60.
    const float dx = (ExtraWidth + ExtraGap) / 2;
    const Extra terms = MakeExtra(view->_rctBackground, "BtnTerms", -dx, TermsTag);
    const Extra policy = MakeExtra(view->_rctBackground, "BtnPolicy", dx, PolicyTag);
    view->_btnTerms = terms.button;
    view->_dialogBtnTerms = terms.record;
    view->_txtBtnTerms = terms.label;
    view->_btnPolicy = policy.button;
    view->_dialogBtnPolicy = policy.record;
    view->_txtBtnPolicy = policy.label;
}

void AskTermsDialogView::Awake() {
    // Subscribing a second time would report each click twice, so the links are made only while
    // the dialog is not yet initialized.
    if (!IsInitialized) {
        Engine::Ref<AskTermsDialogView> self(this);
        if (_btnTerms)
            OnTermsClick()
                .Subscribe([self] {
                    if (self) self->OnClickDialogButton(self->_dialogBtnTerms);
                })
                .AddTo(this);
        if (_btnPolicy)
            OnPolicyClick()
                .Subscribe([self] {
                    if (self) self->OnClickDialogButton(self->_dialogBtnPolicy);
                })
                .AddTo(this);
    }
    CommonDialogView::Awake();
}

void AskTermsDialogView::SetParameters(std::shared_ptr<CommonDialogParameter> param) {
    auto terms = std::dynamic_pointer_cast<AskTermsDialogParameter>(param);
    if (!terms) return;
    // The base SetParameters is not called, so this method does not apply the record's size,
    // button or back-area settings.
    SetTextAll(terms->Title, terms->Body, terms->BtnLabelA, terms->BtnLabelB, terms->LabelTerms, terms->LabelPolicy);
}

void AskTermsDialogView::SetTextAll(const std::string& title, const std::string& body, const std::string& labelA,
                                    const std::string& labelB, const std::string& labelTerms,
                                    const std::string& labelPolicy) {
    SetTitle(title);
    SetBody(body);
    SetBtnLabelA(labelA);
    SetBtnLabelB(labelB);
    if (_txtBtnTerms) _txtBtnTerms->SetText(labelTerms);
    if (_txtBtnPolicy) _txtBtnPolicy->SetText(labelPolicy);
}
