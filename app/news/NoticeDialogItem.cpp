/*
 * Builds and drives one row of the news list. Build creates the frame, texts and button, Awake
 * forwards button clicks into the row's subject, and SetParams fills in the article. The click
 * handler reads _newsId when the click happens, so a row given another article reports the new id
 * without being bound again.
 */
#include "app/news/NoticeDialogItem.h"

#include "app/common/state/LmrConst.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/UiBuild.h"

namespace UI = Engine::UI;

void NoticeDialogItem::Build(Engine::GameObject& root) {
    Engine::RectTransform* rect = Engine::RectTransform::Of(&root.GetTransform());
    // A root without a RectTransform gets one here, because the placement below needs it.
    if (!rect) rect = root.AddComponent<Engine::RectTransform>().Get();
    UI::Place::Center(Width, Height).ApplyTo(*rect);
    auto frame = UI::MakeImage(root, "Button", UI::Place::Fill(), Engine::Color::FromBytes(255, 244, 248));
    auto item = root.AddComponent<NoticeDialogItem>();
    item->_tetTitle = UI::MakeText(frame, "Title", UI::Place::Stretch(28, 44, 28, 10), "", 32,
                                   LmrConst::ColorFontNormal, UI::TextAnchor::MiddleLeft);
    item->_txtTime = UI::MakeText(frame, "Time", UI::Place::Stretch(28, 8, 28, 92), "", 24,
                                  LmrConst::ColorFontDisable, UI::TextAnchor::MiddleLeft);
    item->_btn = frame->GetGameObject().AddComponent<CommonButton>();
}

void NoticeDialogItem::Awake() {
    Engine::Component::Awake();
    // A second subscription would send the id twice for each click.
    if (_isInirialized) return;
    _isInirialized = true;
    if (!_btn) return;
    Engine::Ref<NoticeDialogItem> self(this);
    _btn->OnClickAsObservable()
        .Subscribe([self] {
            if (self) self->_buttonSubject.OnNext(self->_newsId);
        })
        .AddTo(this);
}

void NoticeDialogItem::SetParams(const NoticeContent& content) {
    _newsId = content.NewsId;
    // The id is stored even if a text reference is unset, so clicks still report the right
    // article.
    if (_tetTitle) _tetTitle->SetText(content.Title);
    if (_txtTime) _txtTime->SetText(content.Time.value_or(""));
}

void NoticeDialogItem::SetActive(bool value) { GetGameObject().SetActive(value); }
