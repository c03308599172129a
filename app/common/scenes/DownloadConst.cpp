/*
 * Answers every label request with the same one-entry list, whatever the server name.
 */
#include "app/common/scenes/DownloadConst.h"

std::vector<std::string> DownloadConst::DownloadLabels(const std::string&) { return {DefaultLabel}; }
