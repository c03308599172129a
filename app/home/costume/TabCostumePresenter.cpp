/*
 * Connects the heroine's view to the tapping game, songs, voice, spots and accessories.
 * PlaceCostume builds the objects and links them; InitializeAsync then prepares the view and
 * dresses her before reporting ready; OnInitializedScene makes the bindings, because the other
 * presenters are looked up only then. The worn costume and look are read from the runtime data
 * when needed, not stored here. Callbacks test their captured references before use, and
 * subscriptions are tied to this presenter with AddTo.
 */
#include "app/home/costume/TabCostumePresenter.h"

#include "app/home/songs/TabSongPresenter.h"

#include <string>

#include "app/common/sound/SoundManager.h"
#include "app/common/state/LmrConst.h"
#include "app/common/state/RuntimeData.h"
#include "app/home/accessory/TabAccessoryPresenter.h"
#include "app/home/clicker/ClickerPresenter.h"
#include "app/home/costume/CostumeConst.h"
#include "app/home/costume/CurtainSkeleton.h"
#include "app/home/spot/TabSpotPresenter.h"
#include "app/home/tabs/CollectionRows.h"
#include "app/home/tabs/HomeTabs.h"
#include "framework/Events.h"
#include "platform/core/Debug.h"
#include "platform/engine/UiBuild.h"
#include "platform/tasks/Awaitables.h"

namespace UI = Engine::UI;

std::int32_t TabCostumePresenter::SelectCostume() const { return RuntimeData::Instance().SelectCostume(); }

// The look is stored per costume, so the result follows whichever costume SelectCostume gives at
// the time of the call.
std::int32_t TabCostumePresenter::SelectVariation() const {
    return RuntimeData::Instance().LocalSaveData.LocalPlayData().GetCostumeVariation(SelectCostume());
}

// _view is filled only during initialisation. Until then the base's view is cast instead, so the
// public streams can be requested earlier.
Engine::Ref<TabCostumeView> TabCostumePresenter::View() const {
    if (_view) return _view;
    return _baseView ? _baseView.As<TabCostumeView>() : Engine::Ref<TabCostumeView>();
}

Rx::Observable<std::pair<std::int32_t, std::int32_t>> TabCostumePresenter::OnChangeCostume() const {
    if (auto view = View()) return view->OnChangeCostume();
    return CollectionRows::NoItems<std::pair<std::int32_t, std::int32_t>>();
}

Rx::Observable<Rx::Unit> TabCostumePresenter::OnEndAnimation() const {
    if (auto view = View()) return view->OnEndAnimation();
    return CollectionRows::NoItems<Rx::Unit>();
}

// Returns at the first wait inside InitializeAsync. Completion is reported through
// SetIsInitialized, not through the task.
void TabCostumePresenter::Initialize() { InitializeAsync(); }

Tasks::Task<void> TabCostumePresenter::InitializeAsync() {
    // Taken before the wait, while the presenter surely exists. The check after the wait then ends
    // the coroutine before it touches members of a destroyed presenter.
    const Tasks::CancellationToken destroyed = Tasks::GetCancellationTokenOnDestroy(*this);
    _view = View();
    SetTabActive(false);
    // The rows are published now but subscribed to in OnInitializedScene; the model's replaying
    // stream holds them in between.
    if (_model) _model->Initialize();
    if (_view) {
        _view->Initialize();
        co_await _view->InitializeAsync();
        destroyed.ThrowIfCancellationRequested();
        _view->Select(SelectCostume(), SelectVariation(), false);
        DressOnLateHomeRecord();
    }
    // Reached without a view or model too, so a tab lacking them does not hold up the scene.
    SetIsInitialized(true);
}

void TabCostumePresenter::DressOnLateHomeRecord() {
    const Engine::Ref<TabCostumePresenter> self(this);
    const Engine::Ref<TabCostumeView> view = _view;
    // The first function says when there is nothing left to dress: the view is gone, a costume is
    // already worn (id above 0), or change requests are waiting, which the saved costume must not
    // override.
    DrawLateHomeRecord(
        [view] { return !view || view->WornCostumeId() > 0 || !view->ChangeRequests().empty(); },
        [self, view] {
            if (self && view) view->Select(self->SelectCostume(), self->SelectVariation(), false);
        });
}

bool TabCostumePresenter::IsFeverRun() const {
    return _clickerPresenter && _clickerPresenter->RepFeverState().Value() == LmrConst::FeverState::Run;
}

