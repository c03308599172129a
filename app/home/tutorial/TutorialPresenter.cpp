/*
 * Plays steps one at a time from a queue in the model. For each step TutorialPlay takes the
 * touches away, PrepareTarget gives them back to the target and attaches a listener, and Condition
 * waits. Listener and wait meet only in the model's end flag, which SetEnd raises and Condition
 * polls; a heart step polls the clicker's stock instead. The queue's head is the current step for
 * Condition and for the balloon's parameters, so it is popped only after the wait. Whichever way
 * the step loop is left, control reaches the same clean-up below it.
 */
#include "app/home/tutorial/TutorialPresenter.h"

#include <charconv>
#include <optional>
#include <exception>
#include <functional>
#include <string>
#include <system_error>

#include "app/common/ext/TaskExtension.h"
#include "app/common/services/AdjustConst.h"
#include "app/common/services/AdjustManager.h"
#include "app/common/ui/SpriteEvent.h"
#include "app/home/clicker/ClickerPresenter.h"
#include "app/home/help/HelpDialogPresenter.h"
#include "framework/Events.h"
#include "platform/core/Debug.h"
#include "platform/engine/Find.h"
#include "platform/engine/Physics2D.h"
#include "platform/tasks/Awaitables.h"

namespace {

using TutorialLogs = TutorialConst::TutorialLogs;

Engine::Ref<Engine::CanvasGroup> CanvasGroupOf(CommonButton& button) {
    if (auto group = button.CanvasGroup()) return group;
    return button.GetComponent<Engine::CanvasGroup>();  // a button that has not started yet
}

Engine::Ref<Engine::BoxCollider2D> ColliderOf(SpriteEvent& sprite) {
    if (auto collider = sprite.BoxCollider2D()) return collider;
    return sprite.GetComponent<Engine::BoxCollider2D>();
}

// The heart amount of a step, or none (logged) when it is no decimal number.
std::optional<double> HeartAmount(const TutorialLogs& step) {
    double value = 0;
    const std::string& text = step.Condition1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "100" gives 100, while "100x" and an empty text are refused.
    // Condition then returns without waiting, which ends the step.
    if (error != std::errc() || end != text.data() + text.size()) {
        Sys::Debug::LogError("Tutorial step " + std::to_string(step.Id) + ": the heart amount \"" + text +
                             "\" is not a number");
        return std::nullopt;
    }
    return value;
}

void LogBadTarget(const TutorialLogs& step, const std::string& what) {
    Sys::Debug::LogError("Tutorial step " + std::to_string(step.Id) + " skipped: " + what);
}

}  // namespace

void TutorialPresenter::Initialize() {
    if (_tutorialModel) _tutorialModel->Initialize();
    if (_tutorialView) {
        _tutorialView->Refresh(CreateTutorialViewParameter(false));
        if (_tutorialView->_screenButton) {
            Engine::Ref<TutorialPresenter> self(this);
            _tutorialView->_screenButton->OnClickAsObservable()
                .Subscribe([self] {
                    // One subscription serves the whole life of the presenter, so the model is
                    // asked at the moment of the click whether the current step may end this way.
                    if (!self || !self->_tutorialModel) return;
                    TutorialModel& model = *self->_tutorialModel;
                    if (model.IsScreenButtonEnabled() && !model.IsTutorialEnd() &&
                        model.CurrentConditionType() == TutorialConst::ConditionType::None)
                        model.SetIsTutorialEnd(true);
                })
                .AddTo(this);
        }
    }
    SetIsInitialized(true);
}

void TutorialPresenter::SetEnd() {
    // Raising the flag twice has the same effect as once, so several listeners may report the same
    // event. TutorialPlay lowers it again at the start of each step.
    if (_tutorialModel) _tutorialModel->SetIsTutorialEnd(true);
}

