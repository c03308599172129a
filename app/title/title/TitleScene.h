#pragma once
// The title scene's content: the title screen (its view, model and presenter) and the download overlay above it.

#include "platform/engine/GameObject.h"

namespace TitleScene {
void Build(Engine::GameObject& root);
}
