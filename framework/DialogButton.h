#pragma once
// What a dialog button reports when pressed: its kind, and a tag that tells apart several buttons of kind Other.

#include <string>

#include "framework/ComponentBase.h"

namespace Orvane {

enum class DialogButtonType { Decision = 0, Cancel = 1, Close = 2, Other = 3 };

class DialogButton : public ComponentBase {
public:
    DialogButtonType ButtonType() const { return _type; }
    const std::string& OtherButtonTag() const { return _otherButtonTag; }

    // Authored by the template builder.
    DialogButtonType _type = DialogButtonType::Decision;
    std::string _otherButtonTag;
};

}  // namespace Orvane
