/*
 * Refills a bonus slot in place, restarting its age.
 */
#include "app/home/clicker/Bonus.h"

void Bonus::Init(bool isShow, std::int32_t lv, Engine::Vector2 pos, Engine::Vector2 dir) {
    IsShow = isShow;
    Lv = lv;
    Pos = pos;
    Dir = dir;
    UpdateCnt = 0;
}
