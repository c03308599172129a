#pragma once
// The heroine tab's presenter: it paints the tab from the tapping game's streams (level-up buttons and effect
// texts of category 2, skill and classmate states, the count of cooling skills) and hands the tab's actions to
// the tapping game (level-ups, skill and classmate use) and to the ad confirmation (the skill ad, at most once
// per 3 seconds). The skill ad button follows the user's record of ad 2.

#include "app/home/lumora/TabLumoraView.h"
#include "app/home/tabs/TabPresenter.h"

class TabLumoraPresenter final : public TabPresenter {
public:
    static constexpr std::int32_t SkillAdsId = 2;
    static constexpr double SkillAdsWindowSec = 3.0;
    static constexpr const char* SkillItemTemplatePath = "Prefabs/Home/prefSkillItem";
    static constexpr const char* FriendItemTemplatePath = "Prefabs/Home/prefFriendItem";

    // The skill and classmate rows' templates.
    static void RegisterTemplates();

    void OnInitializedScene() override;

protected:
    void Initialize() override;

private:
    Engine::Ref<TabLumoraView> _view;
    bool _isInitEvens = false;
};
