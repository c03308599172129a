/*
 * Turns the news rows held in RuntimeData into the parameter the dialog shows, and tells which
 * notices are forced. The parameter is a snapshot, rebuilt on Initialize, on a tab change and
 * after a successful fetch. The forced-notice queries read the shared rows directly, so the chosen
 * tab does not affect them.
 */
#include "app/news/NoticeDialogModel.h"

#include "app/api/NewsAPI.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/state/RuntimeData.h"

namespace {

const RuntimeCollection::NewsObjectCollection& Rows() { return RuntimeData::Instance().NewsObjects; }

bool IsForced(const Server::Models::NewsObject& row) {
    return row.IsForceDisplay == NoticeDialogModel::IS_FORCE_DISPLAY;
}

SceneConst::Scene CurrentScene() {
    auto manager = SceneManager::Instance();
    return manager ? manager->CurrentScene() : SceneConst::Scene::Logo;
}

}  // namespace

void NoticeDialogModel::Initialize() {
    Orvane::ModelBase::Initialize();
    _param = CreateNoticeDialogViewParameter();
    SetIsInitialized(true);
}

std::shared_ptr<NoticeDialogViewParameter> NoticeDialogModel::CreateNoticeDialogViewParameter() const {
    auto param = std::make_shared<NoticeDialogViewParameter>();
    param->TabType = _tabType;
    param->NoContentText = NoContentText;
    for (const auto& row : Rows().Data()) {
        // The tab's number is compared with the row's category, and All lets each row through.
        if (_tabType != NewsTabType::All && row->Category != static_cast<std::int32_t>(_tabType)) continue;
        std::optional<std::string> time;
        if (row->StartAt) time = row->StartAt->ToString(TimeFormat);
        param->Contents.push_back(std::make_shared<NoticeContent>(row->Id, row->Title.Value(), std::move(time)));
    }
    return param;
}

void NoticeDialogModel::ChangeTab(NewsTabType tabType) {
    // Set before the rebuild, which filters by _tabType.
    _tabType = tabType;
    _param = CreateNoticeDialogViewParameter();
}

Tasks::Task<bool> NoticeDialogModel::GetNewsLogout() {
    Engine::Ref<NoticeDialogModel> self(this);
    NewsAPI api;
    const bool fetched = co_await api.GetNewsLogout();
    // The reference is tested after the await and before a member is written, as the model may be
    // gone by the time the request ends. The caller gets the fetch result either way.
    if (fetched && self) _param = CreateNoticeDialogViewParameter();
    co_return fetched;
}

Tasks::Task<bool> NoticeDialogModel::ReadNews(std::int32_t newId) {
    Engine::Ref<NoticeDialogModel> self(this);
    // Taken before the request is awaited, so it is the scene in which the reading began.
    const SceneConst::Scene scene = CurrentScene();
    NewsAPI api;
    const bool read = co_await api.ReadNews(scene, newId);
    if (read && self) {
        auto news = RuntimeData::Instance().News.GetData(newId);
        // A successful read without a stored article empties the body, while a failed read keeps
        // the previous text.
        _bodyText = news ? news->Body.Value() : std::string();
    }
    co_return read;
}

bool NoticeDialogModel::IsForceDisplayNotice() {
    // Counting restarts on each call, so repeated calls do not add up.
    _isForceDisplayNoticeNum = 0;
    for (const auto& row : Rows().Data())
        if (IsForced(*row)) ++_isForceDisplayNoticeNum;
    return _isForceDisplayNoticeNum > 0;
}

std::int32_t NoticeDialogModel::GetFirstForceDisplayNoticeNewsId() const {
    for (const auto& row : Rows().Data())
        if (IsForced(*row)) return row->Id;
    return -1;
}

// Finds newsId among the forced rows, then returns the next forced row with a different id. With
// forced ids 5, 8, 9, passing 5 gives 8 and passing 9 gives -1. An id that is not among them, such
// as 7, also gives -1.
std::int32_t NoticeDialogModel::GetNextForceDisplayNoticeNewsId(std::int32_t newsId) const {
    bool passed = false;
    for (const auto& row : Rows().Data()) {
        if (!IsForced(*row)) continue;
        if (!passed) {
            passed = row->Id == newsId;
            continue;
        }
        if (row->Id != newsId) return row->Id;
    }
    return -1;
}
