/*
 * Plays named animations as timed events and keeps which attachment each slot shows. Descriptions
 * are cleaned and stored in a global registry as shared constants, so replacing or removing one
 * does not disturb its users. AnimationState keeps a current entry and a queue per track: Update()
 * advances the current entry, which fires events and completions, and hands leftover time to the
 * queue. Handlers run in the middle of this and may change the tracks, so the code tests its state
 * again after raising. SkeletonAnimation joins one instance and one state over the same data.
 */
#include "platform/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>

#include "platform/core/Debug.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Time.h"

namespace Skeleton {
namespace {

// Frame times summed in floating point fall a hair short of round lengths; this much counts as reached.
constexpr double TimeTolerance = 1e-6;
// A huge frame over a tiny looping animation reports at most this many loop ends.
constexpr long long MaxLoopsPerUpdate = 1000;

struct Registry {
    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> data;
    bool hooked = false;
};

Registry& Reg() {
    static Registry registry;
    return registry;
}

// NaN, infinity and negative lengths become 0, which playback treats as an animation without
// length.
float SaneLength(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f; }

void LogError(const std::string& message) { Sys::Debug::LogError("Skeleton: " + message); }

std::string Quoted(std::string_view name) {
    std::string quoted(1, '"');  // appended, not prefixed: g++ 12 warns falsely at -O3 for "..." + string
    quoted.append(name).push_back('"');
    return quoted;
}

// An exception from a handler is logged and stops here, so the update can go on with its other
// events and tracks.
template <class... A>
void RaiseGuarded(const Sys::Event<A...>& event, A... args) {
    try {
        event.Raise(args...);
    } catch (const std::exception& e) {
        Sys::Debug::LogException(e);
    } catch (...) {
        Sys::Debug::LogError("Skeleton: a track entry handler threw a non-standard exception.");
    }
}

// The first match wins when names repeat. The result points into the vector, so it is valid only
// as long as the data that holds it.
template <class T>
const T* FindByName(const std::vector<T>& items, std::string_view name) {
    for (const auto& item : items)
        if (item.name == name) return &item;
    return nullptr;
}

}  // namespace

const SlotData* SkeletonData::FindSlot(std::string_view slot) const { return FindByName(slots, slot); }
const SkinData* SkeletonData::FindSkin(std::string_view skin) const { return FindByName(skins, skin); }
const AnimationData* SkeletonData::FindAnimation(std::string_view animation) const {
    return FindByName(animations, animation);
}

const AttachmentPlacement* SkeletonData::FindPlacement(std::string_view attachment) const {
    auto it = placements.find(attachment);
    return it == placements.end() ? nullptr : &it->second;
}

void SkeletonData::Register(SkeletonData data) {
    auto& reg = Reg();
    // The reset handler clears the data but leaves this flag set, so later registrations do not
    // add the handler again.
    if (!reg.hooked) {
        reg.hooked = true;
        Engine::PlayerLoop::AddResetHandler([] { Reg().data.clear(); });
    }
    for (auto& animation : data.animations) {
        animation.duration = SaneLength(animation.duration);
        // An event past the end moves to the end: time 3 in an animation of length 2 becomes 2.
        // The length must be cleaned first, because clamp needs an upper bound that is not below
        // the lower one.
        for (auto& event : animation.events)
            event.time = std::isfinite(event.time) ? std::clamp(event.time, 0.0f, animation.duration) : 0.0f;
        // Playback fires events in list order without sorting. Stable, so events at the same time
        // keep the order they were given in.
        std::stable_sort(animation.events.begin(), animation.events.end(),
                         [](const EventData& a, const EventData& b) { return a.time < b.time; });
    }
    // Placements: non-finite values become 0, negative sizes 0.
    for (auto& [attachment, placement] : data.placements) {
        for (float* v : {&placement.x, &placement.y, &placement.width, &placement.height})
            if (!std::isfinite(*v)) *v = 0;
        placement.width = std::max(placement.width, 0.0f);
        placement.height = std::max(placement.height, 0.0f);
    }
    // Copied out because the next statement moves the data away. An entry of the same name is
    // replaced, while holders of the old one keep it.
    std::string name = data.name;
    reg.data[name] = std::make_shared<const SkeletonData>(std::move(data));
}

std::shared_ptr<const SkeletonData> SkeletonData::Find(std::string_view name) {
    auto& data = Reg().data;
    auto it = data.find(name);
    return it == data.end() ? nullptr : it->second;
}

void SkeletonData::Unregister(std::string_view name) {
    auto& data = Reg().data;
    if (auto it = data.find(name); it != data.end()) data.erase(it);
}

// --- SkeletonInstance

SkeletonInstance::SkeletonInstance(std::shared_ptr<const SkeletonData> data)
    : _data(data ? std::move(data) : std::make_shared<const SkeletonData>()) {
    _slots.reserve(_data->slots.size());
    for (const auto& slot : _data->slots) _slots.emplace_back(slot);
    SetSlotsToSetupPose();
}

bool SkeletonInstance::SetSkin(std::string_view skin) {
    // An empty name only drops the skin; the slots keep what they show until the setup pose is
    // applied.
    if (skin.empty()) {
        _skin = nullptr;
        return true;
    }
    const SkinData* found = _data->FindSkin(skin);
    if (!found) {
        LogError("skin " + Quoted(skin) + " not found in skeleton " + Quoted(_data->name) + ".");
        return false;
    }
    _skin = found;
    // Slots the skin does not mention keep their attachment, even one from the previous skin. Skin
    // entries for unknown slots are skipped.
    for (const auto& [slotName, attachment] : found->attachments)
        if (Slot* slot = FindSlot(slotName)) slot->_attachment = attachment;
    return true;
}

void SkeletonInstance::SetSlotsToSetupPose() {
    for (auto& slot : _slots) {
        slot._attachment = slot.Data().defaultAttachment;
        if (_skin)
            if (auto it = _skin->attachments.find(slot.Name()); it != _skin->attachments.end())
                slot._attachment = it->second;
    }
}

// An attachment given to the slot by any skin counts, not only by the active one.
bool SkeletonInstance::Knows(const SlotData& slot, std::string_view attachment) const {
    if (slot.defaultAttachment == attachment) return true;
    if (std::find(slot.attachments.begin(), slot.attachments.end(), attachment) != slot.attachments.end()) return true;
    for (const auto& skin : _data->skins)
        if (auto it = skin.attachments.find(slot.name); it != skin.attachments.end() && it->second == attachment)
            return true;
    return false;
}

bool SkeletonInstance::SetAttachment(std::string_view slotName, std::string_view attachment) {
    Slot* slot = FindSlot(slotName);
    if (!slot) {
        LogError("slot " + Quoted(slotName) + " not found in skeleton " + Quoted(_data->name) + ".");
        return false;
    }
    // An empty name passes without a lookup and clears the slot.
    if (!attachment.empty() && !Knows(slot->Data(), attachment)) {
        LogError("attachment " + Quoted(attachment) + " not found for slot " + Quoted(slotName) + " of skeleton " +
                 Quoted(_data->name) + ".");
        return false;
    }
    slot->_attachment = std::string(attachment);
    return true;
}

Slot* SkeletonInstance::FindSlot(std::string_view slot) {
    for (auto& s : _slots)
        if (s.Name() == slot) return &s;
    return nullptr;
}

const Slot* SkeletonInstance::FindSlot(std::string_view slot) const {
    return const_cast<SkeletonInstance*>(this)->FindSlot(slot);
}

std::string SkeletonInstance::GetAttachment(std::string_view slot) const {
    const Slot* s = FindSlot(slot);
    // An unknown slot and a slot that shows nothing give the same empty answer, and no error is
    // logged.
    return s ? s->Attachment() : std::string();
}

// --- TrackEntry

float TrackEntry::AnimationTime() const {
    const float duration = _animation->duration;
    // A negative track time means the entry is still waiting out its delay. Without a length, fmod
    // below would give NaN.
    if (_trackTime <= 0 || duration <= 0) return 0;
    // With length 2 and track time 5, a single play stays at 2 while a loop is at 1; at track time
    // 4 the loop is back at 0.
    if (!_loop) return static_cast<float>(std::min(_trackTime, static_cast<double>(duration)));
    return static_cast<float>(std::fmod(_trackTime, static_cast<double>(duration)));
}

// --- AnimationState

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data)
    : _data(data ? std::move(data) : std::make_shared<const SkeletonData>()) {}

