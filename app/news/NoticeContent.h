#pragma once
// One row of the news list as the dialog shows it: the article's id, its title and its start time as text (none
// for an article without one).

#include <cstdint>
#include <optional>
#include <string>

class NoticeContent {
public:
    NoticeContent(std::int32_t newsId, std::string title, std::optional<std::string> time)
        : NewsId(newsId), Title(std::move(title)), Time(std::move(time)) {}

    std::int32_t NewsId = 0;
    std::string Title;
    std::optional<std::string> Time;
};
