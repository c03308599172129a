#pragma once
// The 2D skeletal animation runtime, headless: skeleton data (slots, attachments, skins, animations with their
// lengths and timeline events), a skeleton instance whose slots show attachments by name, and an animation
// state with tracks that plays animations on engine time. Nothing is drawn; the state's timing, callbacks and
// the slots' attachments are what the game observes.
//
// Errors that come from content (an unknown skeleton, skin, animation, slot or attachment name) are logged and
// the call does nothing (returning false or null); they never throw.

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"

namespace Skeleton {

struct SlotData {
    std::string name;
    std::string defaultAttachment;         // shown in the setup pose; empty: nothing
    std::vector<std::string> attachments;  // the attachment names this slot can show
};

struct SkinData {
    std::string name;
    std::map<std::string, std::string> attachments;  // slot name -> attachment shown with this skin
};

// A timeline event of an animation, raised when playback passes its time.
struct EventData {
    std::string name;
    float time = 0;  // seconds from the animation's start
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct AnimationData {
    std::string name;
    float duration = 0;  // seconds
    std::vector<EventData> events;
};

// Where an attachment is drawn, in the figure's own units: the figure's box is one unit across, centred on the
// figure's origin, y up. Only the window backend reads it; the runtime itself draws nothing.
struct AttachmentPlacement {
    float x = 0, y = 0;           // the centre
    float width = 0, height = 0;  // the size
    Engine::Color color{0.8f, 0.8f, 0.8f, 1};  // the box drawn while there is no picture
    Engine::SpritePtr picture;    // optional
};

struct SkeletonData {
    std::string name;
    std::vector<SlotData> slots;
    std::vector<SkinData> skins;
    std::vector<AnimationData> animations;
    // Attachment name -> its placement; optional. A figure whose data place none is drawn as one labelled box.
    std::map<std::string, AttachmentPlacement, std::less<>> placements;

    const SlotData* FindSlot(std::string_view slot) const;
    const SkinData* FindSkin(std::string_view skin) const;
    const AnimationData* FindAnimation(std::string_view animation) const;
    const AttachmentPlacement* FindPlacement(std::string_view attachment) const;

    // The registry of skeleton data by name (cleared by an engine reset). Registering a name again replaces it.
    static void Register(SkeletonData data);
    static std::shared_ptr<const SkeletonData> Find(std::string_view name);
    static void Unregister(std::string_view name);
};

class Slot {
public:
    explicit Slot(const SlotData& data) : _data(&data) {}
    const std::string& Name() const { return _data->name; }
    const SlotData& Data() const { return *_data; }
    // The attachment shown; empty when none.
    const std::string& Attachment() const { return _attachment; }

private:
    friend class SkeletonInstance;
    const SlotData* _data;
    std::string _attachment;
};

// One skeleton's pose: the skin and what each slot shows.
class SkeletonInstance {
public:
    explicit SkeletonInstance(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *_data; }
    const std::shared_ptr<const SkeletonData>& DataPtr() const { return _data; }

    // Selects a skin by name and shows its attachments in the slots it names; an empty name selects no skin.
    bool SetSkin(std::string_view skin);
    const SkinData* Skin() const { return _skin; }
    // Every slot shows its setup attachment: the skin's one for that slot when the skin names one, else the
    // slot's default.
    void SetSlotsToSetupPose();
    // Shows an attachment in a slot; an empty name clears the slot.
    bool SetAttachment(std::string_view slot, std::string_view attachment);
    Slot* FindSlot(std::string_view slot);
    const Slot* FindSlot(std::string_view slot) const;
    // The attachment the slot shows (empty when none or when there is no such slot).
    std::string GetAttachment(std::string_view slot) const;
    const std::vector<Slot>& Slots() const { return _slots; }

private:
    bool Knows(const SlotData& slot, std::string_view attachment) const;
    std::shared_ptr<const SkeletonData> _data;
    const SkinData* _skin = nullptr;
    std::vector<Slot> _slots;
};

class AnimationState;

// One animation played on a track. Handlers may change the state (set or clear animations) while they run.
class TrackEntry {
public:
    const std::string& AnimationName() const { return _animation->name; }
    float AnimationDuration() const { return _animation->duration; }
    int TrackIndex() const { return _track; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale; }
    // Seconds of track time this entry has played (its own time scale applied); negative while it waits
    // out a delay on an empty track.
    float TrackTime() const { return static_cast<float>(_trackTime); }
    // For a queued entry: the previous entry's track time at which this one starts.
    float Delay() const { return _delay; }
    // The position in the animation: track time wrapped for a looping entry, held at the end otherwise.
    float AnimationTime() const;
    // Played to its end at least once.
    bool IsComplete() const { return _trackTime >= _animation->duration && _started; }
    bool IsCurrent() const { return _current; }
    bool HasEnded() const { return _ended; }

