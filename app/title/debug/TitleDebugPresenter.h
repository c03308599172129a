#pragma once
// The title debug panel's presenter: the stored profile id, the server names in the drop-down, the reset (the
// device wipe, then the logo scene) and the change-server button (the same wipe, then ChangeProfile, which
// changes nothing: the title stays and the API client keeps its settings). The panel is never shown.
//
// The profiles are set in the scene, one per server name in the order of ServerNames (the title builder takes
// them from the framework settings file's named profiles; a name the file lacks holds an empty profile). A
// stored id outside the names or the profiles held is taken as 0, with a warning. Nothing of a profile is logged.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/title/debug/TitleDebugModel.h"
#include "app/title/debug/TitleDebugView.h"
#include "framework/FrameworkSettings.h"
#include "framework/PresenterBase.h"
#include "framework/ServerProfile.h"

class TitleDebugPresenter final : public Orvane::PresenterBase {
public:
    // Index = profile id.
    static inline const std::array<std::string, 6> ServerNames = {"develop",     "stable",     "qa",
                                                                  "application", "production", "local"};

    // Set in the scene.
    Engine::Ref<TitleDebugModel> _model;
    Engine::Ref<TitleDebugView> _view;
    std::vector<Orvane::ServerProfile> _profiles;

    // One profile per server name, in the order of ServerNames: the settings' profile of that name (letter case
    // aside), or an empty profile.
    static std::vector<Orvane::ServerProfile> ProfilesOf(const Orvane::FrameworkSettings& settings);

    // The profile id the panel started with (0 for a stored id it cannot use).
    std::int32_t SelectedProfileId() const { return _selectedProfileId; }

protected:
    void Initialize() override;

private:
    void BindViewEvents();
    // Entry profileId of the profiles, or an empty profile when there is none.
    Orvane::ServerProfile ProfileAt(std::int32_t profileId) const;

    std::int32_t _selectedProfileId = 0;
};
