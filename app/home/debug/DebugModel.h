#pragma once
// The home debug menu's model: the developer grant of an item through the server's debug endpoint.

#include <cstdint>
#include <memory>

#include "app/api/DebugAPI.h"
#include "framework/ModelBase.h"
#include "platform/tasks/Task.h"

class DebugModel final : public Orvane::ModelBase {
public:
    void Initialize() override {}

    // Grants `count` of the item: paid gems (11001) are granted as free gems (11002); a count of 0 or an id the
    // master item table lacks sends nothing. Otherwise it waits for the server's answer, which the endpoint
    // wrapper stores; the result is not looked at (a refusal has shown the call queue's error dialog). Ends
    // quietly (cancelled) when the model goes during the call.
    Tasks::Task<void> AddItemNum(std::int32_t itemId, std::int32_t count);

    // The item actually granted for a requested id.
    static std::int32_t GrantedItemId(std::int32_t itemId);

private:
    // Shared with the calls under way, so a scene change during a call frees nothing in use.
    std::shared_ptr<DebugAPI> _debugAPI = std::make_shared<DebugAPI>();
};
