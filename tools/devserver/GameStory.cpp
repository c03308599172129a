// Stories: the list of the master story table, the reading approval and the stories read.

#include "tools/devserver/GameInternal.h"

#include <algorithm>

namespace DevServer {

namespace {

constexpr std::int32_t HomeLevelCondition = 3;

std::int64_t NowSeconds() { return Sys::DateTime::UtcNow().ToUnixTimeSeconds(); }

// A time of the master table (seconds since 1970, UTC); none for a value no date can hold.
std::optional<Sys::DateTime> MasterTime(std::int64_t seconds) {
    try {
        return Sys::DateTime::FromUnixTimeSeconds(seconds);
    } catch (const Sys::ArgumentOutOfRangeException&) {
        return std::nullopt;
    }
}

// Listed from start_at on, until end_at (0: no end).
bool IsOpen(const MasterData::Story& story, std::int64_t now) {
    return story.StartAt() <= now && (story.EndAt() == 0 || now < story.EndAt());
}

// Every condition row of the story must hold. The devserver tracks only the home level (kind 3); rows of the
// other kinds name progress it does not keep, so they count as held.
bool ConditionsHold(const GameTables& tables, const GameUser& user, std::int32_t storyId) {
    for (const auto& condition : tables.Rows<MasterData::StoryConditions>()) {
        if (condition.StoryId() != storyId) continue;
        if (condition.Conditions() == HomeLevelCondition && user.Home.Level < condition.Val()) return false;
    }
    return true;
}

}  // namespace

Answer GameState::StoryList(const Request& request) {
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    const std::int64_t now = NowSeconds();
    M::GetStoryListResponse answer;
    answer.StoryList = std::make_shared<std::vector<std::shared_ptr<M::Story>>>();
    for (const auto& row : Tables().Rows<MasterData::Stories>()) {
        if (!IsOpen(row, now)) continue;
        auto story = std::make_shared<M::Story>();
        story->Id = row.Id();
        story->TitleKey = row.TitleKey();
        story->StoryImage = row.StoryImage();
        story->ConditionKey = row.ConditionKey();
        story->StartAt = MasterTime(row.StartAt());
        // The client reads "view_at" of every story; 0 reads as 1970, that is viewable at once.
        story->ViewAt = MasterTime(row.ViewAt());
        if (row.EndAt() != 0) story->EndAt = MasterTime(row.EndAt());
        // "is_browsed" is the server's leave to read (the client checks "view_at" itself); "is_new" marks a
        // story the user has not read to its end.
        story->IsBrowsed = ConditionsHold(Tables(), *user, row.Id());
        story->IsNew = std::find(user->BrowsedStories.begin(), user->BrowsedStories.end(), row.Id()) ==
                       user->BrowsedStories.end();
        answer.StoryList->push_back(story);
    }
    return Answer::Ok(Write(answer));
}

Answer GameState::StoryApproval(const Request& request) {
    const auto body = Read<M::ReadStoryApprovalRequest>(request);
    if (!body.StoryId) return Bad("no story id");
    const auto row = Tables().Row<MasterData::Stories>(*body.StoryId);
    if (!row) return Answer::Error(GameCodes::UnknownEntry, "unknown story");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    const std::int64_t now = NowSeconds();
    M::ReadStoryApprovalResponse answer;
    answer.IsApproval = IsOpen(*row, now) && row->ViewAt() <= now && ConditionsHold(Tables(), *user, row->Id());
    return Answer::Ok(Write(answer));
}

Answer GameState::BrowsedStory(const Request& request) {
    const auto body = Read<M::BrowsedStoryRequest>(request);
    if (!body.StoryId) return Bad("no story id");
    if (!Tables().Row<MasterData::Stories>(*body.StoryId)) return Answer::Error(GameCodes::UnknownEntry, "unknown story");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    auto& read = user->BrowsedStories;
    if (std::find(read.begin(), read.end(), *body.StoryId) == read.end()) read.push_back(*body.StoryId);
    M::SetTakeOverPasswordResponse answer;
    answer.UserId = user->User.UserId;
    return Answer::Ok(Write(answer));
}

}  // namespace DevServer