bool AnimationState::CheckTrack(int track) const {
    if (track >= 0 && track < MaxTracks) return true;
    LogError("track index " + std::to_string(track) + " is out of range (0 to " + std::to_string(MaxTracks - 1) + ").");
    return false;
}

// Fails before any track is changed, so a bad index or name leaves what is playing alone. The new
// entry belongs to no track yet; the callers place it.
TrackEntryPtr AnimationState::MakeEntry(int track, std::string_view animation, bool loop) {
    if (!CheckTrack(track)) return nullptr;
    const AnimationData* found = _data->FindAnimation(animation);
    if (!found) {
        LogError("animation " + Quoted(animation) + " not found in skeleton " + Quoted(_data->name) + ".");
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>();
    // The entry shares ownership of the data because _animation points into it, and a caller may
    // keep the entry longer than the state.
    entry->_data = _data;
    entry->_animation = found;
    entry->_track = track;
    entry->_loop = loop;
    // Tracks are made on demand: index 3 on an empty state creates 0 to 3, with 0 to 2 left empty.
    // This can move the tracks in memory, so callers take their reference to a track only
    // afterwards.
    if (static_cast<int>(_tracks.size()) <= track) _tracks.resize(static_cast<std::size_t>(track) + 1);
    return entry;
}

TrackEntryPtr AnimationState::SetAnimation(int track, std::string_view animation, bool loop) {
    TrackEntryPtr entry = MakeEntry(track, animation, loop);
    if (!entry) return nullptr;
    Track& t = _tracks[static_cast<std::size_t>(track)];
    for (auto& queued : t.queue) queued->_ended = true;  // never started: no End
    t.queue.clear();
    TrackEntryPtr old = std::move(t.current);
    t.current = entry;
    entry->_current = true;
    // Raised last, when the new entry is already in place, so an End handler sees it as current.
    // The handler may replace it or add tracks, which is why the track reference is not used after
    // this call.
    if (old) EndEntry(old);
    return entry;
}

TrackEntryPtr AnimationState::AddAnimation(int track, std::string_view animation, bool loop, float delay) {
    TrackEntryPtr entry = MakeEntry(track, animation, loop);
    if (!entry) return nullptr;
    if (!std::isfinite(delay)) delay = 0;
    Track& t = _tracks[static_cast<std::size_t>(track)];
    const TrackEntryPtr& last = !t.queue.empty() ? t.queue.back() : t.current;
    if (!last) {
        // With nothing to follow, the delay runs on the entry's own clock: a delay of 0.5 starts
        // it at -0.5, and nothing fires until it reaches 0.
        entry->_delay = std::max(delay, 0.0f);
        entry->_trackTime = -entry->_delay;
        entry->_current = true;
        t.current = entry;
        return entry;
    }
    // A positive delay is a time on the previous entry's clock. Zero or less counts from where
    // that entry next ends: with length 2 and 5 played, a loop ends at 2 * (1 + 2) = 6, so -0.5
    // gives 5.5. A single play has already ended, so it counts from 5 and gives 4.5. An entry that
    // has not started counts as 0 played.
    if (delay <= 0) {
        const float duration = last->AnimationDuration();
        const float played = static_cast<float>(std::max(last->_trackTime, 0.0));
        if (duration <= 0) {
            delay += played;
        } else if (last->_loop) {
            delay += duration * (1.0f + std::floor(played / duration));
        } else {
            delay += std::max(duration, played);
        }
        // An overlap longer than the previous entry's time would otherwise give a negative start.
        delay = std::max(delay, 0.0f);
    }
    entry->_delay = delay;
    t.queue.push_back(entry);
    return entry;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(_tracks.size())) return;
    Track& t = _tracks[static_cast<std::size_t>(track)];
    for (auto& queued : t.queue) queued->_ended = true;
    t.queue.clear();
    TrackEntryPtr old = std::move(t.current);
    t.current.reset();
    if (old) EndEntry(old);
}

