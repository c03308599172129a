#pragma once
// The title screen's model: the shipped local texts, the saved user's identification key, the server information
// (twice per title start: once here, once in the pre-login), and the pre-login itself: the master data (downloaded
// through this model's app endpoint wrapper when the stored archive is missing or unusable), the ad service, the
// song cue sheets, the fever gauge levels, the limit-over table and the session; then the login or sign-up and the
// calls of the hand-over.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "app/api/BasicAPI.h"
#include "app/api/EventAPI.h"
#include "app/api/HomeAPI.h"
#include "app/api/LoginAPI.h"
#include "app/api/MissionAPI.h"
#include "app/api/StoryAPI.h"
#include "framework/ModelBase.h"
#include "platform/core/NullableString.h"
#include "platform/tasks/Task.h"

class TitleModel final : public Orvane::ModelBase {
public:
    // The local master tables, the saved identification key (when a user is saved), then the server information;
    // IsNeedUpdate from its forced-update flag. False when the local tables or the server call failed.
    Tasks::Task<bool> InitializeAsync();
    // The server information again, the master data with this model's download installed as the loader's
    // download, the ad service, the song cue sheets, the gauge levels, the limit-over table, then the session.
    // False when the server information, the master data or the session failed.
    Tasks::Task<bool> PreLogin();

    // The login ("/account/login" with the saved uuid and user id, language "ja") and the sign-up
    // ("/account/sign_up", nickname "nickname" and the app's platform): (success, result code).
    Tasks::Task<std::pair<bool, std::int32_t>> Login();
    Tasks::Task<std::pair<bool, std::int32_t>> SignIn();
    // The hand-over's calls, each storing its answer in the runtime store; true on success. The event data also
    // recompute the user event's buff rate from the event's buffs.
    Tasks::Task<bool> GetMissions();
    Tasks::Task<bool> GetHomeInfo();
    Tasks::Task<bool> GetEventData();
    Tasks::Task<bool> GetStoryList();

    // The result code of the pre-login's server-information call (0 on success or before it ran).
    std::int32_t PreLoginServerInfoCode() const { return _preLoginServerInfoCode; }

    Sys::NullableString IdentificationId = std::string();
    bool IsNeedUpdate = false;

private:
    // Shared with the calls under way and the installed download, so that it outlives them when the scene goes.
    std::shared_ptr<BasicAPI> _basicApi = std::make_shared<BasicAPI>();
    std::shared_ptr<LoginAPI> _loginApi = std::make_shared<LoginAPI>();
    std::shared_ptr<MissionAPI> _missionApi = std::make_shared<MissionAPI>();
    std::shared_ptr<HomeAPI> _homeApi = std::make_shared<HomeAPI>();
    std::shared_ptr<EventAPI> _eventApi = std::make_shared<EventAPI>();
    std::shared_ptr<StoryAPI> _storyApi = std::make_shared<StoryAPI>();
    std::int32_t _preLoginServerInfoCode = 0;
};
