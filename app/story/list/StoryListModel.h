#pragma once
// The story list's model: the load of the user's story list, sent row by row, and the server's approval before a
// story opens.

#include <cstdint>
#include <memory>

#include "Server/Models/StoryModels.h"
#include "app/api/StoryAPI.h"
#include "framework/ModelBase.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/Task.h"

class StoryListModel final : public Orvane::ModelBase {
public:
    StoryListModel();

    // Loads the list; on success every story of the runtime store, in its order, on OnAddStoryItem, then one
    // OnEndInitialize signal, and true. On failure nothing is sent and the answer is false.
    Tasks::Task<bool> InitializeAsync();
    // True exactly when the server's call succeeded and approved the story.
    Tasks::Task<bool> ReadStoryApproval(std::int32_t storyId);

    Rx::Observable<std::shared_ptr<Server::Models::Story>> OnAddStoryItem() const { return _subAddStoryItem; }
    Rx::Observable<Rx::Unit> OnEndInitialize() const { return _subEndInitialize; }

private:
    Rx::Subject<std::shared_ptr<Server::Models::Story>> _subAddStoryItem;
    Rx::Subject<Rx::Unit> _subEndInitialize;
    std::shared_ptr<StoryAPI> _storyApi;
};
