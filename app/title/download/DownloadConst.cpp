/*
 * Answers with the default label alone, whatever string is passed in.
 */
#include "app/title/download/DownloadConst.h"

std::vector<std::string> DownloadConst::DownloadLabels(const std::string&) { return {DefaultLabel}; }
