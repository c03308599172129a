#pragma once
// The home scene's calls into the help, tutorial, settings, config and credits dialogs and the support, terms
// and privacy pages, one function per call, so the home presenter depends on this one file only. Until those
// dialogs are part of the scene each function writes a log line and keeps a record of the call (Recorded());
// the tutorial plays nothing and ends at once.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/DialogParameterBase.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/Task.h"

namespace HomeMenuLinks {

// The settings menu's texts: its title and its one close button's label.
struct SettingMenuTexts {
    std::string Title;
    std::string BtnLabelA;
};

// The sound and push settings dialog's texts.
struct ConfigTexts {
    std::string Title;
    std::string BtnLabelA;
    std::string SoundConfig;
    std::string SoundDesc;
    std::string PushConfig;
    std::string PushDesc;
    std::string PushLabel;
};

// The notice badges' refresh.
void CheckNotices();
// The help list dialog.
void OpenHelpList();
// Creates the tutorial's presenter under its parent unless the scene has one.
void PrepareTutorial(Engine::GameObject* parent);
// Plays one tutorial group over the scene's target objects; completes when it has ended.
Tasks::Task<void> PlayTutorial(std::int32_t tutorialId, std::vector<Engine::Ref<Engine::GameObject>> targets);
// Reports the tutorial's end.
void EndTutorial();
// The settings menu with its thirteen entries; each press reaches onClick.
void OpenSettingMenu(SettingMenuTexts texts, Orvane::DialogClick onClick);
void CloseSettingMenu();
// The sound and push settings dialog; each press reaches onClick.
void OpenConfig(ConfigTexts texts, Orvane::DialogClick onClick);
void CloseConfig();
void OpenCredits();
void OpenSupport();
void OpenTerms();
void OpenPrivacyPolicy();

// What the functions above were asked, in order (emptied by an engine reset).
struct Record {
    std::vector<std::string> Calls;  // "CheckNotices", "PlayTutorial:1001", "OpenSettingMenu", ...
    bool IsSettingMenuOpen = false;
    bool IsConfigOpen = false;
    SettingMenuTexts SettingMenu;
    Orvane::DialogClick SettingMenuClick;
    ConfigTexts Config;
    Orvane::DialogClick ConfigClick;
    std::vector<Engine::Ref<Engine::GameObject>> TutorialTargets;
};
Record& Recorded();

}  // namespace HomeMenuLinks
