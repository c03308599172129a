/*
 * Writes the debug labels and ties button clicks to actions given from outside. Initialize has to
 * run first: it collects the buttons that SetDebugAction and SetDebugLabel look up by id, and it
 * puts the fixed prefix into the character buffer. The song time then goes through that one
 * buffer, where SetDanceMsec and SetDanceOffset change the part behind the prefix and
 * ShowDanceMsec passes the used length to the label.
 */
#include "app/home/debug/DebugView.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <span>
#include <utility>

#include "app/common/ext/NumberExtensions.h"
#include "app/common/state/VersionConst.h"
#include "platform/core/Debug.h"
#include "platform/core/NumberFormat.h"

namespace {

constexpr char DanceMsecLabel[] = "danceMsec:";
// sizeof counts the terminating null: 11 - 1 = 10, the place of the first digit. Changing the
// prefix without the constant stops the build.
static_assert(sizeof(DanceMsecLabel) - 1 == DebugView::DanceMsecDigitsAt);

// A label that is not set is skipped, so callers need no check of their own.
void Set(const Engine::Ref<Engine::UI::Text>& text, std::string value) {
    if (text) text->SetText(std::move(value));
}

}  // namespace

void DebugView::Initialize() {
    Set(_txtVersion, "Ver. " + VersionConst::VersionAndBuildNumber);
    _btnDbg.clear();
    // Collected before Show(false): the search finds active descendants, so with the menu already
    // hidden the list would stay empty.
    if (_objMenu) _btnDbg = _objMenu->GetComponentsInChildren<CommonButton>();
    Show(false);
    std::copy(std::begin(DanceMsecLabel), std::end(DanceMsecLabel) - 1, _danceMsec.begin());
    _danceMsec[DanceMsecDigitsAt] = '0';
}

void DebugView::Show(bool /*isShow*/) {
    _isShowMenu = false;
    if (_objMenu) _objMenu->SetActive(false);
}

void DebugView::SwitchDebugMenu() { Show(false); }

// Subscriptions add up: a second call for the same id leaves the earlier action bound, and a click
// then runs both.
void DebugView::SetDebugAction(std::int32_t id, const std::string& buttonLabel, std::function<void()> action) {
    if (id < 0 || static_cast<std::size_t>(id) >= _btnDbg.size() || !_btnDbg[static_cast<std::size_t>(id)]) {
        Sys::Debug::LogWarning("デバッグボタンの数が足りないです id:" + std::to_string(id));
        return;
    }
    SetDebugLabel(id, buttonLabel);
    _btnDbg[static_cast<std::size_t>(id)]
        ->OnClickAsObservable()
        .Subscribe([action = std::move(action)] {
            if (action) action();
        })
        .AddTo(this);
}

void DebugView::SetDebugLabel(std::int32_t id, const std::string& buttonLabel) {
    if (id < 0 || static_cast<std::size_t>(id) >= _btnDbg.size()) return;
    const Engine::Ref<CommonButton>& button = _btnDbg[static_cast<std::size_t>(id)];
    if (button) Set(button->BaseTxt(), buttonLabel);
}

bool DebugView::IsShowDanceLog() const { return _objDanceLog && _objDanceLog->ActiveSelf(); }

void DebugView::SwitchDanceLog() {
    if (_objDanceLog) _objDanceLog->SetActive(!_objDanceLog->ActiveSelf());
}

void DebugView::SetDanceLog(bool isUseDanceFile, std::int32_t msecP, std::int32_t msecR, const std::string& animeName) {
    if (!isUseDanceFile) {
        Set(_txtDanceMsecP, "");
        Set(_txtDanceMsecR, "振り付け未設定");
        Set(_txtDanceName, "");
        return;
    }
    // The lateness in 64 bits: two times of the whole int range apart stay exact.
    const std::int64_t late = static_cast<std::int64_t>(msecR) - static_cast<std::int64_t>(msecP);
    // With msecP 1200 and msecR 1250 the labels read "設定: 1200" and "実際: 1250(+50)".
    Set(_txtDanceMsecP, "設定: " + std::to_string(msecP));
    Set(_txtDanceMsecR, "実際: " + std::to_string(msecR) + "(+" + std::to_string(late) + ")");
    Set(_txtDanceName, "振付: " + animeName);
}

void DebugView::SetBpm(float bpm) { Set(_txtBpm, "BPM:" + Sys::ToString(bpm)); }

void DebugView::SetDanceOffset(std::int32_t offset) {
    Set(_txtDanceOffset, "offset:" + std::to_string(offset));
    Set(_txtDanceStart, "start:0");
    // Older digits may remain further back in the buffer; the length of 1 passed next keeps them
    // out of the label.
    _danceMsec[DanceMsecDigitsAt] = '0';
    ShowDanceMsec(1);
}

void DebugView::SetStartTiming(std::int32_t offset, std::int32_t startMsec) {
    const std::int64_t late = static_cast<std::int64_t>(startMsec) - static_cast<std::int64_t>(offset);
    Set(_txtDanceStart, "start:" + std::to_string(startMsec) + "(+" + std::to_string(late) + ")");
}

// For -250 the minus goes to index 10 and "250" to 11 onwards, so digits = 4 and the label takes
// 14 characters.
void DebugView::SetDanceMsec(std::int32_t msec) {
    const std::span<char> buffer(_danceMsec);
    std::size_t digits = 0;
    if (msec < 0) {
        // Before the song's start: a minus sign, then the digits of the distance (the lowest int shown as the
        // highest distance an int holds).
        buffer[DanceMsecDigitsAt] = '-';
        // The lowest int has no positive counterpart in 32 bits, so negating it would overflow.
        const std::int32_t distance = msec == std::numeric_limits<std::int32_t>::min()
                                          ? std::numeric_limits<std::int32_t>::max()
                                          : -msec;
        digits = 1 + static_cast<std::size_t>(
                         NumberToCharArrayExtentions::ToCharsNonAlloc(distance, buffer, static_cast<int>(DanceMsecDigitsAt) + 1));
    } else {
        digits = static_cast<std::size_t>(NumberToCharArrayExtentions::ToCharsNonAlloc(msec, buffer, static_cast<int>(DanceMsecDigitsAt)));
    }
    ShowDanceMsec(digits);
}

// The longest text is the prefix, a minus and ten digits: 21 of the 30 characters.
void DebugView::ShowDanceMsec(std::size_t digits) {
    if (_txtDanceMsec) _txtDanceMsec->SetText(_danceMsec.data(), DanceMsecDigitsAt + digits);
}
