#pragma once
// The parameter records of dialog openings. An opener makes a record for one opening; views do not keep it.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Object.h"

namespace Orvane {

class DialogButton;

class DialogParameterBase {
public:
    virtual ~DialogParameterBase() = default;
};

// The record of the framework's plain dialog view.
class DialogParameter : public DialogParameterBase {
public:
    DialogParameter() = default;
    DialogParameter(std::string title, std::string body) : Title(std::move(title)), Body(std::move(body)) {}
    std::string Title;
    std::string Body;
};

using DialogParameterPtr = std::shared_ptr<DialogParameterBase>;
// The button callback of one opening; the button is the DialogButton of the pressed button (null when the view
// has none authored).
using DialogClick = std::function<void(const Engine::Ref<DialogButton>&)>;

}  // namespace Orvane
