/*
 * Joins the spot rows to the tapping presenter and builds the tab's scene objects. PlaceSpot
 * creates the background, the post-processing volume, the panel, the view, the model and the
 * presenter; Initialize draws the spot named by RuntimeData; OnInitializedScene adds the rows and
 * sends choices and level-ups to ClickerPresenter, whose updates reach the rows through
 * CollectionRows::FollowRowUpdates. The model publishes its rows before anyone here subscribes,
 * which works because its stream replays them.
 */
#include "app/home/spot/TabSpotPresenter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/common/state/LmrConst.h"
#include "app/common/state/RuntimeData.h"
#include "app/home/clicker/ClickerPresenter.h"
#include "app/home/tabs/CollectionRows.h"
#include "app/home/tabs/HomeTabs.h"
#include "framework/Events.h"
#include "platform/core/Debug.h"
#include "platform/engine/UiBuild.h"

namespace UI = Engine::UI;

std::int32_t TabSpotPresenter::SelectSpot() const { return RuntimeData::Instance().SelectSpot(); }

// Before Initialize has filled _view this casts _baseView instead, so OnChangeSpot and
// SetTabActive can already reach the view.
Engine::Ref<TabSpotView> TabSpotPresenter::View() const {
    if (_view) return _view;
    return _baseView ? _baseView.As<TabSpotView>() : Engine::Ref<TabSpotView>();
}

Rx::Observable<std::int32_t> TabSpotPresenter::OnChangeSpot() const {
    if (auto view = View()) return view->OnChangeSpot();
    // Without a view the caller still gets a stream to subscribe to, one that carries no items.
    return CollectionRows::NoItems<std::int32_t>();
}

void TabSpotPresenter::Initialize() {
    _view = View();
    SetTabActive(false);
    if (_model) _model->Initialize();
    if (_view) {
        _view->Initialize();
        RuntimeData& store = RuntimeData::Instance();
        _view->Select(store.SelectSpot());
        // Before the tapping game's start-up has fetched the home record the store names no spot: the first
        // record that names one is drawn, unless a spot was drawn meanwhile.
        const Engine::Ref<TabSpotView> view = _view;
        // The first function tells whether a spot is drawn already, judged by the category of the
        // drawn id. The second reads the store when it runs, not now, because the value at this
        // point may name no spot.
        DrawLateHomeRecord(
            [view] { return view && LmrConst::CategoryOf(view->DrawnSpotId()) == LmrConst::CategorySpot; },
            [view] {
                if (view) view->Select(RuntimeData::Instance().SelectSpot());
            });
    }
    SetIsInitialized(true);
}

void TabSpotPresenter::OnInitializedScene() {
    // The flag is set before the checks below, so the binding is tried once only; what is skipped
    // for want of a view or a tapping presenter is not bound by a later call.
    if (_isInitEvens) return;
    _isInitEvens = true;
    _clickerPresenter = Orvane::Events::GetReference<ClickerPresenter>();
    if (!_view) return;
    const Engine::Ref<TabSpotView> view = _view;
    // Subscribed before the check for the tapping presenter, so the rows are listed even when they
    // cannot be used.
    if (_model)
        _model->OnAddSpotItem()
            .Subscribe([view](const MasterData::Spot& spot) {
                if (view) view->AddSpotItem(spot);
            })
            .AddTo(this);
    if (!_clickerPresenter) {
        Sys::Debug::LogWarning("TabSpotPresenter: no tapping presenter; the spots can be neither chosen nor levelled up");
        return;
    }
    const Engine::Ref<ClickerPresenter> clicker = _clickerPresenter;
    view->OnChangeSpot()
        .Subscribe([clicker](const std::int32_t& spotId) {
            if (clicker) clicker->ChangeSpot(spotId);
        })
        .AddTo(this);
    view->OnLvUpSpot()
        .Subscribe([clicker](const std::int32_t& spotId) {
            if (clicker) clicker->LvUpSpot(spotId);
        })
        .AddTo(this);
    // Takes the tapping presenter by reference, so it must stay below the early return for a
    // missing one.
    CollectionRows::FollowRowUpdates(*this, *clicker, LmrConst::CategorySpot, view);
}

void TabSpotPresenter::SetTabActive(bool isActive) {
    // Sorted before the base class switches the tab on, so the panel opens with its rows in order;
    // closing needs no sort.
    if (isActive)
        if (auto view = View()) view->SortScrollItem();
    TabPresenter::SetTabActive(isActive);
}

// ---- Placement in the home scene ----------------------------------------------------------------------------------

