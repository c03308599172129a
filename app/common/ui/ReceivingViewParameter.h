#pragma once
// The record of one opening of the reward-received dialog (ReceivingView): one item with its icon and a line of
// text (the single layout), or several lines with a supplement under them (the bulk layout), and in either
// layout an extra line about the rewards the server changed on receipt. The openers set the title, button A's
// label, no button B and no back-area close; everything else keeps the common dialog's creation values.

#include <cstdint>
#include <string>

#include "app/common/ui/CommonDialogParameter.h"
#include "platform/core/NullableString.h"
#include "platform/engine/Sprite.h"

class ReceivingViewParameter : public CommonDialogParameter {
public:
    Engine::SpritePtr IconSprite;                 // the single layout's icon; none leaves the icon without a picture
    Sys::NullableString ReceivingContentText;     // the single layout's line, or the bulk layout's lines
    Sys::NullableString SupplementText;           // under the bulk lines; the single layout never shows it
    bool IsBulkReceiving = false;                 // false: the single layout
    Sys::NullableString ChangePointText = "";     // shown only when neither null nor empty

    // The count of a received item as the reward texts show it: hearts (item 10001) in the readable large-number
    // form ("12.35k"), any other item in plain decimal digits.
    static std::string CountText(std::int32_t itemId, double count);
};
