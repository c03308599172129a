/*
 * Builds the template of a present row and paints records into it. A refill starts an asynchronous
 * icon load and paints nothing until that has ended, so picture, texts and entry id change
 * together. Since rows are reused while loads are pending, a fill counter tells the latest request
 * from outdated ones. The receive button is bound once and reports the id of the record painted at
 * that moment.
 */
#include "app/home/present/PresentPanelView.h"

#include "app/common/loaders/ResourceLoaderManager.h"
#include "app/common/state/LmrConst.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UiBuild.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;

// The texts keep clear of both sides: they start at 20 + 130 + 20 = 170, right of the icon, and
// end 20 + 180 + 20 = 220 before the right edge, where the button stands.
constexpr float IconSize = 130, Inset = 20, TextLeft = Inset + IconSize + 20;
constexpr float ButtonWidth = 180, ButtonHeight = 84, TextRight = Inset + ButtonWidth + 20;
constexpr Color RowColor = Color::FromBytes(255, 244, 248);
constexpr Color TextColor = LmrConst::ColorFontNormal;

}  // namespace

void PresentPanelView::Build(Engine::GameObject& root) {
    Engine::RectTransform* rect = Engine::RectTransform::Of(&root.GetTransform());
    if (!rect) rect = root.AddComponent<Engine::RectTransform>().Get();
    UI::Place::Top(Height).ApplyTo(*rect);
    auto frame = UI::MakeImage(root, "Frame", UI::Place::Fill(), RowColor);
    frame->SetRaycastTarget(false);
    auto view = root.AddComponent<PresentPanelView>();
    view->_iconImage = UI::MakeImage(root, "Icon", UI::Place::Anchored({0, 0.5f}, IconSize, IconSize, Inset, 0));
    view->_iconImage->SetRaycastTarget(false);
    view->_nameText = UI::MakeText(root, "Name", UI::Place::Stretch(TextLeft, 104, TextRight, 14), "", 32, TextColor,
                                   UI::TextAnchor::MiddleLeft);
    view->_descriptionText = UI::MakeText(root, "Description", UI::Place::Stretch(TextLeft, 58, TextRight, 70), "", 26,
                                          TextColor, UI::TextAnchor::MiddleLeft);
    view->_timeLabel = UI::MakeText(root, "TimeLabel", UI::Place::Anchored({0, 0}, 150, 44, TextLeft, 12), "", 24,
                                    LmrConst::ColorFontAzuki, UI::TextAnchor::MiddleLeft);
    view->_timeText = UI::MakeText(root, "TimeText", UI::Place::Stretch(TextLeft + 150, 12, TextRight, 114), "", 24,
                                   LmrConst::ColorFontAzuki, UI::TextAnchor::MiddleLeft);
    auto button = UI::MakeImage(root, "BtnReceiving", UI::Place::Anchored({1, 0.5f}, ButtonWidth, ButtonHeight, -Inset, 0),
                                LmrConst::ColorEnableBtn);
    UI::MakeText(button, "Text", UI::Place::Fill(), "受け取る", 30, LmrConst::ColorFontEnable);
    view->_receivingButton = button->GetGameObject().AddComponent<CommonButton>();
    // Hidden until a painted record asks for it, so a row that is still loading its first icon
    // offers no button.
    button->GetGameObject().SetActive(false);
}

void PresentPanelView::Awake() {
    ViewBase<PresentPanelViewParameter>::Awake();
    if (_isInitialized) return;
    _isInitialized = true;
    if (!_receivingButton) return;
    // The handler holds an engine reference instead of a bare this, so it can test whether the row
    // still exists. It reads _presentId at the press, which lets one subscription serve every
    // later refill.
    Engine::Ref<PresentPanelView> self(this);
    _receivingButton->OnClickAsObservable()
        .Subscribe([self] {
            if (self) self->_receivingSubject.OnNext(self->_presentId);
        })
        .AddTo(this);
}

void PresentPanelView::Refresh(std::shared_ptr<PresentPanelViewParameter> param) {
    ViewBase<PresentPanelViewParameter>::Refresh(param);
    // Counted even for a null record: that leaves the row as painted, but a load still under way
    // can no longer paint it.
    const std::uint64_t fill = ++_fills;
    if (!param) return;
    Fill(std::move(param), fill).Forget();
}

Tasks::Task<void> PresentPanelView::Fill(std::shared_ptr<PresentPanelViewParameter> param, std::uint64_t fill) {
    Engine::Ref<PresentPanelView> self(this);
    Engine::SpritePtr icon =
        co_await ResourceLoaderManager::LoadImageOrNone(param->IconSpriteName, "A present's icon could not be loaded");
    // The row may have been destroyed or refilled during the wait, so self is tested before any
    // member is read. If fill 1 ends after fill 2 has started, _fills is 2 and fill 1 stops here,
    // whichever icon arrives first.
    if (!self || self->_fills != fill) co_return;
    if (_iconImage) _iconImage->SetSprite(icon);
    if (_nameText) _nameText->SetText(param->NameText);
    if (_descriptionText) _descriptionText->SetText(param->DescriptionText);
    if (_timeLabel) _timeLabel->SetText(param->TimeLabel);
    if (_timeText) _timeText->SetText(param->TimeText);
    if (_receivingButton) _receivingButton->GetGameObject().SetActive(param->IsActiveButton);
    // Taken only now, so that until the new record is painted a press still reports the entry the
    // player sees.
    _presentId = param->PresentId;
}
