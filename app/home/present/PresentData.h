#pragma once
// One entry of the present box, made from a delivery record of the runtime store.

#include <cstdint>
#include <optional>
#include <string>

#include "app/home/present/PresentType.h"
#include "platform/core/DateTime.h"

class PresentData {
public:
    ::PresentType PresentType = ::PresentType::Item;
    std::int32_t ItemId = 0;
    double ItemsCount = 0;
    std::int32_t PresentId = 0;                // the delivery's id
    std::string Reason;                        // the text of the delivery's reason id + 1900
    std::optional<Sys::DateTime> DateTime;     // the receipt deadline (waiting) or the receipt time (received)
};
