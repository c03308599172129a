#pragma once
// The title scene's content. Until the title screen lands: its scene presenter stays the empty screen's, with
// the download overlay above it and the stand-in of the title's download set-up.

#include "platform/engine/GameObject.h"

namespace TitleScene {
void Build(Engine::GameObject& root);
}