void TabCostumePresenter::OnInitializedScene() {
    // A second call would double the subscriptions, and one click would then level a costume up
    // twice.
    if (_isInitEvens) return;
    _isInitEvens = true;
    _clickerPresenter = Orvane::Events::GetReference<ClickerPresenter>();
    // The heroine sings and dances to the songs tab's song.
    if (auto songs = Orvane::Events::GetReference<TabSongPresenter>(); songs && songs->_model) {
        // Bound before the test for a view, since these callbacks check _view for each item. The
        // animation record is reduced to the id and offset that BindSongStreams takes.
        BindSongStreams(songs->MouthLv(),
                        songs->AnmType().Select([](const SongAnime& anime) { return std::pair{anime.AnmId, anime.Offset}; }),
                        songs->TimeScale());
    }
    if (!_view) return;
    const Engine::Ref<TabCostumeView> view = _view;
    // The rows come after the start-up's costume.
    if (_model)
        _model->OnAddCostumeItem()
            .Subscribe([view](const MasterData::Costume& row) {
                if (view) view->AddCostumeItem(row);
            })
            .AddTo(this);
    const Engine::Ref<ClickerPresenter> clicker = _clickerPresenter;
    if (clicker) {
        view->OnChangeCostume()
            .Subscribe([clicker](const std::pair<std::int32_t, std::int32_t>& change) {
                if (clicker) clicker->ChangeCostume(change.first);
                RuntimeData::Instance().LocalSaveData.LocalPlayData().SetCostumeVariation(change.first, change.second);
            })
            .AddTo(this);
        view->OnLvUpCostume()
            .Subscribe([clicker](const std::int32_t& costumeId) {
                if (clicker) clicker->LvUpCostume(costumeId);
            })
            .AddTo(this);
        // Works together with the filter in BindSongStreams: this starts the fever dance on Run,
        // and the filter keeps song dances from replacing it while Run lasts. Leaving Run starts
        // nothing here; the next song dance does.
        clicker->RepFeverState()
            .Where([](LmrConst::FeverState state) { return state == LmrConst::FeverState::Run; })
            .Subscribe([view](LmrConst::FeverState) {
                if (view) view->SetAnimation(CostumeConst::ANM_F, 0);
            })
            .AddTo(this);
        CollectionRows::FollowRowUpdates(*this, *clicker, LmrConst::CategoryCostume, view);
    } else {
        Sys::Debug::LogWarning("TabCostumePresenter: no tapping presenter; costume changes and level-ups go nowhere");
    }
    if (auto sound = SoundManager::Instance())
        sound->MouthLv()
            .Where([](int) {
                // The sound manager is looked up again for each level, so the flag is the current
                // one. Once a singing mouth clears it, the voice's levels are dropped here.
                auto s = SoundManager::Instance();
                return s && s->IsTalkLipSync;
            })
            .Subscribe([view](int level) {
                if (view) view->SetMouthLv(level);
            })
            .AddTo(this);
    if (auto spots = Orvane::Events::GetReference<TabSpotPresenter>()) {
        const Engine::Ref<TabCostumePresenter> self(this);
        spots->OnChangeSpot()
            .Subscribe([self, view](const std::int32_t& spotId) {
                // The costume and look are read when the spot changes, not when this is bound, so
                // the shoes match what is chosen by then.
                if (self && view) view->ChangeShoes(self->SelectCostume(), self->SelectVariation(), spotId);
            })
            .AddTo(this);
    }
    if (auto accessories = Orvane::Events::GetReference<TabAccessoryPresenter>()) {
        const Engine::Ref<TabCostumePresenter> self(this);
        accessories->OnChangeHandAccessory()
            .Subscribe([self, view](const std::int32_t& accessoryId) {
                if (self && view) view->ChangeHandAccessory(accessoryId, self->SelectCostume());
            })
            .AddTo(this);
    }
}

// A level of 0 reaches the view but leaves the talking flag alone, so a rest in the song does not
// end the voice's lip sync. A level of 2 clears the flag.
void TabCostumePresenter::OnSongMouthLv(std::int32_t mouthLv) {
    if (_view) _view->SetMouthLv(mouthLv);
    // A singing mouth overrides a talking one.
    if (mouthLv > 0)
        if (auto sound = SoundManager::Instance(); sound && sound->IsTalkLipSync) sound->IsTalkLipSync = false;
}

