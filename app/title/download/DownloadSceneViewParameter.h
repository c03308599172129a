#pragma once
// What the download screen shows in one refresh (built afresh for each).

#include <cstdint>

class DownloadSceneViewParameter {
public:
    float Rate = 0;           // progress to show, 0 to 1
    bool IsActive = false;    // the screen is visible and blocks touches
    std::int32_t NumberDownloaded = 0;
    std::int32_t NumberTotal = 0;
};
