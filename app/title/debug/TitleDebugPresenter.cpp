/*
 * Chooses the starting profile and turns the panel's two buttons into calls on the model.
 * Initialize checks the stored id before the model and the view see it, then binds the buttons.
 * Without a model the id is 0, and without a view nothing is bound.
 */
#include "app/title/debug/TitleDebugPresenter.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "app/common/scenes/SceneConst.h"
#include "app/common/scenes/SceneManager.h"
#include "platform/core/Debug.h"

namespace {

bool SameName(std::string_view a, std::string_view b) {
    // The form with both ends returns false for names of different length. The casts are needed
    // because tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::vector<Orvane::ServerProfile> TitleDebugPresenter::ProfilesOf(const Orvane::FrameworkSettings& settings) {
    std::vector<Orvane::ServerProfile> profiles;
    profiles.reserve(ServerNames.size());
    for (const std::string& name : ServerNames) {
        const auto found = std::find_if(settings.Profiles.begin(), settings.Profiles.end(),
                                        [&name](const auto& named) { return named.Profile && SameName(named.Name, name); });
        // A missing name still takes its place with an empty profile; leaving it out would shift
        // the later ones, and the index is the profile id.
        profiles.push_back(found == settings.Profiles.end() ? Orvane::ServerProfile{} : *found->Profile);
    }
    return profiles;
}

void TitleDebugPresenter::Initialize() {
    std::int32_t id = _model ? _model->SelectProfileId() : 0;
    // The id must fit both lists: with 6 names and 4 profiles, id 5 falls back to 0 with a
    // warning. With no profiles at all even 0 fails the test, but it stays 0 silently, and
    // ProfileAt then returns an empty profile.
    const std::size_t usable = std::min(ServerNames.size(), _profiles.size());
    if (id < 0 || static_cast<std::size_t>(id) >= usable) {
        if (id != 0)
            Sys::Debug::LogWarning("SelectProfileId " + std::to_string(id) + " names no server profile: profile 0 is used");
        id = 0;
    }
    _selectedProfileId = id;
    if (_model) _model->ChangeProfile(id, ProfileAt(id));
    if (_view) _view->Initialize(id, ServerNames);
    BindViewEvents();
    SetIsInitialized(true);
}

Orvane::ServerProfile TitleDebugPresenter::ProfileAt(std::int32_t profileId) const {
    if (profileId < 0 || static_cast<std::size_t>(profileId) >= _profiles.size()) return {};
    return _profiles[static_cast<std::size_t>(profileId)];
}

void TitleDebugPresenter::BindViewEvents() {
    if (!_view) return;
    const Engine::Ref<TitleDebugModel> model = _model;
    _view->OnResetUser()
        .Subscribe([model] {
            // The wipe runs to its end before the scene change is asked for, so the logo scene
            // starts from the cleared state.
            if (model) model->ResetUser();
            if (auto manager = SceneManager::Instance()) manager->ChangeScene(SceneConst::Scene::Logo, true);
        })
        .AddTo(this);
    const Engine::Ref<TitleDebugPresenter> self(this);
    _view->OnChangeServer()
        .Subscribe([self, model](const std::int32_t& profileId) {
            if (!self || !model) return;
            model->ResetUser();
            model->ChangeProfile(profileId, self->ProfileAt(profileId));
        })
        .AddTo(this);
}
