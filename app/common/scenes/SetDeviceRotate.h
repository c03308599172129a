#pragma once
// An orientation switch: ToggleRotate turns a portrait screen to landscape left (allowing only the two landscape
// orientations) and anything else to portrait (allowing only the two portrait ones). The orientation and the
// auto-rotation permissions of the scene's start are restored when the component is destroyed.

#include "platform/engine/Component.h"
#include "platform/engine/Screen.h"

namespace Orvane {

class SetDeviceRotate : public Engine::Component {
public:
    void ToggleRotate();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool _portrait = true, _portraitUpsideDown = false, _landscapeLeft = false, _landscapeRight = false;
    Engine::ScreenOrientation _default = Engine::ScreenOrientation::Portrait;
    bool _saved = false;
};

}  // namespace Orvane
