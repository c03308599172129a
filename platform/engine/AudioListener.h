#pragma once
// The component that hears the game's sound. Headless it plays nothing; what matters is whether one exists
// and is enabled (the framework keeps exactly one enabled listener).

#include "platform/engine/Component.h"

namespace Engine {

class AudioListener : public Component {};

}  // namespace Engine
