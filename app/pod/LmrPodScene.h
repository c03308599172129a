#pragma once
// The music player scene's content: its view (a canvas of its own), model and presenter under the scene root.

#include "platform/engine/GameObject.h"

namespace LmrPodScene {
void Build(Engine::GameObject& root);
}
