/*
 * Paints a skill button for its state: locked, open, running or cooling down. SetState repaints
 * everything from its two arguments and the skill's master row, and clicks are passed on as the
 * skill's id.
 */
#include "app/home/clicker/SkillButton.h"

#include <optional>
#include <string>

#include "app/common/ext/Utils.h"
#include "app/common/state/LmrConst.h"
#include "app/master/MasterManager.h"
#include "platform/core/Format.h"

namespace {

void Show(const Engine::Ref<Engine::GameObject>& go, bool show) {
    if (go) go->SetActive(show);
}
template <class T>
void Show(const Engine::Ref<T>& component, bool show) {
    if (component) component->GetGameObject().SetActive(show);
}

// part / whole, or an empty fill when the whole is 0 or less.
float FillShare(double part, double whole) { return whole > 0 ? static_cast<float>(part / whole) : 0.0f; }

}  // namespace

void SkillButton::Start() {
    CommonButton::Start();
    // After the base Start, so a click sound set there is cleared as well.
    ClickSe.clear();
}

Rx::Observable<int> SkillButton::OnClickAndGetSkillId() {
    Engine::Ref<SkillButton> self(this);
    // The id is read at the click, not when subscribing, so a later change of _skillId counts; a
    // button that is gone gives 0.
    return OnClickAsObservable().Select([self](const Rx::Unit&) { return self ? self->_skillId : 0; });
}

// The meaning of n depends on the state: the level to show when locked, seconds when running or
// cooling down, unused when open.
void SkillButton::SetState(SkillConst::SkillState state, int n) {
    using State = SkillConst::SkillState;
    std::optional<MasterData::Skill> row;
    // Only the two timed states need the row, for their full length.
    if (state == State::Run || state == State::Cool) row = MasterManager::Instance().Skill().GetItemById(_skillId);
    const bool run = state == State::Run, cool = state == State::Cool;
    Show(_imgLock, state == State::LvLock);
    SetEnabled(state == State::Open);
    if (_imgBg) _imgBg->SetColor(state == State::Open ? Engine::Color::White()
                                 : run                ? LmrConst::ColorFillRunBase
                                                      : LmrConst::ColorFillCoolBase);
    Show(_imgFill, run || cool);
    if (_imgFill && run) {
        _imgFill->SetColor(LmrConst::ColorFillRun);
        _imgFill->SetFillClockwise(true);
        const double runSec = row ? row->RunSec() : 0;
        // Fills up as n falls: n = 3 of 10 seconds gives 0.7. The check matters because
        // FillShare's 0 for an unknown length would otherwise become a full ring.
        _imgFill->SetFillAmount(runSec > 0 ? 1.0f - FillShare(n, runSec) : 0.0f);
    } else if (_imgFill && cool) {
        _imgFill->SetColor(LmrConst::ColorFillCool);
        _imgFill->SetFillClockwise(false);
        // Empties as n falls. ActInterval is multiplied by 60 to match n's seconds: 90 left of an
        // interval of 3 gives 90 / 180 = 0.5.
        _imgFill->SetFillAmount(FillShare(n, row ? static_cast<double>(row->ActInterval()) * 60.0 : 0.0));
    }
    Show(_anmRunSkill, run);
    // An open button hides its label, so the old text can stay in it.
    Show(_txtBtnLabel, state != State::Open);
    if (!_txtBtnLabel) return;
    if (state == State::LvLock) _txtBtnLabel->SetText(Sys::Format("Lv{0}", n));
    else if (run || cool) _txtBtnLabel->SetText(Utils::SecondToTimeString(n));
}
