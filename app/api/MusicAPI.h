#pragma once
// The reports that frame the download of a song's sound files; each answer's song record goes into the store.

#include <cstdint>

#include "framework/network/NetworkModelBase.h"

class MusicAPI : public Orvane::Network::NetworkModelBase {
public:
    // Both merge the answer's "user_music" into RuntimeData::UserMusics by song id.
    Tasks::Task<bool> StartDownload(std::int32_t songId);
    Tasks::Task<bool> EndDownload(std::int32_t songId);
};