namespace {

// A look-up texture: 16 colour cells of 16 x 16 side by side, blue across the cells, red across a cell, green up
// it, each channel passed through `grade`.
template <class Grade>
Engine::SpritePtr MakeLookupTexture(const std::string& name, Grade grade) {
    // With N = 16 the image is 256 x 16 pixels, 4096 in all, at 4 bytes each: 16384 bytes.
    constexpr int N = 16;
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(N * N * N * 4));
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N * N; ++x) {
            // Dividing by N - 1 lets each channel reach both 0 and 1. For x = 37, y = 0 the pixel
            // is column 5 of cell 2: red 5/15, green 15/15, blue 2/15, which ungraded gives the
            // bytes 85, 255, 34. Green falls as y grows, so the first row written holds its
            // highest value.
            const float r = static_cast<float>(x % N) / (N - 1), g = static_cast<float>(N - 1 - y) / (N - 1),
                        b = static_cast<float>(x / N) / (N - 1);
            float out[3] = {r, g, b};
            grade(out);
            // A grade may leave the range 0 to 1: the evening one turns red 1 into 1.03. Without
            // the clamp that would round to 263 and wrap to 7 in a byte.
            for (float c : out) pixels.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)));
            pixels.push_back(255);
        }
    }
    return Engine::Sprite::FromPixels(name, N * N, N, std::move(pixels));
}

// The look-up textures of the sample spots' look-up numbers: 0 neutral, 1 warm (evening), 2 cool (night).
std::vector<Engine::SpritePtr> LookupTextures() {
    return {
        MakeLookupTexture("LUT_Neutral", [](float*) {}),
        MakeLookupTexture("LUT_Evening",
                          [](float* c) {
                              // White becomes about (1, 0.92, 0.75) after clamping and black
                              // (0.08, 0.04, 0), so blue is lowered while dark tones gain some
                              // red.
                              c[0] = c[0] * 0.95f + 0.08f;
                              c[1] = c[1] * 0.88f + 0.04f;
                              c[2] = c[2] * 0.75f;
                          }),
        MakeLookupTexture("LUT_Night",
                          [](float* c) {
                              // White becomes (0.6, 0.72, 0.97) and black (0, 0.02, 0.12): red
                              // drops most and blue is lifted in the shadows.
                              c[0] = c[0] * 0.6f;
                              c[1] = c[1] * 0.7f + 0.02f;
                              c[2] = c[2] * 0.85f + 0.12f;
                          }),
    };
}

}  // namespace

void HomeTabs::PlaceSpot(Engine::GameObject& presenters, Engine::GameObject& tabArea) {
    // Registered only when the path yields no template yet, so one already present is kept. It
    // must happen before the view loads _prefSpotItem from the same path below.
    if (!Engine::Resources::LoadTemplate(SpotItem::TemplatePath))
        Engine::Resources::RegisterTemplate(SpotItem::TemplatePath, SpotItem::Build);
    // The background and the volume become siblings of the presenters' object, not its children;
    // if that object has no parent, they are created with none.
    Engine::Transform* sceneRoot = presenters.GetTransform().Parent();
    Engine::GameObject* world = sceneRoot ? &sceneRoot->GetGameObject() : nullptr;

    // The home screen's background, behind everything the home camera sees, and the post-processing volume
    // with its colour look-up effect.
    auto background = Engine::GameObject::Create("SpotBg", world);
    background->GetTransform().SetLocalPosition({0, 0, 5});
    auto renderer = background->AddComponent<Engine::SpriteRenderer>();
    // The low order draws the background before sprites of a higher order in the same layer.
    renderer->SetSortingOrder(-100);
    auto postProcess = Engine::GameObject::Create("PostProcess", world);
    auto volume = postProcess->AddComponent<Engine::Volume>();
    volume->profile = std::make_shared<Engine::VolumeProfile>();
    volume->profile->Add<Engine::ColorLookup>();

    // The tab's panel over the tab area: the list of spots.
    auto panelObject = MakeEmptyPanel(tabArea, "TabSpot");
    auto panel = panelObject->AddComponent<UI::Image>();
    panel->SetColor(Engine::Color(1, 1, 1, 0.85f));
    auto view = panelObject->AddComponent<TabSpotView>();
    view->_canvas = panelObject;
    view->_scrollRect = UI::MakeScrollView(*panelObject, "Scroll", UI::Place::Fill(10), {0, 0});
    view->_itemParent = view->_scrollRect->Content();
    auto rows = view->_itemParent->GetGameObject().AddComponent<UI::VerticalLayoutGroup>();
    rows->SetSpacing(TabSpotView::RowSpacing);
    // The same spacing is used as padding on all four sides, so the outer margin matches the gap
    // between rows.
    rows->SetPadding({static_cast<int>(TabSpotView::RowSpacing), static_cast<int>(TabSpotView::RowSpacing),
                      static_cast<int>(TabSpotView::RowSpacing), static_cast<int>(TabSpotView::RowSpacing)});
    rows->SetChildControlWidth(true);
    rows->SetChildAlignment(UI::TextAnchor::UpperCenter);
    view->_prefSpotItem = Engine::Resources::LoadTemplate(SpotItem::TemplatePath);
    view->_objPostProcess = postProcess;
    view->_texColorLookup = LookupTextures();
    view->_renSpot = renderer;

    // Added once the view's fields are filled; _model and _baseView must be set before Initialize,
    // which starts the model and finds the view through _baseView.
    auto presenter = presenters.AddComponent<TabSpotPresenter>();
    presenter->_model = presenters.AddComponent<TabSpotModel>();
    presenter->_baseView = view;
}
