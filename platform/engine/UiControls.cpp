/*
 * Implements the interactive controls. Pointer and selection events set flags in Selectable, which
 * reduces them to one state and shows it as a tint, sprite or animation trigger; controls that
 * override such a handler also call the base one. Value setters go through a Set method that
 * limits or checks the value, stores it, refreshes the visuals and only then raises the change
 * event, if one was asked for. ScrollRect instead moves its content from drags and from
 * LateUpdate. Sleeping selectables and the focused field are static state shared by all instances.
 */
#include "platform/engine/UiControls.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/UiBuild.h"

namespace Engine::UI {

// ---------------------------------------------------------------------------------------------------------------
// Selectable

Color ColorBlock::ColorFor(SelectionState state) const {
    switch (state) {
        case SelectionState::Normal: return normalColor;
        case SelectionState::Highlighted: return highlightedColor;
        case SelectionState::Pressed: return pressedColor;
        case SelectionState::Selected: return selectedColor;
        case SelectionState::Disabled: return disabledColor;
    }
    // Reached only when the state matches none of the cases.
    return normalColor;
}

void Selectable::SetInteractable(bool v) {
    if (_interactable == v) return;
    _interactable = v;
    EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const {
    if (!_interactable) return false;
    // The canvas groups above change only with the tree: their answer is kept until it changes.
    if (_groupsStructure != detail::Changes::structure) {
        _groupsAllow = CanvasGroup::InteractableFor(GetGameObject());
        _groupsStructure = detail::Changes::structure;
    }
    return _groupsAllow;
}

void Selectable::Awake() {
    // A graphic assigned earlier is kept; the object's own graphic is just the fallback.
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
}

// An instant evaluation plays the transition even when the state is unchanged, so the visuals
// match the state after every enable.
void Selectable::OnEnable() { EvaluateAndTransition(true); }

void Selectable::OnDisable() {
    // A flag left set would bring the control back as Pressed or Highlighted on the next enable.
    // The normal look is applied directly, because an evaluation could choose Disabled instead.
    _pointerDown = _pointerInside = _hasSelection = false;
    DoStateTransition(SelectionState::Normal, true);
    _state = SelectionState::Normal;
}

namespace {
// Engine selectables that left the Update pass; any change of the tree (where canvas groups decide whether a
// selectable is interactable) brings them back.
std::vector<Ref<Selectable>>& Sleepers() {
    static std::vector<Ref<Selectable>> sleepers;
    return sleepers;
}
void WakeSleepers() {
    // The hook is cleared and the list moved out before anyone is woken, so a selectable that goes
    // to sleep again meanwhile joins a fresh list and not the one being walked.
    detail::Changes::onStructure = nullptr;
    std::vector<Ref<Selectable>> sleepers = std::move(Sleepers());
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    Sleepers().clear();
    for (auto& s : sleepers)
        if (s) s->Wake();
}
}  // namespace

void Selectable::Wake() { SetReceivesUpdate(true); }

void Selectable::Update() {
    // The state can change without a pointer event only when a canvas group above changes, which is a change
    // of the tree: between such changes there is nothing to evaluate.
    if (_evaluatedStructure != detail::Changes::structure) {
        _evaluatedStructure = detail::Changes::structure;
        EvaluateAndTransition(false);
    }
    // Only these exact classes may sleep. A derived class can override Update and rely on it
    // running each frame, so it stays in the pass.
    const bool engineClass = detail::IsExactly<Button>(*this) || detail::IsExactly<Toggle>(*this) ||
                             detail::IsExactly<Slider>(*this) || detail::IsExactly<InputField>(*this) ||
                             detail::IsExactly<Dropdown>(*this) || detail::IsExactly<Selectable>(*this);
    // The transition above may itself have changed the tree. The counters then differ, and the
    // control stays awake to evaluate again in the next frame.
    if (engineClass && _evaluatedStructure == detail::Changes::structure) {
        SetReceivesUpdate(false);
        Sleepers().emplace_back(this);
        // One hook serves the whole list: the next change of the tree wakes every sleeper, and
        // each goes back to sleep from its own Update.
        detail::Changes::onStructure = &WakeSleepers;
    }
}

void Selectable::EvaluateAndTransition(bool instant) {
    // The order is the priority. A selected button that is held shows Pressed, and after release
    // it shows Selected even with the pointer still over it.
    SelectionState next = !IsInteractable() ? SelectionState::Disabled
                          : _pointerDown    ? SelectionState::Pressed
                          : _hasSelection   ? SelectionState::Selected
                          : _pointerInside  ? SelectionState::Highlighted
                                            : SelectionState::Normal;
    if (next == _state && !instant) return;
    _state = next;
    // On an inactive control only the state is stored; OnEnable shows it later with its instant
    // evaluation.
    if (IsActiveAndEnabled() || instant) DoStateTransition(next, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    switch (_transition) {
        case Transition::None: break;
        case Transition::ColorTint: {
            if (!_targetGraphic) break;
            Color c = _colors.ColorFor(state);
            // The multiplier scales alpha as well as the colour channels.
            c = Color{c.r * _colors.colorMultiplier, c.g * _colors.colorMultiplier, c.b * _colors.colorMultiplier,
                      c.a * _colors.colorMultiplier};
            _targetGraphic->CrossFadeColor(c, instant ? 0.0f : _colors.fadeDuration, true);
            break;
        }
        case Transition::SpriteSwap: {
            Ref<Image> image = _targetGraphic.As<Image>();
            if (!image) break;
            // Read only once, at the first swap. Later the image may hold one of the state
            // sprites, which must not be taken for the normal one.
            if (!_normalSpriteKnown) {
                _normalSprite = image->GetSprite();
                _normalSpriteKnown = true;
            }
            SpritePtr s = state == SelectionState::Highlighted ? _spriteState.highlightedSprite
                          : state == SelectionState::Pressed   ? _spriteState.pressedSprite
                          : state == SelectionState::Selected  ? _spriteState.selectedSprite
                          : state == SelectionState::Disabled  ? _spriteState.disabledSprite
                                                               : nullptr;
            // A state without its own sprite falls back to the normal one.
            image->SetSprite(s ? s : _normalSprite);
            break;
        }
        case Transition::Animation: {
            const std::string& trigger = state == SelectionState::Highlighted ? _triggers.highlightedTrigger
                                         : state == SelectionState::Pressed   ? _triggers.pressedTrigger
                                         : state == SelectionState::Selected  ? _triggers.selectedTrigger
                                         : state == SelectionState::Disabled  ? _triggers.disabledTrigger
                                                                              : _triggers.normalTrigger;
            // Nothing is animated here: listeners receive the trigger's name and act on it.
            _animationTriggered.Raise(trigger);
            break;
        }
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    _pointerDown = true;
    EvaluateAndTransition(false);
}
void Selectable::OnPointerUp(PointerEventData&) {
    _pointerDown = false;
    EvaluateAndTransition(false);
}
void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    EvaluateAndTransition(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    EvaluateAndTransition(false);
}
void Selectable::OnSelect() {
    _hasSelection = true;
    EvaluateAndTransition(false);
}
void Selectable::OnDeselect() {
    _hasSelection = false;
    EvaluateAndTransition(false);
}

// ---------------------------------------------------------------------------------------------------------------
// Button

void Button::Press() {
    // The same test guards clicks and direct calls from code, so a disabled button cannot be
    // pressed either way.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    _onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

// ---------------------------------------------------------------------------------------------------------------
// Toggle and ToggleGroup

void ToggleGroup::RegisterToggle(Toggle& t) {
    for (auto& r : _toggles)
        if (r.Get() == &t) return;
    _toggles.emplace_back(&t);
}

void ToggleGroup::UnregisterToggle(Toggle& t) {
    // Handles whose toggle is gone are dropped in the same pass.
    std::erase_if(_toggles, [&](const Ref<Toggle>& r) { return !r || r.Get() == &t; });
}

void ToggleGroup::NotifyToggleOn(Toggle& t, bool sendCallback) {
    // Walks a copy, because a listener called from SetIsOn may add toggles to the group or remove
    // them, which would invalidate the iteration.
    for (auto& r : std::vector<Ref<Toggle>>(_toggles)) {
        if (!r || r.Get() == &t) continue;
        if (sendCallback) r->SetIsOn(false);
        else r->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : _toggles)
        if (r && r->IsOn()) out.push_back(r.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool old = _allowSwitchOff;
    // Without this, a group that must keep one toggle on would refuse to let the last one go when
    // callbacks are sent.
    _allowSwitchOff = true;
    for (auto& r : std::vector<Ref<Toggle>>(_toggles)) {
        if (!r) continue;
        if (sendCallback) r->SetIsOn(false);
        else r->SetIsOnWithoutNotify(false);
    }
    _allowSwitchOff = old;
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (_isOn == on) return;
    // In a group that does not allow switching off, the toggle that is on stays on when it is turned off
    // directly; another toggle coming on turns it off through the group.
    if (!on && _group && !_group->AllowSwitchOff() && _group->ActiveToggles().size() == 1 && notify &&
        _group->ActiveToggles().front() == this) {
        // A click on the only active toggle of such a group ends here, so the choice stays. Calls
        // without notification skip the rule and can clear the last toggle.
        return;
    }
    // Must be stored before the group is told. When B comes on while A is on, both then count as
    // active, so the single-active rule above does not stop A from turning off.
    _isOn = on;
    if (on && _group) _group->NotifyToggleOn(*this, notify);
    UpdateGraphic();
    // Raised last: the other toggles of the group have already sent their off events, and the
    // graphic is up to date.
    if (notify) _onValueChanged.Invoke(_isOn);
}

void Toggle::SetGraphic(Ref<Graphic> g) {
    _graphic = std::move(g);
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    // The mark stays enabled and is hidden by a zero alpha, without a fade.
    if (_graphic) _graphic->CrossFadeAlpha(_isOn ? 1.0f : 0.0f, 0);
}

void Toggle::SetGroup(Ref<ToggleGroup> group) {
    if (_group) _group->UnregisterToggle(*this);
    _group = std::move(group);
    if (_group) {
        _group->RegisterToggle(*this);
        // A toggle that joins while on wins over the one that was on in the group.
        if (_isOn) _group->NotifyToggleOn(*this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::OnDestroy() {
    if (_group) _group->UnregisterToggle(*this);
}

// ---------------------------------------------------------------------------------------------------------------
// Slider

void Slider::SetMinValue(float v) {
    // Changing the range clamps the value again and reports it if it moves: with a value of 1,
    // raising the minimum to 2 in a range up to 10 makes it 2 and raises the event.
    _min = v;
    Set(_value, true);
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    _max = v;
    Set(_value, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
    _wholeNumbers = v;
    Set(_value, true);
    UpdateVisuals();
}
void Slider::SetDirection(Direction d) {
    _direction = d;
    UpdateVisuals();
}
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    // The limits may be given in reverse. With min 10 and max 0 the clamp still uses 0 to 10, and
    // NormalizedValue runs from 0 at 10 to 1 at 0.
    const float lo = std::min(_min, _max), hi = std::max(_min, _max);
    float next = Mathf::Clamp(v, lo, hi);
    if (_wholeNumbers) next = std::round(next);
    // An equal value still needs a redraw, since the range may have changed: 5 is halfway in 0 to
    // 10 but a quarter of the way in 0 to 20.
    if (next == _value) {
        UpdateVisuals();
        return;
    }
    _value = next;
    UpdateVisuals();
    if (notify) _onValueChanged.Invoke(_value);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero, so it counts as the start.
    if (_max == _min) return 0;
    return Mathf::Clamp01((_value - _min) / (_max - _min));
}

void Slider::SetNormalizedValue(float n) { SetValue(_min + (_max - _min) * Mathf::Clamp01(n)); }

void Slider::SetFillRect(Ref<RectTransform> r) {
    _fillRect = std::move(r);
    UpdateVisuals();
}
void Slider::SetHandleRect(Ref<RectTransform> r) {
    _handleRect = std::move(r);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const bool vertical = _direction == Direction::BottomToTop || _direction == Direction::TopToBottom;
    const bool reverse = _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
    if (_fillRect) {
        // The fill is shaped by its anchors alone. At n = 0.3 they span 0 to 0.3, or 0.7 to 1 in
        // reverse; with size delta and position at zero the rectangle covers exactly that share
        // and follows the parent when it is resized.
        Vector2 min{0, 0}, max{1, 1};
        if (vertical) {
            if (reverse) min.y = 1 - n;
            else max.y = n;
        } else {
            if (reverse) min.x = 1 - n;
            else max.x = n;
        }
        _fillRect->SetAnchors(min, max);
        _fillRect->SetSizeDelta({});
        _fillRect->SetAnchoredPosition({});
    }
    if (_handleRect) {
        const float p = reverse ? 1 - n : n;
        // Only the slider's own axis is changed. The anchors and offset across it are kept, so a
        // handle may be placed or stretched freely in that direction.
        Vector2 min = _handleRect->AnchorMin(), max = _handleRect->AnchorMax();
        if (vertical) min.y = max.y = p;
        else min.x = max.x = p;
        _handleRect->SetAnchors(min, max);
        Vector2 pos = _handleRect->AnchoredPosition();
        (vertical ? pos.y : pos.x) = 0;
        _handleRect->SetAnchoredPosition(pos);
    }
}

void Slider::UpdateFromPointer(const PointerEventData& data) {
    // The pointer is measured in the rectangle that the handle's anchors refer to, so the handle
    // lands under it. The fill's parent is the second choice and the slider itself the last.
    RectTransform* area = _handleRect && _handleRect->Parent() ? RectTransform::Of(_handleRect->Parent())
                          : _fillRect && _fillRect->Parent()   ? RectTransform::Of(_fillRect->Parent())
                                                               : nullptr;
    if (!area) area = &RectTransform::Require(GetTransform());
    Vector2 local;
    if (!area->ScreenPointToLocal(data.position, local)) return;
    const Rect r = area->GetRect();
    const bool vertical = _direction == Direction::BottomToTop || _direction == Direction::TopToBottom;
    const bool reverse = _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
    const float size = vertical ? r.height : r.width;
    if (size <= 0) return;
    // The local point is taken from the rectangle's lower or left edge, which need not be zero:
    // with r.x = -50, a width of 200 and local.x = 50, n is 0.5.
    float n = vertical ? (local.y - r.y) / size : (local.x - r.x) / size;
    n = Mathf::Clamp01(n);
    SetNormalizedValue(reverse ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    // The base records the press first, even when the slider cannot be used. After the check the
    // value jumps to the pointer at once, without waiting for a drag.
    Selectable::OnPointerDown(data);
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateFromPointer(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateFromPointer(data);
}

void Slider::OnEndDrag(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // OnDrag reports each change; this reports the final value once, for listeners that need only
    // the result.
    _onDragEnded.Invoke(_value);
}

// ---------------------------------------------------------------------------------------------------------------
// ScrollRect

RectTransform& ScrollRect::ViewRect() const {
    if (_viewport) return *_viewport;
    return RectTransform::Require(GetTransform());
}

void ScrollRect::Bounds(Rect& view, Rect& content) const {
    RectTransform& vr = ViewRect();
    view = vr.GetRect();
    if (!_content) {
        // With no content both rectangles are equal, so there is nothing to correct or scroll.
        content = view;
        return;
    }
    // Starts inside out so that the first corner replaces all four limits. Taking the extremes of
    // the corners in view space gives an upright box even for rotated or scaled content.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    vr.SyncAncestors();
    for (const Vector3& corner : _content->GetWorldCorners()) {
        const Vector3 p = vr.InverseTransformPoint(corner);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    content = Rect{x0, y0, x1 - x0, y1 - y0};
    const Vector2 pivot = _content->Pivot();
    // Smaller content is treated as if it filled the view, and its pivot decides where the extra
    // goes. For a content 100 high in a view of 400 with pivot y 1, all 300 are added below, so it
    // rests at the top.
    if (content.width < view.width) {
        const float excess = view.width - content.width;
        content.x -= excess * pivot.x;
        content.width = view.width;
    }
    if (content.height < view.height) {
        const float excess = view.height - content.height;
        content.y -= excess * pivot.y;
        content.height = view.height;
    }
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted) return offset;
    Rect view, content;
    Bounds(view, content);
    // The result is the correction that removes any gap left after moving by delta. With a view
    // from 0 to 100 and content from 0 to 300, a delta of 20 puts the left edge at 20 and yields
    // -20. Bounds makes the content at least as large as the view, so one axis can have a gap on
    // one side only.
    const float minX = content.x + delta.x, maxX = content.XMax() + delta.x;
    const float minY = content.y + delta.y, maxY = content.YMax() + delta.y;
    if (_horizontal) {
        if (minX > view.x) offset.x = view.x - minX;
        else if (maxX < view.XMax()) offset.x = view.XMax() - maxX;
    }
    if (_vertical) {
        if (maxY < view.YMax()) offset.y = view.YMax() - maxY;
        else if (minY > view.y) offset.y = view.y - minY;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    if (!_content) return;
    Vector2 current = _content->AnchoredPosition();
    // A locked axis keeps its current coordinate, whatever the caller asks for. The event is
    // raised only if something is left to move.
    if (!_horizontal) position.x = current.x;
    if (!_vertical) position.y = current.y;
    if (position == current) return;
    _content->SetAnchoredPosition(position);
    _onValueChanged.Invoke(NormalizedPosition());
}

Vector2 ScrollRect::NormalizedPosition() const {
    Rect view, content;
    Bounds(view, content);
    auto axis = [](float viewMin, float contentMin, float contentSize, float viewSize) {
        // Content that fits has no scroll range to divide by, so the answer is just 0 or 1.
        if (contentSize <= viewSize + 1e-4f) return viewMin > contentMin + 1e-4f ? 1.0f : 0.0f;
        // 0 means the lower or left edges meet, 1 the upper or right ones. Content 300 wide
        // starting at -50 in a view from 0 to 100 gives 50 / 200 = 0.25.
        return (viewMin - contentMin) / (contentSize - viewSize);
    };
    return {axis(view.x, content.x, content.width, view.width), axis(view.y, content.y, content.height, view.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    // The axes move one after the other, so a change in both raises the event twice.
    SetHorizontalNormalizedPosition(p.x);
    SetVerticalNormalizedPosition(p.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    if (!_content) return;
    Rect view, content;
    Bounds(view, content);
    const float hidden = content.width - view.width;
    // The inverse of NormalizedPosition: with 200 hidden and the view at 0, v = 1 puts the
    // content's left edge at -200, so the right edges meet. v is not clamped.
    const float newMin = view.x - v * hidden;
    const Vector2 pos = _content->AnchoredPosition();
    const bool h = _horizontal;
    // SetContentPosition ignores a locked axis, so it is unlocked for this one call and the
    // setting is put back afterwards.
    _horizontal = true;
    SetContentPosition({pos.x + newMin - content.x, pos.y});
    _horizontal = h;
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    if (!_content) return;
    Rect view, content;
    Bounds(view, content);
    const float hidden = content.height - view.height;
    const float newMin = view.y - v * hidden;
    const Vector2 pos = _content->AnchoredPosition();
    const bool vert = _vertical;
    _vertical = true;
    SetContentPosition({pos.x, pos.y + newMin - content.y});
    _vertical = vert;
}

namespace {
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // Resistance grows with the pull, and the result stays below the view size: a stretch of 100
    // in a view of 100 gives about 35.5. The sign of the stretch is kept.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}
}  // namespace

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !_content) return;
    // From the press point, so that the content follows the finger from where it went down.
    Vector2 local;
    // If the press cannot be mapped to the view, no drag starts and OnDrag ignores the events that
    // follow.
    if (!ViewRect().ScreenPointToLocal(data.pressPosition, local)) return;
    _pointerStart = local;
    _contentStart = _content->AnchoredPosition();
    _prevPosition = _contentStart;
    // Taking hold of gliding content stops it.
    _velocity = {};
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!_dragging || !IsActiveAndEnabled() || !_content) return;
    Vector2 local;
    if (!ViewRect().ScreenPointToLocal(data.position, local)) return;
    // Computed from the start of the drag and not from the last step, so the resistance added
    // below does not build up from event to event.
    Vector2 position = _contentStart + (local - _pointerStart);
    const Vector2 offset = CalculateOffset(position - _content->AnchoredPosition());
    // This puts the content exactly at the edge. Clamped movement stops there, while elastic
    // movement gives back part of the overshoot: an offset of -100 in a view of 100 ends about
    // 35.5 past the edge.
    position += offset;
    if (_movementType == MovementType::Elastic) {
        const Rect view = ViewRect().GetRect();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(position);
}

// The velocity is kept, so that LateUpdate can let the content glide on.
void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::LateUpdate() {
    if (!_content) return;
    // Unscaled time keeps scrolling alive at a time scale of 0. A zero step is skipped, as the
    // velocity below is divided by it.
    const float dt = Time::UnscaledDeltaTime();
    if (dt <= 0) return;
    // Resting in bounds with nothing moved since: nothing to do.
    if (!_dragging && _velocity.SqrMagnitude() == 0 && _restingGeometry == detail::Changes::geometry) return;
    const Vector2 offset = CalculateOffset({});
    if (!_dragging && offset.x == 0 && offset.y == 0 && _velocity.SqrMagnitude() == 0) {
        _prevPosition = _content->AnchoredPosition();
        // The geometry counter marks this as a resting place. Until it moves, for example through
        // a Transform setter, later frames return before computing the bounds.
        _restingGeometry = detail::Changes::geometry;
        return;
    }
    _restingGeometry = 0;
    if (!_dragging && (offset.x != 0 || offset.y != 0 || _velocity.SqrMagnitude() > 0)) {
        Vector2 position = _content->AnchoredPosition();
        // The axes are independent: one can spring back while the other still glides.
        for (int axis = 0; axis < 2; ++axis) {
            float& v = axis == 0 ? _velocity.x : _velocity.y;
            float& p = axis == 0 ? position.x : position.y;
            const float off = axis == 0 ? offset.x : offset.y;
            if (_movementType == MovementType::Elastic && off != 0) {
                // Springs back over about the elasticity time.
                const float step = off * Mathf::Clamp01(dt / _elasticity);
                // Each frame covers dt / elasticity of what is left: with 0.1 s and a frame of
                // 0.02 s, an offset of 100 moves by 20, then by 16 of the remaining 80.
                p += step;
                v = 0;
                // Such steps alone would only approach the edge, so the last half unit is closed
                // at once and the content can come to rest.
                if (std::fabs(off - step) < 0.5f) p += off - step;
            } else if (_inertia) {
                // The power makes the slowdown independent of the frame rate: a rate of 0.1 leaves
                // a tenth of the speed after one second, however many frames that took.
                v *= std::pow(_decelerationRate, dt);
                // Decay never reaches zero by itself, and the resting test needs an exact zero.
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (_movementType == MovementType::Clamped) position += CalculateOffset(position - _content->AnchoredPosition());
        SetContentPosition(position);
    }
    if (_dragging && _inertia) {
        const Vector2 now = _content->AnchoredPosition();
        const Vector2 frameVelocity = (now - _prevPosition) / dt;
        // Blends the drag's speed over several frames, a fifth of the new speed per frame at 0.02
        // s. Holding still before release therefore lets the velocity fade, and the content hardly
        // glides.
        _velocity = _velocity + (frameVelocity - _velocity) * Mathf::Clamp01(dt * 10);
    }
    _prevPosition = _content->AnchoredPosition();
}

// ---------------------------------------------------------------------------------------------------------------
// InputField

namespace {
// A handle, so that a field destroyed while focused (or an engine reset) leaves no dangling focus.
Ref<InputField>& FocusedField() {
    static Ref<InputField> focused;
    return focused;
}

bool Accepts(InputField::ContentType type, char32_t c, const std::u32string& sofar) {
    using T = InputField::ContentType;
    // The character is judged against those already kept, not against the raw input. For integers
    // "x-5" becomes "-5", since the minus is still first, and "1-2" becomes "12"; for decimals
    // "1.2.3" becomes "1.23".
    switch (type) {
        case T::Standard:
        case T::Password:
        case T::Name:
            return c >= 0x20 && c != 0x7F;
        case T::IntegerNumber:
            return (c >= '0' && c <= '9') || (c == '-' && sofar.empty());
        case T::DecimalNumber:
            return (c >= '0' && c <= '9') || (c == '-' && sofar.empty()) ||
                   (c == '.' && sofar.find(U'.') == std::u32string::npos);
        case T::Pin:
            return c >= '0' && c <= '9';
        case T::Alphanumeric:
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        case T::EmailAddress:
            return c > 0x20 && c < 0x7F;
    }
    return false;
}
}  // namespace

InputField* InputField::Focused() { return FocusedField().Get(); }

std::string InputField::Filter(const std::string& text) const {
    std::u32string kept;
    for (char32_t c : DecodeUtf8(text)) {
        // The limit counts code points, not bytes, and only accepted ones; 0 means no limit.
        if (_characterLimit > 0 && static_cast<int>(kept.size()) >= _characterLimit) break;
        if (Accepts(_contentType, c, kept)) kept.push_back(c);
    }
    std::string out;
    for (char32_t c : kept) AppendUtf8(out, c);
    return out;
}

void InputField::Set(const std::string& text, bool notify) {
    const std::string next = Filter(text);
    // The label is refreshed even when the text is unchanged, but no event is raised, for instance
    // when the filter rejected the typed character.
    if (next == _text) {
        UpdateLabel();
        return;
    }
    _text = next;
    UpdateLabel();
    if (notify) _onValueChanged.Invoke(_text);
}

void InputField::SetText(const std::string& text) { Set(text, true); }
void InputField::SetTextWithoutNotify(const std::string& text) { Set(text, false); }

void InputField::SetContentType(ContentType t) {
    _contentType = t;
    // Text already entered is filtered again under the new rule, without an event.
    Set(_text, false);
}

void InputField::SetCharacterLimit(int n) {
    // A negative limit becomes 0, which means unlimited.
    _characterLimit = std::max(0, n);
    Set(_text, false);
}

void InputField::SetTextComponent(Ref<Text> t) {
    _textComponent = std::move(t);
    UpdateLabel();
}

void InputField::SetPlaceholder(Ref<Graphic> g) {
    _placeholder = std::move(g);
    UpdateLabel();
}

std::string InputField::DisplayText() const {
    // One star per code point: "äb" shows two, although it takes three bytes in UTF-8.
    if (_contentType == ContentType::Password || _contentType == ContentType::Pin)
        return std::string(DecodeUtf8(_text).size(), '*');
    return _text;
}

void InputField::UpdateLabel() {
    if (_textComponent) {
        // Typed markup must appear as plain characters and not format the label.
        _textComponent->SetRichText(false);
        _textComponent->SetText(DisplayText());
    }
    // The hint depends on the text alone, so it stays visible in a focused field until something
    // is entered.
    if (_placeholder) _placeholder->SetEnabled(_text.empty());
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // The previous field ends its edit first, so its end event comes before this field takes the
    // focus.
    if (InputField* other = FocusedField().Get(); other && other != this) other->DeactivateInputField();
    FocusedField() = Ref<InputField>(this);
    _focused = true;
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the event, so a listener that deactivates the field again returns at once and
    // the edit ends only once.
    _focused = false;
    if (FocusedField().Get() == this) FocusedField().Reset();
    _onEndEdit.Invoke(_text);
}

void InputField::InsertText(const std::string& utf8) {
    if (!_focused) return;
    // Input is added at the end and the whole text is filtered again, so the character rules and
    // the limit apply to typing as well.
    Set(_text + utf8, true);
}

void InputField::Backspace() {
    if (!_focused || _text.empty()) return;
    std::u32string chars = DecodeUtf8(_text);
    // Removes a whole code point; cutting a single byte could leave broken UTF-8. A letter
    // followed by a combining accent loses the accent first.
    chars.pop_back();
    std::string out;
    for (char32_t c : chars) AppendUtf8(out, c);
    Set(out, true);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnDisable() {
    // Disabling a focused field ends its edit, with the end event, before the base resets the
    // visual state.
    DeactivateInputField();
    if (FocusedField().Get() == this) FocusedField().Reset();
    Selectable::OnDisable();
}

// ---------------------------------------------------------------------------------------------------------------
// Dropdown

void Dropdown::SetOptions(std::vector<OptionData> options) {
    _options = std::move(options);
    // Clamps the old index to the new list without an event: index 4 becomes 2 when three options
    // are left.
    Set(_value, false);
}

void Dropdown::ClearOptions() {
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) _options.push_back({t, nullptr});
    // The index is unchanged, but it may only now point at an option, so the caption is written
    // again.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::Set(int v, bool notify) {
    // An empty list is handled apart, because the upper limit would be -1.
    const int next = _options.empty() ? 0 : Mathf::Clamp(v, 0, static_cast<int>(_options.size()) - 1);
    if (next == _value) {
        RefreshShownValue();
        return;
    }
    _value = next;
    RefreshShownValue();
    if (notify) _onValueChanged.Invoke(_value);
}

void Dropdown::RefreshShownValue() {
    // With no valid option the caption is cleared and the image is switched off, as it is for an
    // option without a picture.
    const OptionData* option =
        _value >= 0 && _value < static_cast<int>(_options.size()) ? &_options[static_cast<size_t>(_value)] : nullptr;
    if (_captionText) _captionText->SetText(option ? option->text : std::string());
    if (_captionImage) {
        _captionImage->SetSprite(option ? option->image : nullptr);
        _captionImage->SetEnabled(option && option->image);
    }
}

void Dropdown::Show() {
    if (IsExpanded() || !IsActiveAndEnabled() || !IsInteractable()) return;
    auto& self = RectTransform::Require(GetTransform());
    Canvas* root = self.RootCanvas();
    if (!root) return;
    // The blocker covers the whole canvas under the list and closes it when pressed.
    Ref<Canvas> blockerCanvas = MakeCanvas("Blocker", root->SortingOrder() + 1, &root->GetGameObject());
    GameObject& blocker = blockerCanvas->GetGameObject();
    RectTransform::Require(blocker.GetTransform()).SetAnchors({0, 0}, {1, 1});
    RectTransform::Require(blocker.GetTransform()).SetSizeDelta({});
    Ref<Image> shade = blocker.AddComponent<Image>();
    shade->SetColor(Color::Clear());
    Ref<Button> close = blocker.AddComponent<Button>();
    close->SetTransition(Transition::None);
    // The listeners hold a handle and not a raw pointer, so they can tell when the dropdown is
    // gone.
    Ref<Dropdown> me(this);
    close->OnClick().AddListener([me] {
        if (me) me->Hide();
    });
    _blocker = Ref<GameObject>(&blocker);

    // The list is sorted one above the blocker: presses on rows reach the rows, and presses
    // elsewhere reach the blocker.
    Ref<Canvas> listCanvas = MakeCanvas("Dropdown List", root->SortingOrder() + 2, &GetGameObject());
    GameObject& list = listCanvas->GetGameObject();
    auto& lr = RectTransform::Require(list.GetTransform());
    const float height = _itemHeight * static_cast<float>(_options.size());
    // Both anchors lie on the bottom edge of the box and the pivot is the list's top, so it hangs
    // directly below, as wide as the box. Three rows of 60 make it 180 high.
    lr.SetAnchors({0, 0}, {1, 0});
    lr.SetPivot({0.5f, 1});
    lr.SetSizeDelta({0, height});
    lr.SetAnchoredPosition({});
    Ref<Image> panel = list.AddComponent<Image>();
    panel->SetColor(Color::White());
    const int fontSize = _captionText ? _captionText->FontSize() : 32;
    for (size_t i = 0; i < _options.size(); ++i) {
        // Row i starts i heights below the top, so with rows of 60 row 2 is at -120. The selected
        // row is turned on before the listener below is added, so building the list does not count
        // as a choice.
        Ref<Toggle> item = MakeToggle(list, "Item " + std::to_string(i) + ": " + _options[i].text,
                                      Place::Top(_itemHeight).At(0, -_itemHeight * static_cast<float>(i)), static_cast<int>(i) == _value);
        MakeText(item, "Item Label", Place::Fill(10), _options[i].text, fontSize, Color::Black(), TextAnchor::MiddleLeft);
        const int index = static_cast<int>(i);
        // The new toggle state is ignored: clicking the selected row turns it off but still closes
        // the list, and SetValue then raises no event for the same index.
        item->OnValueChanged().AddListener([me, index](bool) {
            if (!me) return;
            // Closed first, so that listeners of the value find the handles already reset.
            me->Hide();
            me->SetValue(index);
        });
    }
    _list = Ref<GameObject>(&list);
}

void Dropdown::Hide() {
    if (_list) Object::Destroy(_list.Get());
    if (_blocker) Object::Destroy(_blocker.Get());
    // The handles are reset at once, which makes a second Hide do nothing.
    _list.Reset();
    _blocker.Reset();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::OnDisable() {
    // The blocker hangs under the root canvas and not under this object, so it would stay behind
    // if it were not removed here.
    Hide();
    Selectable::OnDisable();
}

}  // namespace Engine::UI
