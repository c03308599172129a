/*
 * Carries the news dialog's taps to the model and the model's results back to the view. A tab or
 * row tap goes through the model first, and the view is then handed the record or body text the
 * model holds. Coroutines that touch members after a wait keep a Ref to the presenter and test it
 * on resuming, since the scene may have gone meanwhile. The forced chain runs from close to close:
 * each article shown gives the view a close action that looks up the next id.
 */
#include "app/news/NoticeDialogPresenter.h"

#include <algorithm>
#include <functional>

#include "app/common/scenes/SceneManager.h"
#include "platform/core/Exception.h"

void NoticeDialogPresenter::Initialize() {
    using Tab = NoticeDialogModel::NewsTabType;
    Engine::Ref<NoticeDialogPresenter> self(this);
    // The helper itself runs only within Initialize, but the click handler outlives it and so
    // holds its own copies of self and tab.
    const auto bindTab = [&](Rx::Observable<Rx::Unit> clicks, Tab tab) {
        clicks.Subscribe([self, tab] {
                  if (self) self->ChangeTab(tab);
              })
            .AddTo(this);
    };
    bindTab(_view->OnClickBtnAll(), Tab::All);
    bindTab(_view->OnClickBtnEvent(), Tab::Events);
    bindTab(_view->OnClickBtnUpdate(), Tab::Updates);
    bindTab(_view->OnClickBtnBug(), Tab::Bugs);
    _view->OnClickContentBtn()
        .Subscribe([self](const std::int32_t& newsId) {
            if (self) self->ReadNews(newsId).Forget();
        })
        .AddTo(this);
    _model->Initialize();
    SetIsInitialized(true);
}

void NoticeDialogPresenter::ChangeTab(NoticeDialogModel::NewsTabType tabType) {
    _model->ChangeTab(tabType);
    _view->SetParameters(_model->Param());
}

void NoticeDialogPresenter::OpenDialog() {
    auto manager = SceneManager::Instance();
    // Without a scene manager the scene counts as Logo, which ends in the exception below.
    const SceneConst::Scene scene = manager ? manager->CurrentScene() : SceneConst::Scene::Logo;
    switch (scene) {
        case SceneConst::Scene::Home:
            Open();
            return;
        case SceneConst::Scene::Title:
            GetNewsLogout().Forget();
            return;
        default:
            throw Sys::InvalidOperationException(
                "想定外のシーン (タイトル、ホーム以外のシーン) で呼び出されました\n scene: " + SceneConst::Name(scene));
    }
}

void NoticeDialogPresenter::Open() {
    _view->Open(_model->Param(), [](const Engine::Ref<Orvane::DialogButton>&) {});
}

Tasks::Task<void> NoticeDialogPresenter::GetNewsLogout() {
    Engine::Ref<NoticeDialogPresenter> self(this);
    const bool fetched = co_await _model->GetNewsLogout();
    // After a failed fetch nothing opens on the title.
    if (!self || !fetched) co_return;
    Open();
}

Tasks::Task<void> NoticeDialogPresenter::ReadNews(std::int32_t newsId) {
    Engine::Ref<NoticeDialogPresenter> self(this);
    const bool read = co_await _model->ReadNews(newsId);
    // A failed read stays on the list: the body last loaded is another article's.
    if (!self || !read) co_return;
    _view->ShowNewsBody(_model->BodyText());
}

Tasks::Task<bool> NoticeDialogPresenter::IsForceDisplayNotice() {
    Engine::Ref<NoticeDialogPresenter> self(this);
    const bool fetched = co_await _model->GetNewsLogout();
    (void)fetched;  // a failed call counts the list already held
    if (!self) co_return false;
    co_return _model->IsForceDisplayNotice();
}

Tasks::Task<void> NoticeDialogPresenter::OpenDialogForceDisplayNotice() {
    // Emptied once per chain, so an article shown by an earlier chain can show again in this one.
    _forceDisplayTaken.clear();
    _isCompleteForceDisplayNotice = false;
    const std::int32_t first = _model->GetFirstForceDisplayNoticeNewsId();
    co_await InternalOpenDialogForceDisplayNotice(first);
}

Tasks::Task<void> NoticeDialogPresenter::InternalOpenDialogForceDisplayNotice(std::int32_t newsId) {
    Engine::Ref<NoticeDialogPresenter> self(this);
    // With forced ids 5, 7, 5 the chain shows 5, then 7; the id after 7 is 5 again, which is
    // already taken, so the loop breaks and the chain is complete.
    while (newsId != -1) {
        if (std::find(_forceDisplayTaken.begin(), _forceDisplayTaken.end(), newsId) != _forceDisplayTaken.end()) break;
        // Noted before the read, so an article whose read fails is not tried again either.
        _forceDisplayTaken.push_back(newsId);
        const bool read = co_await _model->ReadNews(newsId);
        if (!self) co_return;
        if (read) {
            std::function<void()> onClose = [self, newsId] {
                if (self) self->OnCloseForceDisplayNotice(newsId);
            };
            _view->OpenDialogForceDisplayNotice(_model->Param(), _model->BodyText(), std::move(onClose));
            // The chain pauses here with the completion flag still false; the close action carries
            // it on.
            co_return;
        }
        // A failed read goes on to the next forced article, as its close would.
        newsId = _model->GetNextForceDisplayNoticeNewsId(newsId);
    }
    _isCompleteForceDisplayNotice = true;
}

void NoticeDialogPresenter::OnCloseForceDisplayNotice(std::int32_t newsId) {
    const std::int32_t next = _model->GetNextForceDisplayNoticeNewsId(newsId);
    if (next == -1) {
        _isCompleteForceDisplayNotice = true;
        return;
    }
    // Enters the loop directly, not through OpenDialogForceDisplayNotice, which would empty the
    // taken ids.
    InternalOpenDialogForceDisplayNotice(next).Forget();
}
