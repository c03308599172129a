#pragma once
// Places the fever cut-in dialog in a scene:
//
//   Engine::Ref<CutInDialogView> cutIn = CutInDialogBuilder::Build(*homeRoot);
//
// Build registers what the dialog needs where it is missing (its template, the pictures under "PindleImage/",
// "PindleIcon/" and "PindleEmo/" (drawn by CutInPictures), the two figures' skeleton data and the balloon animators),
// then makes the dialog's prototype from the template under `sceneRoot` and a "CutInDialogPresenter" (a
// DialogPresenter that opens and pools it) beside it. The dialog draws on its own canvas (sorting order 300, a
// 1080 x 1920 reference size when it is a root canvas).

#include "app/home/clicker/CutInDialogView.h"
#include "platform/engine/GameObject.h"

class CutInDialogBuilder {
public:
    static constexpr const char* SkeletonL = "mini_lumora";  // the heroine's small figure
    static constexpr const char* SkeletonR = "mini_dorsen";  // the hero's small figure
    static constexpr const char* TalkBalloonController = "CutInTalkBalloon";
    static constexpr const char* ThinkBalloonController = "CutInThinkBalloon";
    static constexpr const char* OpenState = "Open";
    static constexpr const char* IdleState = "Idle";
    static constexpr const char* CloseState = "Close";
    static constexpr int SortingOrder = 300;

    // The prototype view (hidden by its presenter when the presenter starts).
    static Engine::Ref<CutInDialogView> Build(Engine::GameObject& sceneRoot);
    // What Build registers, each part only where nothing is registered under its name yet.
    static void RegisterAssets();
    // The template's builder: the dialog's widget tree with its authored values.
    static void BuildTemplate(Engine::GameObject& root);
};
