#pragma once
// The title scene's content: the title screen (its view, model and presenter), the debug panel (never shown), the
// download overlay above it, the news dialog, the take-over chooser and code-entry dialog, the three standard
// dialogs, the title menu and the terms dialog, each with its presenter.

#include "platform/engine/GameObject.h"

namespace TitleScene {
void Build(Engine::GameObject& root);
// The developer opener "Notice" (the program's --open Title:Notice): the news dialog, once the title's start-up
// has ended.
void OpenNotice();
// The developer opener "TakeOverExt" (--open Title:TakeOverExt): the take-over chooser.
void OpenTakeOverExt();
}
