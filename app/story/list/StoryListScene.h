#pragma once
// The story list scene's content: its view, model and presenter under the scene root.

#include "platform/engine/GameObject.h"

namespace StoryListScene {
void Build(Engine::GameObject& root);
}
