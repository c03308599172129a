/*
 * Sorts the banners before storing them: ids 1, 2, 3 with sort ids 5, 9, 9 come out as 3, 2, 1.
 */
#include "app/master/MasterHomeTables.h"

#include <algorithm>

void MasterHomeBanner::OnBaseInitialized(const std::vector<MasterData::HomeBanner>& list) {
    std::vector<MasterData::HomeBanner> sorted = list;
    std::stable_sort(sorted.begin(), sorted.end(), [](const MasterData::HomeBanner& a, const MasterData::HomeBanner& b) {
        if (a.SortId() != b.SortId()) return a.SortId() > b.SortId();
        return a.Id() > b.Id();
    });
    _list = std::move(sorted);
}
