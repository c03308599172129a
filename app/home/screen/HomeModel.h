#pragma once
// The home screen's model: the server calls the home screen makes itself (the reports around a song's download,
// the event data, the take-over code), the way out to the logo, and the choice of the heroine's talk before the
// next song: a special day's talk once, then the talks queued by item changes, then a random pool of the home
// talks whose condition holds (the master home talks, whose text is the master text of the talk's id).
//
// Each server call's endpoint wrapper is shared with the call, so an answer that arrives after the model has gone
// ends the waiting task cancelled instead of resuming the model. Main loop only.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/api/AccountAPI.h"
#include "app/api/EventAPI.h"
#include "app/api/MusicAPI.h"
#include "framework/ModelBase.h"
#include "platform/core/DateTime.h"
#include "platform/tasks/Task.h"

class HomeModel final : public Orvane::ModelBase {
public:
    // A talk request this soon after the last voice says nothing.
    static constexpr double VoiceIntervalSec = 5.0;

    // The special-day talk, then initialised.
    void Initialize() override;
    // The talk of today's special day (month * 100 + day of the server clock; 1 to 3 January count as 1 January,
    // 24 and 25 December as 24 December): the first home talk of that condition, else none.
    void CheckSpecialDayTalk();
    // Every home talk whose condition is this item goes to the front of the priority talks, in table order (the
    // last row ends up first). Repeated changes queue the same talks again.
    void SetPriorityTalk(std::int32_t itemId);
    // The talk before the next song: (text, voice cue). The special-day talk once, unchecked; else a random draw
    // from the priority talks, or from the pool (refilled with the talks of condition 0 and up when empty),
    // whose drawn ids go for good; a talk that fails its condition is discarded and the draw goes on. The pool
    // is refilled at most once a request: when the lists run out without a passing talk the answer is empty,
    // which says nothing.
    std::pair<std::string, std::string> GetConditionTalk(std::int32_t nextSongId);
    // The talk's text (the master text of its id) and voice cue; empty for an id the table lacks.
    std::pair<std::string, std::string> TalkIdToTextAndCue(std::int32_t talkId) const;
    // Whether the talk may be said now: by its condition's ten-thousands (3 the worn costume, 4 a placed
    // accessory, 5 the shown spot, 6 the next song); conditions 1 to 9999 (the special days) never, any other
    // always. An id the table lacks never passes.
    bool CheckTalkCondition(std::int32_t talkId, std::int32_t nextSongId) const;

    std::int32_t SpecialTalkId() const { return _specialTalkId; }
    const std::vector<std::int32_t>& PriorityTalkIds() const { return _priorityTalkIds; }
    const std::vector<std::int32_t>& HomeTalkIds() const { return _homeTalkIds; }
    // The last voice's time; nothing records it yet, so the interval never holds a talk back.
    Sys::DateTime TimLastVoice;

    // "/music/start_download" and "/music/end_download" for the song: the calls' success.
    Tasks::Task<bool> StartDownload(std::int32_t songId);
    Tasks::Task<bool> EndDownload(std::int32_t songId);
    // The running event; on success the user's buff rate from the event's buffs.
    Tasks::Task<bool> GetEventData();
    Tasks::Task<bool> GetTakeOverCode();
    // Leaves the home scene for the logo through the tapping game's way out; nothing when it is absent.
    Tasks::Task<void> LogOut();

private:
    template <class Api>
    static Tasks::Task<bool> Send(std::shared_ptr<Api> api, Tasks::Task<bool> call, Tasks::CancellationToken destroyed);

    std::shared_ptr<MusicAPI> _musicAPI = std::make_shared<MusicAPI>();
    std::shared_ptr<EventAPI> _eventAPI = std::make_shared<EventAPI>();
    std::shared_ptr<AccountAPI> _accountAPI = std::make_shared<AccountAPI>();
    std::int32_t _specialTalkId = 0;
    std::vector<std::int32_t> _priorityTalkIds;
    std::vector<std::int32_t> _homeTalkIds;
};
