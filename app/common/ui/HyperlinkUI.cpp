#include "app/common/ui/HyperlinkUI.h"

#include "app/common/ext/Utils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/UiGraphics.h"

void HyperlinkUI::OnPointerClick(Engine::PointerEventData& data) {
    auto text = GetComponent<Engine::UI::Text>();
    if (!text) return;
    // The label finds the link under a screen point through its own canvas (and that canvas's camera).
    const std::string link = text->LinkAt(data.position);
    if (!link.empty()) Utils::OpenURL(link);
}
