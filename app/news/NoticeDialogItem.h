#pragma once
// One row of the news list: the article's title and time on a button that reports the row's news id. Rows are
// made from the template "Prefabs/Dialog/NoticeDialogItem" so that the list can copy its row template.

#include <cstdint>

#include "app/common/ui/CommonButton.h"
#include "app/news/NoticeContent.h"
#include "platform/engine/Component.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

class NoticeDialogItem : public Engine::Component {
public:
    static constexpr const char* TemplatePath = "Prefabs/Dialog/NoticeDialogItem";
    static constexpr float Width = 900, Height = 132;
    // The template's builder.
    static void Build(Engine::GameObject& root);

    // Keeps the id and shows the title and the time (empty without one).
    void SetParams(const NoticeContent& content);
    void SetActive(bool value);
    // The row's news id at every click of its button.
    Rx::Observable<std::int32_t> OnClickBtn() const { return _buttonSubject; }
    std::int32_t NewsId() const { return _newsId; }

    // Authored by the template builder.
    Engine::Ref<Engine::UI::Text> _tetTitle;
    Engine::Ref<Engine::UI::Text> _txtTime;
    Engine::Ref<CommonButton> _btn;

protected:
    // Binds the button once.
    void Awake() override;

private:
    bool _isInirialized = false;
    Rx::Subject<std::int32_t> _buttonSubject;
    std::int32_t _newsId = 0;
};