void AnimationState::ClearTracks() {
    // The size is read again on each round, because an End handler may add tracks.
    for (std::size_t i = 0; i < _tracks.size(); ++i) ClearTrack(static_cast<int>(i));
}

TrackEntryPtr AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(_tracks.size())) return nullptr;
    return _tracks[static_cast<std::size_t>(track)].current;
}

void AnimationState::EndEntry(const TrackEntryPtr& entry) {
    // Marked as ended before the raise, so a handler that clears or replaces the track cannot
    // cause a second End.
    if (entry->_ended) return;
    entry->_ended = true;
    entry->_current = false;
    RaiseGuarded<TrackEntry&>(entry->End, *entry);
}

void AnimationState::Update(float delta) {
    // Zero is let through: it still starts a fresh entry and fires its events at time 0.
    if (!std::isfinite(delta) || delta < 0) return;
    const float scaled = delta * _timeScale;
    for (std::size_t i = 0; i < _tracks.size(); ++i) UpdateTrack(i, scaled);
}

void AnimationState::UpdateTrack(std::size_t index, float delta) {
    // A strong copy, since handlers may drop the track's own pointer while the entry is being
    // advanced.
    TrackEntryPtr entry = _tracks[index].current;
    if (!entry) return;
    Advance(entry, delta * entry->_timeScale);
    // Queued entries start once the current one has played up to their delay; the rest of the frame goes on.
    while (index < _tracks.size() && _tracks[index].current == entry && !_tracks[index].queue.empty()) {
        TrackEntryPtr next = _tracks[index].queue.front();
        if (entry->_trackTime + TimeTolerance < next->_delay) break;
        // The excess is turned back into unscaled time and then into the next entry's time. At 2.3
        // with a delay of 2, 0.3 is left; with time scale 2 here and 1 on the next, that entry
        // starts 0.15 in. A time scale of 0 cannot be divided by and passes nothing on.
        double over = entry->_trackTime - next->_delay;
        over = entry->_timeScale != 0 ? over / entry->_timeScale * next->_timeScale : 0.0;
        _tracks[index].queue.pop_front();
        _tracks[index].current = next;
        next->_current = true;
        EndEntry(entry);
        // An End handler may have set or cleared this track; its choice then stands and the
        // leftover time is dropped.
        if (index >= _tracks.size() || _tracks[index].current != next) return;
        // The loop goes on with the entry just started, so one long frame can pass through several
        // short queued entries.
        entry = next;
        Advance(entry, static_cast<float>(std::max(over, 0.0)));
    }
}

