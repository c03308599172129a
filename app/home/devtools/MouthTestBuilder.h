#pragma once
// The "MouthTest" scene's content under its root: the home camera over the world (a background, the effect
// object shown for costume 30002 only, the heroine's skeleton), a canvas with the full-screen touch button under
// the controls (the song's title, tempo and tempo rate, the mouth preview, the seek slider with the play and end
// times, previous / play / next and the volume field, the motion and costume buttons, the A, B, C and F
// buttons, the title button), the MouthTest component, the standard dialogs and the frame-rate overlay, shown.
// Its pictures (backgrounds, the mouth at each level 0 to 4) are drawn in code.

#include "platform/engine/GameObject.h"

class MouthTestBuilder {
public:
    // The mouth levels the preview has pictures for (0 to MouthLevels - 1), as the heroine's mouth slot.
    static constexpr int MouthLevels = 5;
    static void Build(Engine::GameObject& root);
};
