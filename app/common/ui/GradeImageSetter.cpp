/*
 * Paints an item's grade and runs a bubble that hides itself after a countdown. SetInfo writes
 * pictures, gauge and text from a record, and also enables or disables the button. The bindings
 * made at Start let a press on the enabled button show the bubble and fill the countdown, which a
 * per-frame handler then runs down.
 */
#include "app/common/ui/GradeImageSetter.h"

#include "app/common/state/LmrUtils.h"
#include "platform/core/Debug.h"
#include "platform/core/Format.h"
#include "platform/engine/Time.h"
#include "platform/rx/Timers.h"

void GradeImageSetter::SetInfo(const LimitOverInfo& info, bool hasItem) {
    if (_btnShowStep) _btnShowStep->SetEnabled(hasItem);
    // Every picture is set on each call, so the former grade's picture goes off. With 5 pictures,
    // rank 7 or -1 matches no index and all are hidden.
    for (std::size_t i = 0; i < _objGrade.size(); ++i)
        if (_objGrade[i]) _objGrade[i]->SetActive(static_cast<std::int64_t>(i) == info.Rank);
    // The range tests stand before the lookup, so a rank outside the vector never indexes it.
    const bool hasGauge = info.Rank >= 0 && static_cast<std::size_t>(info.Rank) < _sldGrade.size() &&
                          _sldGrade[static_cast<std::size_t>(info.Rank)];
    const bool hasPicture = info.Rank >= 0 && static_cast<std::size_t>(info.Rank) < _objGrade.size() &&
                            _objGrade[static_cast<std::size_t>(info.Rank)];
    if (hasGauge) {
        const auto& gauge = _sldGrade[static_cast<std::size_t>(info.Rank)];
        // The maximum goes first, so the step is set against this grade's range and not the
        // previous one.
        gauge->SetMaxValue(static_cast<float>(info.Next));
        gauge->SetValue(static_cast<float>(info.Step));
    }
    if ((!hasGauge || !hasPicture) && !_loggedMissingGrade) {
        _loggedMissingGrade = true;
        Sys::Debug::LogWarning(Sys::Format("GradeImageSetter: no grade picture or gauge for grade {0} ({1} pictures, {2} gauges)",
                                           info.Rank, _objGrade.size(), _sldGrade.size()));
    }
    if (_txtStep) _txtStep->SetText(StepText(info));
}

std::string GradeImageSetter::StepText(const LimitOverInfo& info) {
    if (info.Rank == LmrUtils::RankMax()) return TextMax;
    // Both come from the master table: the difference is taken in 64 bits.
    const std::int64_t rest = static_cast<std::int64_t>(info.Next) - static_cast<std::int64_t>(info.Step);
    // Next 10 and Step 7 give "上限解放まで3".
    return Sys::Format(TextStepFormat, rest);
}

void GradeImageSetter::Start() {
    Orvane::ComponentBase::Start();
    BindEvents();
}

void GradeImageSetter::BindEvents() {
    // Binding twice would subtract each frame's time twice and halve the time the bubble stays.
    if (_isInitializeEvent) return;
    _isInitializeEvent = true;
    const Engine::Ref<GradeImageSetter> self(this);
    if (_btnShowStep) {
        _btnShowStep->ClickSe.clear();
        // The button gets no pointer while disabled; the test of `enabled` stays for presses sent to it anyway.
        _btnShowStep->OnPointerDownAsObservable()
            .Where([self](const PointerEventPtr&) { return self && self->_btnShowStep && self->_btnShowStep->Enabled(); })
            .Subscribe([self](const PointerEventPtr&) {
                if (!self) return;
                if (self->_objStep) self->_objStep->SetActive(true);
                // A press while the bubble is showing starts the full time again.
                self->_timShowStep = ShowStepSec;
            })
            .AddTo(this);
    }
    // The filter lets frames through only while the bubble is active, so the countdown rests while
    // it is hidden.
    Rx::EveryUpdate()
        .Where([self](const Rx::Unit&) { return self && self->_objStep && self->_objStep->ActiveSelf(); })
        .Subscribe([self](const Rx::Unit&) {
            if (!self) return;
            self->_timShowStep -= Engine::Time::DeltaTime();
            if (self->_timShowStep <= 0 && self->_objStep) self->_objStep->SetActive(false);
        })
        .AddTo(this);
}
