/*
 * Hides the debug panel, fills its server drop-down and exposes the two buttons as observables.
 * Initialize tolerates an unset panel root or drop-down, and a missing button makes its getter
 * return a default-constructed observable.
 */
#include "app/title/debug/TitleDebugView.h"

#include <vector>

void TitleDebugView::Initialize(std::int32_t selectServerId, std::span<const std::string> serverNames) {
    if (_objTitleDebugView) _objTitleDebugView->SetActive(false);
    if (!_drpServerName) return;
    // Old options go first, so a second Initialize does not leave duplicates in the list.
    _drpServerName->ClearOptions();
    _drpServerName->AddOptions(std::vector<std::string>(serverNames.begin(), serverNames.end()));
    _drpServerName->RefreshShownValue();
    // Selected last, because selectServerId is an index into the options just added.
    _drpServerName->SetValue(selectServerId);
}

Rx::Observable<Rx::Unit> TitleDebugView::OnResetUser() const {
    return _btnResetUser ? _btnResetUser->OnClickAsObservable() : Rx::Observable<Rx::Unit>();
}

Rx::Observable<std::int32_t> TitleDebugView::OnChangeServer() const {
    if (!_btnChangeServer) return Rx::Observable<std::int32_t>();
    // The handler holds its own copy of the reference and not this view. The value is read at the
    // click, so picking option 2 and then clicking emits 2; without a drop-down it emits 0.
    const Engine::Ref<Engine::UI::Dropdown> names = _drpServerName;
    return _btnChangeServer->OnClickAsObservable().Select(
        [names](const Rx::Unit&) { return static_cast<std::int32_t>(names ? names->Value() : 0); });
}
