#pragma once
// A finished reward-dialog record together with the id of the reward it reports, for a flow that marks the
// reward on its own screen before it opens the dialog.

#include <cstdint>
#include <memory>

#include "app/common/ui/ReceivingViewParameter.h"

class ReceivingSuccessParameter {
public:
    std::int32_t RewardId = 0;
    std::shared_ptr<ReceivingViewParameter> ViewParameter;
};
