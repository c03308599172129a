// Missions: the counters the client reports, and the rewards of reached missions.

#include "tools/devserver/GameInternal.h"

#include <algorithm>

namespace DevServer {

// Each handler finds the caller's user under _mutex, works on that user's Missions in place and
// answers with copies. A mission's State goes from 1 to 2 when a reported counter reaches its
// goal, and from 2 to 3 when its reward is collected. Collecting accepts state 2 only, so the goal
// must have been reached in an earlier call. The lock is held until the answer has been
// serialized.
Answer GameState::UserMissions(const Request& request) {
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    M::GetUserMissionsResponse answer;
    answer.UserMissions = ShareList(user->Missions);
    return Answer::Ok(Write(answer));
}

// An id the user has no mission for is not an error: the answer is Ok with an empty list.
Answer GameState::AchieveMission(const Request& request) {
    const auto body = Read<M::AchieveMissionRequest>(request);
    if (body.Value < 0) return Bad("value out of range");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    M::GetUserMissionsResponse answer;
    answer.UserMissions = std::make_shared<std::vector<std::shared_ptr<M::UserMission>>>();
    for (auto& mission : user->Missions) {
        if (mission.MissionId != body.MissionId) continue;
        // The client reports the counter's absolute value; the goal is the master row's conditional_num.
        const auto row = Tables().Row<MasterData::Missions>(mission.MissionId);
        // Without a master row there is no goal to compare with, so the record keeps its old
        // counter and is left out of the answer.
        if (!row) continue;
        mission.ConditionalCount = body.Value;
        // With a goal of 10, a report of 10 moves state 1 to 2. A later report of 4 lowers the
        // counter but leaves the state at 2, and a collected mission (3) is not reopened.
        if (mission.State == 1 && body.Value >= row->ConditionalNum()) mission.State = 2;
        answer.UserMissions->push_back(Share(mission));
    }
    return Answer::Ok(Write(answer));
}

Answer GameState::ReceiveMissionRewards(const Request& request) {
    const auto body = Read<M::ReceiveMissionRewardsRequest>(request);
    if (!body.MissionIds || body.MissionIds->empty() || body.MissionIds->size() > 1000) return Bad("no missions");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    // These point into user->Missions, so nothing called before the payment loop ends may add or
    // remove missions.
    std::vector<M::UserMission*> chosen;
    for (std::int32_t id : *body.MissionIds) {
        M::UserMission* found = nullptr;
        for (auto& mission : user->Missions)
            if (mission.MissionId == id && mission.State == 2) found = &mission;
        // Ids 5, 5 find the same record twice and are refused. Payment starts only after this
        // loop, so a refusal leaves every mission unpaid.
        if (!found || std::find(chosen.begin(), chosen.end(), found) != chosen.end())
            return Answer::Error(GameCodes::MissionNotAchieved, "mission not achieved");
        chosen.push_back(found);
    }
    M::ReceiveMissionRewardsResponse answer;
    answer.UserMissions = std::make_shared<std::vector<std::shared_ptr<M::UserMission>>>();
    std::int32_t changed = 0;
    for (auto* mission : chosen) {
        // The reward of the master row goes straight to the holdings; a song already held becomes points and is
        // counted in "change_count", as in the present box.
        const auto row = Tables().Row<MasterData::Missions>(mission->MissionId);
        if (row && row->RewardItemId() > 0 && row->RewardItemNum() > 0 &&
            GrantOrChange(*user, row->RewardItemId(), row->RewardItemNum()))
            ++changed;
        // State 3 keeps the mission from being chosen again. It is set even when the master row is
        // gone or names no reward.
        mission->State = 3;
        mission->AchievedTimes += 1;
        mission->LastAchievedAt = Sys::DateTime::Now();
        answer.UserMissions->push_back(Share(*mission));
    }
    answer.User = Share(user->User);
    answer.UserItems = ShareList(user->Items);
    answer.UserLevelItems = ShareList(user->LevelItems);
    answer.UserMusics = ShareList(user->Musics);
    answer.ChangeCount = changed;
    return Answer::Ok(Write(answer));
}

}  // namespace DevServer
