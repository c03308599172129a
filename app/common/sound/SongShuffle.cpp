/*
 * Draws without replacement: each pick moves from a working copy to the end of the history until
 * the copy is empty.
 */
#include "app/common/sound/SongShuffle.h"

#include <algorithm>

#include "platform/core/Random.h"

void SongShuffle::AppendBatch(std::vector<int>& history, const std::vector<int>& listed, int currentSongId) {
    std::vector<int> remaining = listed;
    if (history.empty()) {
        std::erase(remaining, currentSongId);
        history.push_back(currentSongId);
    }
    history.reserve(history.size() + remaining.size());
    while (!remaining.empty()) {
        const int at = Sys::Random::Shared().RangeInt(0, static_cast<int>(remaining.size()));
        // The clamp keeps the iterator inside remaining whatever number the draw returns.
        const auto pick = remaining.begin() + std::clamp(at, 0, static_cast<int>(remaining.size()) - 1);
        history.push_back(*pick);
        remaining.erase(pick);
    }
}
