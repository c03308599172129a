/*
 * Turns queued pointer events into the touch list and mouse state that the game reads. The Inject
 * calls only append to the queue; once a frame the EarlyUpdate runner calls Update, which ages the
 * touches, applies the queue and derives mouse button 0, and then has the current event system
 * process the result. Everything sits in one shared State, so an event injected mid-frame stays
 * unseen until the next Update.
 */
#include "platform/engine/Input.h"

#include <algorithm>
#include <deque>
#include <set>

#include "platform/core/Exception.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/PlayerLoop.h"

namespace Engine {

namespace {

enum class Kind { Press, Move, Release, Cancel };

struct Pending {
    Kind kind;
    int id;
    Vector2 position;
};

struct State {
    std::vector<Touch> touches;
    std::deque<Pending> queue;
    std::set<int> ignored;  // pointers pressed while multi-touch was off and another was down
    bool multiTouch = true;
    Vector2 mouse;
    bool mouseDown = false, mouseHeld = false, mouseUp = false;
    int primary = -1;
};

State& S() {
    static State s;
    return s;
}

// The pointer aims into the touches vector, so it holds only until a touch is added or erased. A
// touch that ended this frame is still found.
Touch* Find(int id) {
    for (auto& t : S().touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

}  // namespace

int Input::TouchCount() {
    EnsureRunner();
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    EnsureRunner();
    if (index < 0 || index >= TouchCount()) throw Sys::IndexOutOfRangeException("Index out of bounds for touches");
    return S().touches[static_cast<size_t>(index)];
}

// Hands out the live vector, which the next Update rewrites in place; copy a touch to keep it
// longer.
const std::vector<Touch>& Input::Touches() {
    EnsureRunner();
    return S().touches;
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().mouseDown; }
bool Input::GetMouseButton(int button) { return button == 0 && S().mouseHeld; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().mouseUp; }
Vector3 Input::MousePosition() { return Vector3(S().mouse); }

bool Input::MultiTouchEnabled() { return S().multiTouch; }
// Consulted only when a press is applied, so switching it off leaves touches that are already down
// alone.
void Input::SetMultiTouchEnabled(bool enabled) { S().multiTouch = enabled; }

float Input::GetAxis(const std::string&) { return 0.0f; }

void Input::InjectPress(int id, Vector2 p) {
    EnsureRunner();
    S().queue.push_back({Kind::Press, id, p});
}
void Input::InjectMove(int id, Vector2 p) {
    EnsureRunner();
    S().queue.push_back({Kind::Move, id, p});
}
void Input::InjectRelease(int id, Vector2 p) {
    EnsureRunner();
    S().queue.push_back({Kind::Release, id, p});
}
void Input::InjectCancel(int id) {
    EnsureRunner();
    S().queue.push_back({Kind::Cancel, id, {}});
}

void Input::Update() {
    State& s = S();
    // Must run before the queue is applied: a waiting press of the same id then finds no old touch
    // and can start a new one.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                    s.touches.end());
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    if (!s.queue.empty()) {  // (most frames apply nothing)
        // Pointers whose press or release took effect this frame, and those whose remaining changes wait for the
        // next frame (a few at most).
        std::vector<int> changed, deferred;
        auto has = [](const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
        std::vector<Pending> keep;
        while (!s.queue.empty()) {
            Pending e = s.queue.front();
            s.queue.pop_front();
            // Once one event of a pointer waits, its later ones wait too, moves included, or they
            // would overtake it. Press, release, press of id 0 queued together: frame 1 applies
            // the press, frame 2 the release, and frame 3 erases the ended touch and applies the
            // second press.
            if (has(deferred, e.id)) {
                keep.push_back(e);
                continue;
            }
            const bool transition = e.kind != Kind::Move;
            if (transition && has(changed, e.id)) {
                deferred.push_back(e.id);
                keep.push_back(e);
                continue;
            }
            // A cancel carries no position, and using its empty one would send the mouse to the
            // origin. With no touch down, moves still steer the mouse here.
            if (e.kind != Kind::Cancel) s.mouse = e.position;
            Touch* t = Find(e.id);
            switch (e.kind) {
                case Kind::Press: {
                    if (t) break;  // already down
                    const bool othersDown = std::any_of(s.touches.begin(), s.touches.end(), [](const Touch& x) {
                        return x.phase != TouchPhase::Ended && x.phase != TouchPhase::Canceled;
                    });
                    // A refused press adds no touch, so later moves and the release of that id
                    // change none, and it is not retried when the other pointer lifts.
                    if (!s.multiTouch && othersDown) {
                        s.ignored.insert(e.id);
                        break;
                    }
                    s.ignored.erase(e.id);
                    Touch n;
                    n.fingerId = e.id;
                    n.position = n.rawPosition = e.position;
                    n.phase = TouchPhase::Began;
                    s.touches.push_back(n);
                    changed.push_back(e.id);
                    break;
                }
                case Kind::Move:
                    if (t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
                        // The delta is taken before the position is overwritten. Moves from x 10
                        // to 14 and then 20 in one frame add 4 and 6, giving 10.
                        t->deltaPosition += e.position - t->position;
                        t->position = e.position;
                        // A touch that began this frame keeps Began even if it also moved, so
                        // readers do not miss the start.
                        if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                    }
                    break;
                case Kind::Release:
                case Kind::Cancel:
                    if (!t) {
                        s.ignored.erase(e.id);
                        break;
                    }
                    if (e.kind == Kind::Release) {
                        t->deltaPosition += e.position - t->position;
                        t->position = e.position;
                    }
                    t->phase = e.kind == Kind::Release ? TouchPhase::Ended : TouchPhase::Canceled;
                    changed.push_back(e.id);
                    break;
            }
        }
        s.queue.assign(keep.begin(), keep.end());
    }

    // Mouse button 0 follows the touch with the lowest id.
    const Touch* primary = nullptr;
    // Ended touches still count, which is what lets mouseUp show for one frame. With ids 0 and 1
    // down, lifting 0 gives mouseUp; next frame id 1 is primary and, being Stationary, sets
    // mouseHeld without a mouseDown.
    for (const auto& t : s.touches)
        if (!primary || t.fingerId < primary->fingerId) primary = &t;
    s.mouseDown = primary && primary->phase == TouchPhase::Began;
    s.mouseUp = primary && (primary->phase == TouchPhase::Ended || primary->phase == TouchPhase::Canceled);
    s.mouseHeld = primary && !s.mouseUp;
    if (primary) s.mouse = primary->position;
}

// Multi-touch comes back on even if the game had switched it off. The runner registration is kept
// elsewhere and is not undone.
void Input::Reset() {
    State& s = S();
    const bool multi = true;
    s = State{};
    s.multiTouch = multi;
}

void Input::EnsureRunner() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    PlayerLoop::AddResetHandler([] {
        Input::Reset();
        EventSystem::ResetState();
    });
    PlayerLoop::AddRunner(LoopTiming::EarlyUpdate, [] {
        Input::Update();
        if (EventSystem* es = EventSystem::Current()) es->Process();
    });
}

}  // namespace Engine
