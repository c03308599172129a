#pragma once
// Clickable links in a text: a click on the label opens the link id under the pointer (rich-text link tags) as
// a URL. No link there: nothing.

#include "platform/engine/Component.h"
#include "platform/engine/EventSystem.h"

class HyperlinkUI : public Engine::Component, public Engine::IPointerClickHandler {
public:
    void OnPointerClick(Engine::PointerEventData& data) override;
};