// The list is taken by value so that the coroutine keeps its own copy across the waits; a
// reference could outlive the caller's list.
Tasks::Task<void> TutorialPresenter::TutorialPlay(std::int32_t id, std::vector<Engine::Ref<Engine::GameObject>> objList) {
    Engine::Ref<TutorialPresenter> self(this);
    Engine::Ref<TutorialModel> model = _tutorialModel;
    if (!model) {
        Sys::Debug::LogError("The tutorial presenter has no model");
        TutorialButtonControl(true);
        co_return;
    }
    if (!IsInitialized()) {
        // A presenter made from its template this frame starts in the next one: its start-up hides the overlay.
        std::function<bool()> started = [self] { return !self || self->IsInitialized(); };
        co_await Tasks::WaitUntil(started, Tasks::GetCancellationTokenOnDestroy(*this));
        if (!self) co_return;
    }
    model->SetCurrenTtutorialId(id);
    // Ids are queued in key order, 1101 to 1111 for group 1001. An unknown group queues nothing,
    // and the play goes straight to the clean-up.
    for (const auto& [key, row] : TutorialConst::TutorialLogMaster())
        if (row.GroupId == id) model->TutorialQueue().push(row.Id);

    std::exception_ptr failure;
    try {
        for (const Engine::Ref<Engine::GameObject>& target : objList) {
            if (model->TutorialQueue().empty()) break;  // the group has no further step
            // Repeated for each step: it takes the touches back from the previous target and also
            // reaches buttons and touch areas that have appeared since.
            TutorialButtonControl(false);
            const TutorialLogs* step = TutorialConst::FindById(model->TutorialQueue().front());
            if (!step) break;  // every queued id comes from the table
            model->SetCurrentConditionType(step->ConditionType1);
            model->SetCurrentAddingDisplayType(step->AddingDisplay);
            // Must come before PrepareTarget: the flag is still up from the step before, and
            // lowering it after the listener is attached could lose a new signal.
            model->SetIsTutorialEnd(false);
            // True for steps 1101 and 1102, which a tap anywhere may end; false for 1103, which
            // waits for hearts, and for the button and help steps.
            model->SetIsScreenButtonEnabled(step->Target == TutorialConst::TargetType::SpriteEvent &&
                                            step->ConditionType1 == TutorialConst::ConditionType::None);
            const bool ready = PrepareTarget(*step, target);
            if (ready) {
                if (_tutorialView) _tutorialView->Refresh(CreateTutorialViewParameter(true));
                co_await Condition();
            }
            // The presenter may have been destroyed during the wait, so its members are not
            // touched before this check.
            if (!self || !model) break;
            model->SetIsScreenButtonEnabled(false);
            // Popped for a skipped step too, which keeps queue and target list in step with each
            // other.
            model->TutorialQueue().pop();
        }
    } catch (const Sys::OperationCanceledException&) {
        // the presenter went: the touches are given back below
    } catch (...) {
        // Kept and rethrown at the end, so that the overlay is hidden and the touches are given
        // back before the caller sees the error.
        failure = std::current_exception();
    }
    // Members are read only while the presenter lives; TutorialButtonControl is static and runs
    // even when it is gone.
    if (self && _tutorialView) _tutorialView->Refresh(CreateTutorialViewParameter(false));
    TutorialButtonControl(true);
    if (failure) std::rethrow_exception(failure);
}

bool TutorialPresenter::PrepareTarget(const TutorialLogs& step, const Engine::Ref<Engine::GameObject>& target) {
    Engine::Ref<TutorialPresenter> self(this);
    switch (step.Target) {
        case TutorialConst::TargetType::CommonButton: {
            Engine::Ref<CommonButton> button = target ? target->GetComponent<CommonButton>() : Engine::Ref<CommonButton>();
            if (!button) {
                LogBadTarget(step, "its target carries no button");
                return false;
            }
            // TutorialPlay has just taken the touches from all active buttons, so the target needs
            // its own back or the step could not be ended.
            if (auto group = CanvasGroupOf(*button)) group->SetBlocksRaycasts(true);
            Rx::Observable<Rx::Unit> stream =
                step.IsUseLongPress ? button->OnClickAndLongTapRepeatAsObservable() : button->OnClickAsObservable();
            stream.Subscribe([self] {
                if (self) self->SetEnd();
            }).AddTo(this);
            return true;
        }
        case TutorialConst::TargetType::SpriteEvent: {
            Engine::Ref<SpriteEvent> sprite = target ? target->GetComponent<SpriteEvent>() : Engine::Ref<SpriteEvent>();
            Engine::Ref<Engine::BoxCollider2D> collider = sprite ? ColliderOf(*sprite) : Engine::Ref<Engine::BoxCollider2D>();
            if (!collider) {
                LogBadTarget(step, sprite ? "its touch area has no collider" : "its target carries no touch area");
                return false;
            }
            collider->SetEnabled(true);
            sprite->OnTouchBeginAsObservable()
                .Subscribe([self](const Engine::Vector2&) {
                    if (self) self->SetEnd();
                })
                .AddTo(this);
            // The screen button is a CommonButton and lost its touches with the others. They are
            // returned here so that a tap beside the sprite can also end a step without a
            // condition.
            if (_tutorialView)
                if (auto group = _tutorialView->ScreenButtonCanvasGroup()) group->SetBlocksRaycasts(true);
            return true;
        }
        // The target is not read here, but the caller's list still needs an entry, which may be
        // null, or the loop would stop before this step.
        case TutorialConst::TargetType::HelpRead: {
            auto help = Orvane::Events::GetReference<HelpDialogPresenter>();
            if (!help) {
                LogBadTarget(step, "no help page presenter");
                return false;
            }
            // Subscribed before the page opens so that no close is missed. The opening task is not
            // awaited: the step ends on the close signal, not when the page has opened.
            help->OnHelpClose()
                .Subscribe([self] {
                    if (self) self->SetEnd();
                })
                .AddTo(this);
            TaskExtension::Forget(help->OpenHelpDialog(step.Arg0, step.Arg1));
            return true;
        }
    }
    LogBadTarget(step, "unknown target type");
    return false;
}

