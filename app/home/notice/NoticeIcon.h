#pragma once
// One notice badge: a small picture on a home-screen widget that shows something waits there. The notice
// presenter shows and hides it; a badge without its picture ignores both.

#include "framework/ComponentBase.h"
#include "platform/engine/UiGraphics.h"

class NoticeIcon : public Orvane::ComponentBase {
public:
    // Enables or disables the picture.
    void ShowNoticeIcon(bool isShow) {
        if (_imgNoticeIcon) _imgNoticeIcon->SetEnabled(isShow);
    }
    bool IsShown() const { return _imgNoticeIcon && _imgNoticeIcon->Enabled(); }

    // Authored by the template builder.
    Engine::Ref<Engine::UI::Image> _imgNoticeIcon;
};
