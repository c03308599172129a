#pragma once
// A text-only view: Refresh writes the text into its one label, when the label is there.

#include <memory>
#include <string>

#include "framework/ViewBase.h"
#include "platform/engine/UiGraphics.h"

class LogItemView final : public Orvane::ViewBase<std::string> {
public:
    // A none text clears the label.
    void Refresh(std::shared_ptr<std::string> text) override;
    using Orvane::ViewBase<std::string>::Refresh;

    Engine::Ref<Engine::UI::Text> _text;  // authored
};
