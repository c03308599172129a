#pragma once
// The app's button: a click sound, a click-and-long-press-repeat stream, a grey-out overlay, a colour tint over
// every graphic under it and cached access to its image and label.
//
// Long press: the repeat stream emits once for a short tap (at the click) and, for a press held down, first at
// the first frame at or after PressSec from the press's first frame, then every RepeatSec counted from the frame
// that emitted; a held press's click emits nothing. The per-press watch ends when the pointer goes up or leaves
// the button and does not resume when it comes back while still down.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

using PointerEventPtr = std::shared_ptr<Engine::PointerEventData>;

class CommonButton : public Engine::UI::Button {
public:
    enum class ButtonType { Default = 0, Positive = 1, Negative = 2 };
    enum class NavigationMode { None, Horizontal, Vertical, Automatic, Explicit };

    static inline float PressSec = 0.5f;
    static inline float RepeatSec = 0.1f;

    CommonButton();

    Rx::Observable<Rx::Unit> OnClickAsObservable();
    Rx::Observable<Rx::Unit> OnClickAndLongTapRepeatAsObservable() const { return _subClickAndLogTapRepeat; }
    Rx::Observable<PointerEventPtr> OnPointerDownAsObservable() const { return _subPointerDown; }
    Rx::Observable<PointerEventPtr> OnPointerEnterAsObservable() const { return _subPointerEnter; }
    Rx::Observable<PointerEventPtr> OnPointerExitAsObservable() const { return _subPointerExit; }
    // The drag streams make the button a drag handler (a trigger component added at the first call), as a drag
    // trigger does: a list under the button then no longer takes the drag.
    Rx::Observable<PointerEventPtr> OnDragAsObservable();
    Rx::Observable<PointerEventPtr> OnEndDragAsObservable();

    // The image on the button's own object, looked up once.
    Engine::Ref<Engine::UI::Image> BaseImg();
    void SetBaseImg(Engine::Ref<Engine::UI::Image> image) { _imgBase = std::move(image); }
    // The first active label on the button's object or under it, looked up once (on a hidden button: the first
    // label, so that a dialog can fill its labels before it shows).
    Engine::Ref<Engine::UI::Text> BaseTxt();
    void SetBaseTxt(Engine::Ref<Engine::UI::Text> text) { _txtBase = std::move(text); }

    // Cue of the click sound; empty is silent.
    std::string ClickSe;

    Engine::Ref<Engine::CanvasGroup> CanvasGroup() const { return _canvasGroupOwn; }
    void SetCanvasGroup(Engine::Ref<Engine::CanvasGroup> group) { _canvasGroupOwn = std::move(group); }

    // Disabling while pressed first snaps the look to the normal state.
    void SetEnabled(bool enabled);
    bool InteractableGrayout() const { return Interactable(); }
    // The interactable flag, and the grey-out overlay shown exactly while not interactable.
    void SetInteractableGrayout(bool value);

    void SetNavigationMode(NavigationMode mode) { _navigationMode = mode; }
    NavigationMode GetNavigationMode() const { return _navigationMode; }

    // Authored by the template builder.
    ButtonType _buttonType = ButtonType::Default;
    Engine::Ref<Engine::UI::Image> _grayoutImage;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;

protected:
    void Start() override;
    void Update() override;
    void DoStateTransition(Engine::UI::SelectionState state, bool instant) override;
    // Plays the click sound (every click).
    virtual void OnClicked();
    void BindLongTapRepeat();

public:
    // The toolkit's pointer handlers, extended with the streams and the per-press watch.
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnPointerEnter(Engine::PointerEventData& data) override;
    void OnPointerExit(Engine::PointerEventData& data) override;

private:
    friend class CommonButtonDragTrigger;
    static PointerEventPtr Share(Engine::PointerEventData& data);
    void EnsureDragTrigger();

    Engine::Ref<Engine::UI::Image> _imgBase;
    Engine::Ref<Engine::UI::Text> _txtBase;
    Rx::Subject<Rx::Unit> _subClickAndLogTapRepeat;
    Rx::Subject<Rx::Unit> _subClick;
    Rx::Subject<PointerEventPtr> _subPointerDown, _subPointerEnter, _subPointerExit, _subDrag, _subEndDrag;
    Engine::Ref<Engine::CanvasGroup> _canvasGroupOwn;
    std::vector<Engine::Ref<Engine::UI::Graphic>> _graphics;
    bool _graphicsCollected = false;
    float _repeatStartTime = 0;
    float _repeatNextTime = 0;
    bool _pressWatch = false;
    bool _repeatBound = false;
    bool _clickBound = false;
    NavigationMode _navigationMode = NavigationMode::Automatic;
};

// Forwards the drag events of a button's object to its streams.
class CommonButtonDragTrigger : public Engine::Component, public Engine::IDragHandler, public Engine::IEndDragHandler {
public:
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;
    Engine::Ref<CommonButton> _button;
};
