/*
 * Saves the screen's orientation settings in Start, switches between portrait and landscape on
 * request and writes the saved settings back in OnDestroy.
 */
#include "app/common/scenes/SetDeviceRotate.h"

namespace Orvane {

using Engine::Screen;
using Engine::ScreenOrientation;

void SetDeviceRotate::Start() {
    _default = Screen::Orientation();
    _portrait = Screen::AutorotateToPortrait();
    _portraitUpsideDown = Screen::AutorotateToPortraitUpsideDown();
    _landscapeLeft = Screen::AutorotateToLandscapeLeft();
    _landscapeRight = Screen::AutorotateToLandscapeRight();
    // OnDestroy relies on this flag; without it, a component that never started would force the
    // field defaults, portrait only, on the screen.
    _saved = true;
}

void SetDeviceRotate::ToggleRotate() {
    const ScreenOrientation now = Screen::Orientation();
    // Both portrait forms count, so PortraitUpsideDown also turns to LandscapeLeft, while
    // LandscapeRight goes to Portrait.
    if (now == ScreenOrientation::Portrait || now == ScreenOrientation::PortraitUpsideDown) {
        // The permissions are ordered portrait, upside down, landscape left, landscape right.
        Screen::SetAutorotate(false, false, true, true);
        Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    } else {
        Screen::SetAutorotate(true, true, false, false);
        Screen::SetOrientation(ScreenOrientation::Portrait);
    }
}

void SetDeviceRotate::OnDestroy() {
    if (!_saved) return;  // never started: nothing was changed through it
    Screen::SetAutorotate(_portrait, _portraitUpsideDown, _landscapeLeft, _landscapeRight);
    Screen::SetOrientation(_default);
}

}  // namespace Orvane
