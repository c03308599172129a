#pragma once
// The "CutInEdit" scene's content under its root: the home camera, the editor's form (CutInEditView::Build), its
// model and presenter, the fever cut-in dialog with its dialog presenter (CutInDialogBuilder::Build), the
// standard dialogs (the call queue's error dialog among them) and the frame-rate overlay, shown.

#include "platform/engine/GameObject.h"

class CutInEditBuilder {
public:
    static void Build(Engine::GameObject& root);
};
