#pragma once
// Stand-ins for the engine's camera and audio listener until the engine carries its own: the framework only
// needs to find cameras and to switch a listener on and off.

#include "platform/engine/Component.h"

namespace Orvane {

class AudioListener : public Engine::Component {};
class Camera : public Engine::Component {};

}  // namespace Orvane
