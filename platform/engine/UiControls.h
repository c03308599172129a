#pragma once
// Interactive widgets: selectables with state transitions, buttons, toggles, sliders, scroll views, input fields
// and drop-downs. They take pointer events from the EventSystem; a widget is interactable only when its own
// switch and every canvas group above it allow it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/UiGraphics.h"

namespace Engine::UI {

// A listener list: AddListener returns a token for RemoveListener. Listeners added or removed while Invoke runs
// take effect from the next Invoke.
template <class... Args>
class Listeners {
public:
    Sys::EventToken AddListener(std::function<void(Args...)> fn) { return _event.Add(std::move(fn)); }
    bool RemoveListener(Sys::EventToken token) { return _event.Remove(token); }
    void RemoveAllListeners() { _event.Clear(); }
    void Invoke(Args... args) const { _event.Raise(args...); }
    int ListenerCount() const { return _event.Count(); }

private:
    Sys::Event<Args...> _event;
};

enum class Transition { None, ColorTint, SpriteSwap, Animation };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    Color ColorFor(SelectionState state) const;
};

struct SpriteState {
    SpritePtr highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
};

struct AnimationTriggers {
    std::string normalTrigger = "Normal";
    std::string highlightedTrigger = "Highlighted";
    std::string pressedTrigger = "Pressed";
    std::string selectedTrigger = "Selected";
    std::string disabledTrigger = "Disabled";
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    using RequiredComponents = Requires<RectTransform>;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v);
    // Own switch and canvas groups.
    bool IsInteractable() const;

    Transition GetTransition() const { return _transition; }
    void SetTransition(Transition t) { _transition = t; }
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& c) { _colors = c; }
    const SpriteState& GetSpriteState() const { return _spriteState; }
    void SetSpriteState(const SpriteState& s) { _spriteState = s; }
    const AnimationTriggers& GetAnimationTriggers() const { return _triggers; }
    void SetAnimationTriggers(const AnimationTriggers& t) { _triggers = t; }
    Ref<Graphic> TargetGraphic() const { return _targetGraphic; }
    void SetTargetGraphic(Ref<Graphic> g) { _targetGraphic = std::move(g); }
    // Raised with the trigger name by the animation transition (an animator listens).
    Sys::Event<const std::string&>& AnimationTriggered() { return _animationTriggered; }

    SelectionState CurrentSelectionState() const { return _state; }
    bool IsPointerInside() const { return _pointerInside; }
    bool IsPointerDown() const { return _pointerDown; }
    bool HasSelection() const { return _hasSelection; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    // Back in the Update pass (after a change of the tree).
    void Wake();

protected:
    // Shows a state: colour tint cross-fades the target graphic's tint over the fade duration in real time (at
    // once when instant), sprite swap changes the target image's sprite, animation raises the trigger.
    // Subclasses may override.
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransition(bool instant);
    void OnEnable() override;
    void OnDisable() override;
    void Awake() override;
    void Update() override;

private:
    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    SpriteState _spriteState;
    AnimationTriggers _triggers;
    Ref<Graphic> _targetGraphic;
    SpritePtr _normalSprite;
    bool _normalSpriteKnown = false;
    Sys::Event<const std::string&> _animationTriggered;
    SelectionState _state = SelectionState::Normal;
    bool _pointerInside = false, _pointerDown = false, _hasSelection = false;
    std::uint64_t _evaluatedStructure = 0;  // the tree as the state was last evaluated
    mutable std::uint64_t _groupsStructure = 0;  // the tree when the canvas groups above were asked
    mutable bool _groupsAllow = true;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Listeners<>& OnClick() { return _onClick; }
    // A click from code: raises the click when active and interactable.
    void Press();
    void OnPointerClick(PointerEventData& data) override;

private:
    Listeners<> _onClick;
};

class Toggle;

class ToggleGroup : public Component {
public:
    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool v) { _allowSwitchOff = v; }
    void RegisterToggle(Toggle& t);
    void UnregisterToggle(Toggle& t);
    // Turns every other toggle of the group off (with notification).
    void NotifyToggleOn(Toggle& t, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);

private:
    bool _allowSwitchOff = false;
    std::vector<Ref<Toggle>> _toggles;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool IsOn() const { return _isOn; }
    // Sets the value and raises onValueChanged when it changed (and keeps the group consistent).
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Listeners<bool>& OnValueChanged() { return _onValueChanged; }
    // The check mark: visible while on.
    Ref<Graphic> GetGraphic() const { return _graphic; }
    void SetGraphic(Ref<Graphic> g);
    Ref<ToggleGroup> Group() const { return _group; }
    void SetGroup(Ref<ToggleGroup> group);

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
    void UpdateGraphic();
    bool _isOn = false;
    Listeners<bool> _onValueChanged;
    Ref<Graphic> _graphic;
    Ref<ToggleGroup> _group;
};

