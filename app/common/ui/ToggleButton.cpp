/*
 * Switches the button's look; each half is skipped while its target is unset.
 */
#include "app/common/ui/ToggleButton.h"

void ToggleButton::Toggle(bool value) {
    if (_targetImage) _targetImage->SetSprite(value ? _toggleOnSprite : _toggleOffSprite);
    if (_targetText) _textMaterial = value ? _toggleOnTextMaterial : _toggleOffTextMaterial;
}
