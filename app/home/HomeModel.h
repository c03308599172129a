#pragma once
// The home screen's model: the server calls the home screen makes itself (the reports around a song's download,
// the event data, the take-over code), the way out to the logo, and the heroine's talk state. The talk's choice
// comes with its own screen: for now the special-day check and the talk answer are empty, and the items of the
// priority talks are only recorded.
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
#include "platform/tasks/Task.h"

class HomeModel final : public Orvane::ModelBase {
public:
    // The special-day talk, then initialised.
    void Initialize() override;
    void CheckSpecialDayTalk() {}
    // The heroine's next talk is about this item.
    void SetPriorityTalk(std::int32_t itemId) { _priorityTalkItems.push_back(itemId); }
    const std::vector<std::int32_t>& PriorityTalkItems() const { return _priorityTalkItems; }
    // The talk before the next song: (text, voice cue); empty while no talk is chosen.
    std::pair<std::string, std::string> GetConditionTalk(std::int32_t nextSongId);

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
    std::vector<std::int32_t> _priorityTalkItems;
};
