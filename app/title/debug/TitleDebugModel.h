#pragma once
// The title debug panel's model: the chosen server profile's preference and the device wipe.

#include <cstdint>
#include <string_view>

#include "framework/ModelBase.h"
#include "framework/ServerProfile.h"

class TitleDebugModel final : public Orvane::ModelBase {
public:
    // The preference key of the chosen profile id (nothing in the client writes it).
    static constexpr std::string_view PfSelectProfileId = "SelectProfileId";

    // The stored profile id; 0 when the key is absent.
    std::int32_t SelectProfileId() const;

    // Wipes what the device keeps about the user, in this order: the downloaded content catalogs, the cached asset
    // bundles, the user, option and play records, the runtime store, the font service's reload of the records
    // (language 0 becomes 1, saved) and the downloaded sound files with their hash. The service steps are the
    // take-over's (AccountAPI::Services); a step that fails is logged and the wipe goes on.
    void ResetUser();
    // Changes nothing: the API client keeps its server settings.
    bool ChangeProfile(std::int32_t profileId, const Orvane::ServerProfile& profile);
};
