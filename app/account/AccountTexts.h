#pragma once
// The master texts of the account dialogs and the plain result dialog they open.

#include <cstdint>
#include <string>
#include <string_view>

namespace AccountTexts {

constexpr const char* TakeOverComplete = "TAKE_OVER_COMPLETE";
constexpr const char* TakeOverCompleteText = "TAKE_OVER_COMPLETE_TEXT";
constexpr const char* GoogleName = "EXTACCOUNT_GOOGLE_NAME";
constexpr const char* AppleName = "EXTACCOUNT_APPLE_NAME";
constexpr const char* ConnectSuccessTitle = "EXTACCOUNT_CONNECT_RESDIALOG_TITLE_SUCCESS";
constexpr const char* ConnectSuccessBody = "EXTACCOUNT_CONNECT_RESDIALOG_BODY_SUCCESS";
constexpr const char* ConnectFailedTitle = "EXTACCOUNT_CONNECT_RESDIALOG_TITLE_FAILED";
constexpr const char* ConnectFailedBody = "EXTACCOUNT_CONNECT_RESDIALOG_BODY_FAILED";
constexpr const char* DisconnectConfirmTitle = "EXTACCOUNT_DISCONNECT_CONFIRMDIALOG_TITLE";
constexpr const char* DisconnectConfirmBody = "EXTACCOUNT_DISCONNECT_CONFIRMDIALOG_BODY";
constexpr const char* DisconnectSuccessTitle = "EXTACCOUNT_DISCONNECT_RESDIALOG_TITLE_SUCCESS";
constexpr const char* DisconnectSuccessBody = "EXTACCOUNT_DISCONNECT_RESDIALOG_BODY_SUCCESS";
constexpr const char* DisconnectFailedTitle = "EXTACCOUNT_DISCONNECT_RESDIALOG_TITLE_FAILED";
constexpr const char* DisconnectFailedBody = "EXTACCOUNT_DISCONNECT_RESDIALOG_BODY_FAILED";
constexpr const char* ButtonYes = "BUTTON_YES";
constexpr const char* ButtonNo = "BUTTON_NO";

// The master text of the key (empty when there is none).
std::string Text(std::string_view key);
// The master text of a key, formatted with one argument.
std::string Format(std::string_view key, const std::string& argument);
// The name of the account kind in the result texts: the Google account for 3, the Apple account for any other.
std::string AccountName(std::int32_t authType);
// The common dialog with the default single button, which only closes it.
void OpenCommonDialog(const std::string& title, const std::string& body);

}  // namespace AccountTexts
