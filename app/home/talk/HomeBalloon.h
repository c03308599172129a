#pragma once
// The heroine's speech balloon on the home screen: a talk's text shown for LmrConst::HomeTalkShowSec. It grows
// from nothing over the first 0.1 s, shrinks to nothing over the last 0.1 s and hides when its time is out; a
// new text starts the time again. Its frame rule runs while the balloon is shown.

#include <string>

#include "framework/ComponentBase.h"
#include "platform/engine/UiGraphics.h"

class HomeBalloon final : public Orvane::ComponentBase {
public:
    // Seconds of the growth and of the shrink.
    static constexpr float ScaleSec = 0.1f;

    // Shows the text from scale 0 for the whole show time.
    void SetText(const std::string& talk);
    float LeftSec() const { return _leftSec; }
    float Scale() const { return _scale; }

    // Authored in the layout.
    Engine::Ref<Engine::UI::Text> _txtTalk;

protected:
    void Update() override;

private:
    float _leftSec = 0;
    float _scale = 0;
};