    // At the end of each loop of a looping entry; once for a non-looping one.
    Sys::Event<TrackEntry&> Complete;
    // When the entry stops being played: replaced, cleared or followed by a queued entry.
    Sys::Event<TrackEntry&> End;
    // A timeline event of the animation was passed.
    Sys::Event<TrackEntry&, const EventData&> Event;

private:
    friend class AnimationState;
    std::shared_ptr<const SkeletonData> _data;  // keeps _animation alive
    const AnimationData* _animation = nullptr;
    int _track = 0;
    bool _loop = false;
    float _timeScale = 1;
    double _trackTime = 0;  // summed in double: frame times must add up to round lengths
    float _delay = 0;
    bool _started = false;  // has advanced past time 0 at least once
    bool _current = false;
    bool _ended = false;
};

using TrackEntryPtr = std::shared_ptr<TrackEntry>;

class AnimationState {
public:
    // Track indices run from 0 to MaxTracks - 1.
    static constexpr int MaxTracks = 16;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // Plays an animation on a track now, replacing the current entry (which ends) and dropping the queue.
    TrackEntryPtr SetAnimation(int track, std::string_view animation, bool loop);
    // Queues an animation after the last entry of the track. delay <= 0: it starts when the last entry ends
    // (the end of its current loop when it loops) plus delay; delay > 0: that many seconds after the last
    // entry's start. On an empty track the entry starts after `delay` seconds.
    TrackEntryPtr AddAnimation(int track, std::string_view animation, bool loop, float delay);
    void ClearTrack(int track);
    void ClearTracks();
    TrackEntryPtr GetCurrent(int track) const;

    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale; }

    // Advances every track by delta seconds × TimeScale × each entry's time scale.
    void Update(float delta);

private:
    struct Track {
        TrackEntryPtr current;
        std::deque<TrackEntryPtr> queue;
    };
    TrackEntryPtr MakeEntry(int track, std::string_view animation, bool loop);
    bool CheckTrack(int track) const;
    void UpdateTrack(std::size_t index, float delta);
    void Advance(const TrackEntryPtr& entry, float delta);
    void EndEntry(const TrackEntryPtr& entry);

    std::shared_ptr<const SkeletonData> _data;
    std::vector<Track> _tracks;
    float _timeScale = 1;
};

// The component that plays a skeleton: its state advances in Update by Time::DeltaTime.
class SkeletonAnimation : public Engine::Component {
public:
    SkeletonAnimation();
    // Takes the registered skeleton data of that name (a fresh pose and state); logged and false when unknown.
    bool SetSkeletonData(std::string_view name);
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    bool HasData() const { return _hasData; }

    SkeletonInstance& Skeleton() { return *_skeleton; }
    Skeleton::AnimationState& AnimationState() { return *_state; }

protected:
    void Update() override;

private:
    std::unique_ptr<SkeletonInstance> _skeleton;
    std::unique_ptr<Skeleton::AnimationState> _state;
    bool _hasData = false;
};

}  // namespace Skeleton
