#pragma once
// The news dialog's list record: the tab it was built for, its rows in the order of the server's list, and the
// text shown when there are none.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/news/NoticeContent.h"
#include "framework/DialogParameterBase.h"

// The news tabs; a tab other than All shows the articles whose category is its number (1 updates, 2 events,
// 3 bugs). Also NoticeDialogModel::NewsTabType.
enum class NewsTabType : std::int32_t { All = 0, Updates = 1, Events = 2, Bugs = 3 };

class NoticeDialogViewParameter : public Orvane::DialogParameterBase {
public:
    NewsTabType TabType = NewsTabType::All;
    std::vector<std::shared_ptr<NoticeContent>> Contents;
    std::string NoContentText;
};
