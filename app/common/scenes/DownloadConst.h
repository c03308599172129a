#pragma once
// The labels of the downloadable content.

#include <string>
#include <vector>

class DownloadConst {
public:
    static inline const std::string DefaultLabel = "default";  // the only label of downloadable content
    static inline const std::string ApplyLabel = "apply";      // no operation reads it

    // A new list holding DefaultLabel alone; the argument is not read.
    static std::vector<std::string> DownloadLabels(const std::string& serverName);
};
