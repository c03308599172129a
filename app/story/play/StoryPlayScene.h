#pragma once
// The story player scene's content: its view, model and presenter under the scene root.

#include "platform/engine/GameObject.h"

namespace StoryPlayScene {
void Build(Engine::GameObject& root);
}
