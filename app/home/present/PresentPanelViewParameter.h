#pragma once
// One row of the present box.

#include <cstdint>
#include <string>

class PresentPanelViewParameter {
public:
    std::string IconSpriteName;   // the icon's resource address
    std::string NameText;         // the item's name with its count
    std::string DescriptionText;  // the reason of the delivery
    std::string TimeLabel;        // "受取期限：" (waiting) or "受取日時：" (received); empty without a time
    std::string TimeText;
    bool IsActiveButton = false;  // the row's receive button shows
    std::int32_t PresentId = 0;
};
