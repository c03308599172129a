/*
 * Overwrites the balloon's whole state in one call, with the level fixed.
 */
#include "app/home/clicker/FluffyAds.h"

void FluffyAds::Init(bool isShow, std::int32_t /*lv*/, Engine::Vector2 pos, Engine::Vector2 dir) {
    IsShow = isShow;
    Lv = PlacedLv;
    Pos = pos;
    Dir = dir;
}
