/*
 * Every dialog function goes through Note, which logs the call and appends its name to one shared
 * record. The functions that open a dialog also store its texts and click handler there, so a
 * caller holding the record can read them or invoke the handler as a press would.
 */
#include "app/home/HomeMenuLinks.h"

#include "platform/core/Debug.h"
#include "platform/engine/PlayerLoop.h"

namespace HomeMenuLinks {

namespace {

void Note(const std::string& call) {
    Sys::Debug::Log("HomeMenuLinks: " + call);
    Recorded().Calls.push_back(call);
}

}  // namespace

Record& Recorded() {
    static Record record;
    static const bool hooked = [] {
        // Registered once, on the first use of the record. The handler assigns a fresh Record in
        // place, so references handed out earlier stay valid and read as empty after a reset.
        Engine::PlayerLoop::AddResetHandler([] { record = Record(); });
        return true;
    }();
    (void)hooked;
    return record;
}

void CheckNotices() { Note("CheckNotices"); }
void OpenHelpList() { Note("OpenHelpList"); }
void PrepareTutorial(Engine::GameObject* /*parent*/) { Note("PrepareTutorial"); }

Tasks::Task<void> PlayTutorial(std::int32_t tutorialId, std::vector<Engine::Ref<Engine::GameObject>> targets) {
    Note("PlayTutorial:" + std::to_string(tutorialId));
    // Replaces the targets of the previous run, while Calls keeps growing.
    Recorded().TutorialTargets = std::move(targets);
    co_return;
}

void EndTutorial() { Note("EndTutorial"); }

void OpenSettingMenu(SettingMenuTexts texts, Orvane::DialogClick onClick) {
    Note("OpenSettingMenu");
    Record& record = Recorded();
    record.IsSettingMenuOpen = true;
    record.SettingMenu = std::move(texts);
    record.SettingMenuClick = std::move(onClick);
}

void CloseSettingMenu() {
    Note("CloseSettingMenu");
    // Only the flag changes: the texts and the click handler stay in the record until the next
    // open or reset.
    Recorded().IsSettingMenuOpen = false;
}

void OpenConfig(ConfigTexts texts, Orvane::DialogClick onClick) {
    Note("OpenConfig");
    Record& record = Recorded();
    record.IsConfigOpen = true;
    record.Config = std::move(texts);
    record.ConfigClick = std::move(onClick);
}

void CloseConfig() {
    Note("CloseConfig");
    Recorded().IsConfigOpen = false;
}

// These four leave just their name in Calls and have no open flag.
void OpenCredits() { Note("OpenCredits"); }
void OpenSupport() { Note("OpenSupport"); }
void OpenTerms() { Note("OpenTerms"); }
void OpenPrivacyPolicy() { Note("OpenPrivacyPolicy"); }

}  // namespace HomeMenuLinks