Tasks::Task<void> TutorialPresenter::Condition() {
    Engine::Ref<TutorialPresenter> self(this);
    Engine::Ref<TutorialModel> model = _tutorialModel;
    if (!model || model->TutorialQueue().empty()) co_return;
    const TutorialLogs* step = TutorialConst::FindById(model->TutorialQueue().front());
    if (!step) co_return;
    Tasks::CancellationToken token = Tasks::GetCancellationTokenOnDestroy(*this);
    if (step->ConditionType1 == TutorialConst::ConditionType::CollectHeart) {
        const std::optional<double> amount = HeartAmount(*step);
        if (!amount) co_return;
        const double target = *amount;
        // The wait goes on only while a clicker with a model exists and holds less than the
        // target: with 100, a stock of 99 waits and exactly 100 ends it. If the clicker
        // disappears, the wait ends as well.
        std::function<bool()> collecting = [target] {
            auto clicker = Orvane::Events::GetReference<ClickerPresenter>();
            return clicker && clicker->_model && clicker->GetStock() < target;
        };
        co_await Tasks::WaitWhile(collecting, token);
        co_return;
    }
    // Destroying the presenter cancels the token; TutorialPlay catches the resulting exception and
    // still gives the touches back.
    std::function<bool()> ended = [model] { return !model || model->IsTutorialEnd(); };
    co_await Tasks::WaitUntil(ended, token);
}

void TutorialPresenter::TutorialButtonControl(bool isActive) {
    // The search also finds the overlay's own screen button, so false silences it too until a
    // sprite step turns it on again.
    for (const Engine::Ref<CommonButton>& button : Engine::FindObjectsOfType<CommonButton>()) {
        if (!button) continue;
        auto group = CanvasGroupOf(*button);
        if (group && group->BlocksRaycasts() != isActive) group->SetBlocksRaycasts(isActive);
    }
    for (const Engine::Ref<SpriteEvent>& sprite : Engine::FindObjectsOfType<SpriteEvent>()) {
        if (!sprite) continue;
        auto collider = ColliderOf(*sprite);
        if (collider && collider->Enabled() != isActive) collider->SetEnabled(isActive);
    }
}

std::shared_ptr<TutorialViewParameter> TutorialPresenter::CreateTutorialViewParameter(bool isActive) const {
    auto param = std::make_shared<TutorialViewParameter>();
    param->IsActive = isActive;
    if (!isActive || !_tutorialModel) {
        param->IsActive = false;
        param->TutorialDescriptionViewParameter = CreateTutorialDescriptionViewParameter(false);
        return param;
    }
    param->IsTapAreaActive = _tutorialModel->CurrentAddingDisplayType() == TutorialConst::AddingDisplayType::TouchAreaImage;
    // A heart step must let touches pass through the overlay to the sprite below. In a button step
    // this stays true, and touches get through because the screen button's own group is off.
    param->BlocksRaycasts = _tutorialModel->CurrentConditionType() == TutorialConst::ConditionType::None;
    param->TutorialDescriptionViewParameter = CreateTutorialDescriptionViewParameter(true);
    return param;
}

std::shared_ptr<TutorialDescriptionViewParameter> TutorialPresenter::CreateTutorialDescriptionViewParameter(bool isActive) const {
    auto param = std::make_shared<TutorialDescriptionViewParameter>();
    if (!isActive || !_tutorialModel || _tutorialModel->TutorialQueue().empty()) return param;
    const TutorialLogs* step = TutorialConst::FindById(_tutorialModel->TutorialQueue().front());
    if (!step) return param;
    // Step 1103 has no text, so its tap area shows without a balloon.
    param->IsActive = !step->Text.empty();
    param->DescriptionString = step->Text;
    param->BalloonPosY = step->BalloonPosY;
    param->ArrowPosX = step->ArrowPosX;
    param->IsTopPosArrow = step->IsTopPosArrow;
    return param;
}

void TutorialPresenter::TutorialEnd() {
    // TutorialPlay does not call this, so the caller must do so after the play. Without a manager
    // instance nothing is tracked.
    if (auto adjust = AdjustManager::Instance())
        adjust->AdjustTrackSimpleEvent(std::string(AdjustConst::EventTokenTutorialEnd));
}
