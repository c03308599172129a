#pragma once
// The news list before login and the reading of one article (on the title or the home screen).

#include <cstdint>

#include "app/common/scenes/SceneConst.h"
#include "framework/network/NetworkModelBase.h"

class NewsAPI : public Orvane::Network::NetworkModelBase {
public:
    Tasks::Task<bool> GetNewsLogout();
    // Home: ReadNewsHome; Title: ReadNewsTitle; any other scene sends nothing and fails with
    // Sys::InvalidOperationException.
    Tasks::Task<bool> ReadNews(SceneConst::Scene scene, std::int32_t newId);
    // Stores the article and marks the list entry read.
    Tasks::Task<bool> ReadNewsHome(std::int32_t newId);
    // Stores the article only.
    Tasks::Task<bool> ReadNewsTitle(std::int32_t newId);
};