void TabCostumePresenter::BindSongStreams(Rx::Observable<std::int32_t> mouthLv,
                                          Rx::Observable<std::pair<std::int32_t, float>> anmType,
                                          Rx::Observable<float> timeScale) {
    const Engine::Ref<TabCostumePresenter> self(this);
    mouthLv
        .Subscribe([self](const std::int32_t& level) {
            if (self) self->OnSongMouthLv(level);
        })
        .AddTo(this);
    // Skip stands before Where, so the stream's very first value is the one dropped, even during a
    // fever. The other way round, the first dance after a fever could be lost instead.
    anmType.Skip(1)
        .Where([self](const std::pair<std::int32_t, float>&) { return self && !self->IsFeverRun(); })
        .Subscribe([self](const std::pair<std::int32_t, float>& anime) {
            if (self && self->_view) self->_view->SetAnimation(anime.first, anime.second);
        })
        .AddTo(this);
    // Not filtered by the fever, so the fever dance follows the song's speed too.
    timeScale
        .Subscribe([self](const float& scale) {
            if (self && self->_view) self->_view->SetTimeScale(scale);
        })
        .AddTo(this);
}

void TabCostumePresenter::SetTabActive(bool isActive) {
    // Sorting comes before showing, so the panel opens with its rows in order. Hiding skips the
    // sort.
    if (isActive)
        if (auto view = View()) view->SortScrollItem();
    TabPresenter::SetTabActive(isActive);
}

// ---- Placement in the home scene ----------------------------------------------------------------------------------

void HomeTabs::PlaceCostume(Engine::GameObject& presenters, Engine::GameObject& tabArea) {
    // Registers the code-built row only when no template loads from this path, so an existing one
    // is used as it is. This must precede the load into _prefCostumeItem below.
    if (!Engine::Resources::LoadTemplate(CostumeItem::TemplatePath))
        Engine::Resources::RegisterTemplate(CostumeItem::TemplatePath, CostumeItem::Build);
    // The curtain's skeleton is set by name further down, so its data has to be registered first.
    CurtainSkeleton::Register();

    auto panelObject = MakeEmptyPanel(tabArea, "TabCostume");
    auto panel = panelObject->AddComponent<UI::Image>();
    panel->SetColor(Engine::Color(1, 1, 1, 0.85f));
    auto view = panelObject->AddComponent<TabCostumeView>();
    view->_canvas = panelObject;
    view->_scrollRect = UI::MakeScrollView(*panelObject, "Scroll", UI::Place::Fill(10), {0, 0});
    view->_itemParent = view->_scrollRect->Content();
    auto rows = view->_itemParent->GetGameObject().AddComponent<UI::VerticalLayoutGroup>();
    // The padding takes whole numbers, so a fractional spacing is cut off there but kept between
    // rows: 12.5 would give 12 and 12.5.
    const int spacing = static_cast<int>(TabCostumeView::RowSpacing);
    rows->SetSpacing(TabCostumeView::RowSpacing);
    rows->SetPadding({spacing, spacing, spacing, spacing});
    rows->SetChildControlWidth(true);
    rows->SetChildAlignment(UI::TextAnchor::UpperCenter);
    view->_prefCostumeItem = Engine::Resources::LoadTemplate(CostumeItem::TemplatePath);

    // The heroine's root in the world, beside the presenters; the bottom bar zooms it. The curtain stands in
    // front of her.
    Engine::GameObject* sceneRoot = presenters.Parent();
    // If the presenters object has no parent, it becomes the parent itself. The root lies outside
    // the tab's panel, so hiding the panel does not hide the heroine.
    view->_charParent = Engine::GameObject::Create("LumoraRoot", sceneRoot ? sceneRoot : &presenters);
    // As a child of the heroine's root, the curtain moves and scales with her when she is zoomed.
    auto curtainObject = Engine::GameObject::Create("Curtain", view->_charParent.Get());
    curtainObject->GetTransform().SetLocalPosition({0, 0, -1});
    view->_anmCurtain = curtainObject->AddComponent<Skeleton::SkeletonAnimation>();
    view->_anmCurtain->SetSkeletonData(CurtainSkeleton::DataName);
    // Cover does nothing until it has this reference, so the cloth would not be switched without
    // it.
    curtainObject->AddComponent<CurtainSkeleton::Cover>()->_anmCurtain = view->_anmCurtain;

    auto presenter = presenters.AddComponent<TabCostumePresenter>();
    presenter->_model = presenters.AddComponent<TabCostumeModel>();
    // View() casts this reference to the costume view, so initialisation depends on it being set.
    presenter->_baseView = view;
}
