/*
 * Fetches the story list through the API, then replays the runtime store to subscribers, who must
 * therefore subscribe before the load starts.
 */
#include "app/story/list/StoryListModel.h"

#include <utility>
#include <vector>

#include "app/common/state/RuntimeData.h"

StoryListModel::StoryListModel() : _storyApi(std::make_shared<StoryAPI>()) {}

Tasks::Task<bool> StoryListModel::InitializeAsync() {
    Engine::Ref<StoryListModel> self(this);
    // The wrapper lives as long as its call, whatever becomes of the model.
    std::shared_ptr<StoryAPI> api = _storyApi;
    const bool loaded = co_await api->GetStoryList();
    // Tested before the subjects are used, since the model may have been destroyed during the
    // call.
    if (!self || !loaded) co_return false;
    // Loops over its own copy, so a subscriber that changes the store cannot disturb the
    // iteration.
    const std::vector<std::shared_ptr<Server::Models::Story>> stories = RuntimeData::Instance().Storys.Data();
    for (const auto& story : stories) _subAddStoryItem.OnNext(story);
    _subEndInitialize.OnNext(Rx::Unit{});
    co_return true;
}

Tasks::Task<bool> StoryListModel::ReadStoryApproval(std::int32_t storyId) {
    std::shared_ptr<StoryAPI> api = _storyApi;
    const std::pair<bool, bool> answer = co_await api->ReadStoryApproval(storyId);
    co_return answer.first && answer.second;
}
