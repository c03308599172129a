/*
 * Shows, hides and fills one slider; without a slider, calls do nothing.
 */
#include "app/common/ui/GradeView.h"

void GradeView::SetActive(bool value) {
    if (_slider) _slider->GetGameObject().SetActive(value);
}

void GradeView::SetSliderValue(float value) {
    if (_slider) _slider->SetValue(value);
}
