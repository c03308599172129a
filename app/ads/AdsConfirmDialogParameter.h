#pragma once
// The record of one opening of the ad confirm dialog: the common dialog's record with the comeback layout switch
// and the skip tickets the player owns.

#include <cstdint>

#include "app/common/ui/CommonDialogParameter.h"

class AdsConfirmDialogParameter : public CommonDialogParameter {
public:
    bool IsComeback = false;
    std::int32_t SkipTicketNum = 0;  // item 13001
};