class Slider : public Selectable, public IDragHandler, public IEndDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool v);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction d);
    float Value() const { return _value; }
    // Clamps (and rounds for whole numbers); raises onValueChanged when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float n);
    Listeners<float>& OnValueChanged() { return _onValueChanged; }
    // Raised with the value when the pointer that dragged the slider lets go (a press without a drag sets the
    // value but ends no drag).
    Listeners<float>& OnDragEnded() { return _onDragEnded; }
    // The fill rectangle stretches from the start to the value; the handle sits at the value.
    Ref<RectTransform> FillRect() const { return _fillRect; }
    void SetFillRect(Ref<RectTransform> r);
    Ref<RectTransform> HandleRect() const { return _handleRect; }
    void SetHandleRect(Ref<RectTransform> r);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateFromPointer(const PointerEventData& data);
    float _min = 0, _max = 1, _value = 0;
    bool _wholeNumbers = false;
    Direction _direction = Direction::LeftToRight;
    Listeners<float> _onValueChanged;
    Listeners<float> _onDragEnded;
    Ref<RectTransform> _fillRect, _handleRect;
};

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    using RequiredComponents = Requires<RectTransform>;
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> Content() const { return _content; }
    void SetContent(Ref<RectTransform> c) {
        _content = std::move(c);
        _restingGeometry = 0;
    }
    // The visible area (this object's rectangle when none).
    Ref<RectTransform> Viewport() const { return _viewport; }
    void SetViewport(Ref<RectTransform> v) {
        _viewport = std::move(v);
        _restingGeometry = 0;
    }
    bool Horizontal() const { return _horizontal; }
    bool Vertical() const { return _vertical; }
    void SetHorizontal(bool v) {
        _horizontal = v;
        _restingGeometry = 0;
    }
    void SetVertical(bool v) {
        _vertical = v;
        _restingGeometry = 0;
    }
    MovementType GetMovementType() const { return _movementType; }
    void SetMovementType(MovementType m) {
        _movementType = m;
        _restingGeometry = 0;
    }
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float e) { _elasticity = e > 0 ? e : 0.01f; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool v) { _inertia = v; }
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float r) { _decelerationRate = Mathf::Clamp01(r); }
    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(Vector2 v) { _velocity = v; }
    void StopMovement() { _velocity = {}; }
    Listeners<Vector2>& OnValueChanged() { return _onValueChanged; }

    // 0 shows the content's left / bottom edge, 1 its right / top edge.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    bool Dragging() const { return _dragging; }

protected:
    void LateUpdate() override;

private:
    RectTransform& ViewRect() const;
    // Content and view bounds in the view's space; content smaller than the view counts as the view's size.
    void Bounds(Rect& view, Rect& content) const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    Ref<RectTransform> _content, _viewport;
    bool _horizontal = true, _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    Vector2 _velocity;
    Listeners<Vector2> _onValueChanged;
    bool _dragging = false;
    Vector2 _pointerStart, _contentStart, _prevPosition;
    std::uint64_t _restingGeometry = 0;  // the geometry when the content last rested in bounds
};

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };

    const std::string& GetText() const { return _text; }
    // Sets the text (content type and limit applied) and raises onValueChanged when it changed.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    ContentType GetContentType() const { return _contentType; }
    void SetContentType(ContentType t);
    // Maximum number of characters (code points); 0 for none.
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int n);
    Ref<Text> TextComponent() const { return _textComponent; }
    void SetTextComponent(Ref<Text> t);
    Ref<Graphic> Placeholder() const { return _placeholder; }
    void SetPlaceholder(Ref<Graphic> g);
    Listeners<const std::string&>& OnValueChanged() { return _onValueChanged; }
    Listeners<const std::string&>& OnEndEdit() { return _onEndEdit; }

    bool IsFocused() const { return _focused; }
    void ActivateInputField();
    // Ends editing: raises onEndEdit when the field was focused.
    void DeactivateInputField();
    // Typing into the focused field (the window backend's text input and tests).
    void InsertText(const std::string& utf8);
    void Backspace();
    void Submit() { DeactivateInputField(); }
    // The focused input field, or null.
    static InputField* Focused();

    // What the text component shows: the text, or one '*' per character for passwords and pins.
    std::string DisplayText() const;

    void OnPointerClick(PointerEventData& data) override;
    void OnDeselect() override;

protected:
    void OnDisable() override;

private:
    std::string Filter(const std::string& text) const;
    void Set(const std::string& text, bool notify);
    void UpdateLabel();
    std::string _text;
    ContentType _contentType = ContentType::Standard;
    int _characterLimit = 0;
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    Listeners<const std::string&> _onValueChanged, _onEndEdit;
    bool _focused = false;
};

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        SpritePtr image;
    };

    const std::vector<OptionData>& Options() const { return _options; }
    void SetOptions(std::vector<OptionData> options);
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    int Value() const { return _value; }
    // Clamps to the options; raises onValueChanged when the value changed; refreshes the caption.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    Listeners<int>& OnValueChanged() { return _onValueChanged; }
    Ref<Text> CaptionText() const { return _captionText; }
    void SetCaptionText(Ref<Text> t) { _captionText = std::move(t); RefreshShownValue(); }
    Ref<Image> CaptionImage() const { return _captionImage; }
    void SetCaptionImage(Ref<Image> i) { _captionImage = std::move(i); RefreshShownValue(); }
    // Shows the selected option's text (and image) in the caption.
    void RefreshShownValue();

    // The option list: a panel of buttons below the drop-down over a screen-wide blocker that closes it.
    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(_list); }
    GameObject* List() const { return _list.Get(); }
    float ItemHeight() const { return _itemHeight; }
    void SetItemHeight(float h) { _itemHeight = h > 0 ? h : 1; }

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnDisable() override;

private:
    void Set(int v, bool notify);
    std::vector<OptionData> _options;
    int _value = 0;
    Listeners<int> _onValueChanged;
    Ref<Text> _captionText;
    Ref<Image> _captionImage;
    Ref<GameObject> _list, _blocker;
    float _itemHeight = 60;
};

}  // namespace Engine::UI
