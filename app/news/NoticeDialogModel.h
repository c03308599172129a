#pragma once
// The news dialog's model: the current tab, the list record built for it from the runtime store's news rows
// (server order, "yyyy/MM/dd HH:mm" or no time), the body text last read, and the forced articles (the ones shown
// one after another at the title's start).

#include <cstdint>
#include <memory>
#include <string>

#include "app/news/NoticeDialogViewParameter.h"
#include "framework/ModelBase.h"
#include "platform/tasks/Task.h"

class NoticeDialogModel : public Orvane::ModelBase {
public:
    using NewsTabType = ::NewsTabType;

    // The scene's texts come from the scene itself; these keys are kept for the master text table.
    static constexpr const char* TEXT_KEY_NOTICE_TITLE = "NOTICE_TITLE";
    static constexpr const char* TEXT_KEY_NOTICE_TAB_ALL = "NOTICE_TAB_ALL";
    static constexpr const char* TEXT_KEY_NOTICE_TAB_EVENT = "NOTICE_TAB_EVENT";
    static constexpr const char* TEXT_KEY_NOTICE_TAB_UPDATE = "NOTICE_TAB_UPDATE";
    static constexpr const char* TEXT_KEY_NOTICE_TAB_BUG = "NOTICE_TAB_BUG";
    static constexpr const char* TEXT_KEY_NOTICE_NONE = "NOTICE_NONE";
    // The IsForceDisplay value of a forced article.
    static constexpr std::int32_t IS_FORCE_DISPLAY = 1;
    static constexpr const char* NoContentText = "お知らせはありません";
    static constexpr const char* TimeFormat = "yyyy/MM/dd HH:mm";

    // Builds the list record for the current tab.
    void Initialize() override;
    // A new list record of the runtime store's rows for the current tab.
    std::shared_ptr<NoticeDialogViewParameter> CreateNoticeDialogViewParameter() const;
    void ChangeTab(NewsTabType tabType);
    // The logged-out list call (it replaces the store's rows when it succeeds); on success the record is rebuilt.
    Tasks::Task<bool> GetNewsLogout();
    // Reads one article in the current scene (Home: the logged-in read, which marks the row read; Title: the
    // logged-out read; any other scene: Sys::InvalidOperationException). On success the body text becomes the
    // article's (empty when the answer held no article); on failure it stays as it was.
    Tasks::Task<bool> ReadNews(std::int32_t newId);
    // Counts the forced rows; true when there is one.
    bool IsForceDisplayNotice();
    // The id of the first forced row, or -1.
    std::int32_t GetFirstForceDisplayNoticeNewsId() const;
    // The id of the first forced row after the first forced row with id newsId that has another id; -1 when there
    // is none or newsId is no forced row's id.
    std::int32_t GetNextForceDisplayNoticeNewsId(std::int32_t newsId) const;

    const std::shared_ptr<NoticeDialogViewParameter>& Param() const { return _param; }
    const std::string& BodyText() const { return _bodyText; }
    NewsTabType TabType() const { return _tabType; }
    std::int32_t ForceDisplayNoticeNum() const { return _isForceDisplayNoticeNum; }

private:
    std::shared_ptr<NoticeDialogViewParameter> _param;
    std::string _bodyText;
    NewsTabType _tabType = NewsTabType::All;
    std::int32_t _isForceDisplayNoticeNum = 0;
};
