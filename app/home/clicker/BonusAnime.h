#pragma once
// The breathing of a bonus heart: scale = (base x (1 - a), base x (1 + a), 1) with a = 0.05 x sin(4 x c), c the
// seconds it has run. A heart of level L has the base L x 0.25 + 0.4.

#include "framework/ComponentBase.h"

class BonusAnime : public Orvane::ComponentBase {
public:
    void SetBaseScale(float scale) { _baseScale = scale; }

    // The tapping view writes the base scale directly.
    float _baseScale = 1;

protected:
    void Start() override;

private:
    float _updateCnt = 0;
};
