#pragma once
// A vertical wobble during the first second of every 4 seconds: y scale = base x (1 + 0.2 x sin(10 x c)) while
// c < 1, else base, with c the game time modulo 4 stored in the previous frame.

#include "framework/ComponentBase.h"

class ScaleAnime : public Orvane::ComponentBase {
public:
    void SetBaseScale(float scale) { _baseScale = scale; }

protected:
    void Start() override;

private:
    float _baseScale = 1;
    float _updateCnt = 0;
};