// Moves the entry's clock forward, then raises the events and completions that lie in the span
// just covered. Handlers therefore already see the new track time.
void AnimationState::Advance(const TrackEntryPtr& entry, float delta) {
    TrackEntry& e = *entry;
    if (e._ended || !std::isfinite(delta)) return;
    const double before = e._trackTime;
    // Time does not run backwards: a negative time scale holds the entry still.
    const double after = before + std::max(delta, 0.0f);
    e._trackTime = after;
    if (after < 0) return;  // still waiting out its delay
    const bool first = !e._started;
    e._started = true;
    const double from = std::max(before, 0.0);
    const double duration = e._animation->duration;
    // A time point is passed by this update when it lies in (from, after]; the first update includes from.
    auto passes = [&](double t) {
        // The tolerance is on both ends so that a point taken a hair early is not taken twice.
        // With an update ending at 1.0, an event at 1.0000005 fires now; the next update starts
        // from 1.0 and skips it, because it is not beyond 1.000001.
        return (t > from + TimeTolerance || (first && t >= from)) && t <= after + TimeTolerance;
    };
    auto fireEvents = [&](double base) {
        for (const auto& ev : e._animation->events) {
            if (!passes(base + ev.time)) continue;
            RaiseGuarded<TrackEntry&, const EventData&>(e.Event, e, ev);
            // A handler ended this entry, for instance through SetAnimation(). False tells the
            // caller to raise nothing more for it.
            if (e._ended) return false;
        }
        return true;
    };

    // Without a length, events are looked at in the first update only. Complete is raised once for
    // a single play and on each update for a loop.
    if (duration <= 0) {
        if (first && !fireEvents(0)) return;
        if (first || e._loop) RaiseGuarded<TrackEntry&>(e.Complete, e);
        return;
    }
    if (!e._loop) {
        // The track time runs on past the end, because queued delays are measured on it, but
        // nothing more is reported.
        if (before > duration) return;
        if (!fireEvents(0)) return;
        // Complete belongs to the one update that reaches the length: with length 1 and steps of
        // 0.6 it comes on the second step, from 0.6 to 1.2.
        if (before < duration - TimeTolerance && after + TimeTolerance >= duration) RaiseGuarded<TrackEntry&>(e.Complete, e);
        return;
    }
    // Must come before the casts below, since converting a quotient too large for long long is
    // undefined.
    if (after / duration > 1e12) return;  // past any meaningful loop count: keep time, report nothing
    long long kFirst = static_cast<long long>(std::floor(from / duration));
    const long long kLast = static_cast<long long>(std::floor((after + TimeTolerance) / duration));
    // Drops the oldest loops, so the reports still end at the current time.
    if (kLast - kFirst > MaxLoopsPerUpdate) kFirst = kLast - MaxLoopsPerUpdate;
    // Each loop fires its events before its completion. With length 0.5 and a span from 0.4 to
    // 1.3, k runs from 0 to 2: Complete comes at 0.5 and 1.0, and loop 2 only fires its events up
    // to 1.3.
    for (long long k = kFirst; k <= kLast; ++k) {
        const double base = static_cast<double>(k) * duration;
        if (!fireEvents(base)) return;
        const double end = base + duration;
        if (end > from + TimeTolerance && end <= after + TimeTolerance) {
            RaiseGuarded<TrackEntry&>(e.Complete, e);
            if (e._ended) return;
        }
    }
}

// --- SkeletonAnimation

SkeletonAnimation::SkeletonAnimation()
    : _skeleton(std::make_unique<SkeletonInstance>(nullptr)),
      _state(std::make_unique<Skeleton::AnimationState>(_skeleton->DataPtr())) {}

bool SkeletonAnimation::SetSkeletonData(std::string_view name) {
    auto data = SkeletonData::Find(name);
    // An unknown name leaves the present skeleton and its tracks as they are.
    if (!data) {
        LogError("skeleton data " + Quoted(name) + " is not registered.");
        return false;
    }
    SetSkeletonData(std::move(data));
    return true;
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    // Has to be read before the move below empties the pointer.
    _hasData = data != nullptr;
    _skeleton = std::make_unique<SkeletonInstance>(std::move(data));
    // Takes the data from the instance, so both use the same description, including the empty one
    // that replaces null. Pointers to the earlier instance and state are no longer valid after
    // this.
    _state = std::make_unique<Skeleton::AnimationState>(_skeleton->DataPtr());
}

void SkeletonAnimation::Update() { _state->Update(Engine::Time::DeltaTime()); }

}  // namespace Skeleton
