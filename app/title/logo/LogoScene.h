#pragma once
// The logo scene's content: its model, view and presenter under the scene root.

#include "platform/engine/GameObject.h"

namespace LogoScene {
void Build(Engine::GameObject& root);
}
