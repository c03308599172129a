/*
 * Joins the accessory tab's model and view to the tapping game and the spot tab, and builds the
 * tab's objects in the home scene. Initialize loads the selected spot and connects the slot
 * pictures; OnInitializedScene then connects the remaining streams, when the other presenters can
 * be looked up. Drops and removals pass through the model before the tapping game, because the
 * model reads the earlier placement from the runtime store. PlaceAccessory sets up the row
 * template, panel, slots and drop areas, and lastly the presenter with its model and view.
 */
#include "app/home/accessory/TabAccessoryPresenter.h"

#include <string>
#include <utility>

#include "app/common/ext/TaskExtension.h"
#include "app/common/state/LmrConst.h"
#include "app/common/state/RuntimeData.h"
#include "app/home/accessory/AccessoryConst.h"
#include "app/home/clicker/ClickerPresenter.h"
#include "app/home/costume/TabCostumePresenter.h"
#include "app/home/screen/HomeLayout.h"
#include "app/home/spot/TabSpotPresenter.h"
#include "app/home/tabs/CollectionRows.h"
#include "app/home/tabs/HomeTabs.h"
#include "app/master/MasterManager.h"
#include "framework/Events.h"
#include "platform/core/Debug.h"
#include "platform/engine/UiBuild.h"

namespace UI = Engine::UI;

// Falls back to the base's view until Initialize has filled _view, so calls that come earlier
// still find the panel.
Engine::Ref<TabAccessoryView> TabAccessoryPresenter::View() const {
    if (_view) return _view;
    return _baseView ? _baseView.As<TabAccessoryView>() : Engine::Ref<TabAccessoryView>();
}

bool TabAccessoryPresenter::IsAccessoryDrag() const {
    const auto view = View();
    return view && view->IsDragAcc;
}

Rx::Observable<std::int32_t> TabAccessoryPresenter::OnChangeHandAccessory() const {
    if (_model) return _model->OnPutHand();
    return CollectionRows::NoItems<std::int32_t>();
}

// The view goes first: ChangeAccessory clears both slots and outdates the picture loads under way.
// In the other order it would throw away the pictures the model had just published for the new
// spot.
void TabAccessoryPresenter::LoadSpot(std::int32_t spotId) {
    if (_view) _view->ChangeAccessory(spotId);
    if (_model) _model->LoadAccessoryStateAll(spotId);
}

void TabAccessoryPresenter::Initialize() {
    _view = View();
    SetTabActive(false);
    if (_model) _model->Initialize();
    if (_view) _view->Initialize();
    LoadSpot(RuntimeData::Instance().SelectSpot());
    // A home record that arrives after the start: its spot's slots, pictures and states, and the rows shown
    // again for the items it brings (when they exist already).
    const Engine::Ref<TabAccessoryPresenter> self(this);
    // The first callback returns true when the presenter or its model is gone, or when the spot
    // already loaded belongs to the spot category. The second loads the selected spot again.
    DrawLateHomeRecord(
        [self] {
            return !self || !self->_model ||
                   LmrConst::CategoryOf(self->_model->SpotId()) == LmrConst::CategorySpot;
        },
        [self] {
            if (!self) return;
            self->LoadSpot(RuntimeData::Instance().SelectSpot());
            // Choosing the same category again filters the rows afresh by ownership. Before
            // OnInitializedScene there are no rows to filter, hence the flag.
            if (self->_isInitEvens && self->_view && self->_model) self->_view->SelectAccTab(self->_model->SelectTab().Value());
        });
    if (_model && _view) {
        const Engine::Ref<TabAccessoryView> view = _view;
        // Connected after LoadSpot, yet nothing is lost, as the stream replays the pictures
        // published there. If several for one slot are replayed, PutSlot's request count lets the
        // last one win.
        _model->OnPutSlot()
            .Subscribe([view](const TabAccessoryModel::SlotPicture& picture) {
                // The load runs on its own and is not awaited, so one slot's picture does not hold
                // up the other's.
                if (view) TaskExtension::Forget(view->PutSlot(picture.Slot, picture.DragFile, picture.ItemScale));
            })
            .AddTo(this);
    }
    SetIsInitialized(true);
}

void TabAccessoryPresenter::OnInitializedScene() {
    // A second run would subscribe everything twice, and one drop would then reach the tapping
    // game two times.
    if (_isInitEvens) return;
    _isInitEvens = true;
    _clickerPresenter = Orvane::Events::GetReference<ClickerPresenter>();
    if (!_model || !_view) return;
    const Engine::Ref<TabAccessoryView> view = _view;
    const Engine::Ref<TabAccessoryModel> model = _model;
    _model->SelectTab()
        .Subscribe([view](const std::int32_t& tab) {
            if (view) view->SelectAccTab(tab);
        })
        .AddTo(this);
    // Rows are connected before states. Both streams replay what Initialize published, and
    // SetAccessoryState ignores an id that has no row yet, so the reverse order would lose the
    // first states.
    _model->OnAddAccessoryItem()
        .Subscribe([view](const MasterData::Accessory& row) {
            if (view) view->AddAccessoryItem(row);
        })
        .AddTo(this);
    _model->OnSetAccessoryState()
        .Subscribe([view](const std::pair<std::int32_t, std::int32_t>& state) {
            if (view) view->SetAccessoryState(state.first, state.second);
        })
        .AddTo(this);

    // The view merges the buttons it knows at the time of this call, so its Initialize must have
    // filled the button map before.
    view->OnTabTouch()
        .Subscribe([model](const std::int32_t& category) {
            if (model) model->ChangeAccessoryTab(category);
        })
        .AddTo(this);
    const Engine::Ref<ClickerPresenter> clicker = _clickerPresenter;
    // Without the tapping game the tab still works on screen: the model goes on drawing drops and
    // removals, but they are passed to nobody.
    if (!clicker) Sys::Debug::LogWarning("TabAccessoryPresenter: no tapping presenter; placements and level-ups go nowhere");
    view->OnPutAccessory()
        .Subscribe([model, clicker](const std::pair<std::int32_t, std::int32_t>& drop) {
            // The model finds the replaced accessory in the runtime store, so it has to look
            // before the tapping game is told of the new placement.
            if (model) model->PutAccessory(drop.first, drop.second);
            if (clicker) clicker->PutAccessory(drop.first, drop.second);
        })
        .AddTo(this);
    view->OnLvUpAccessory()
        .Subscribe([clicker](const std::int32_t& accessoryId) {
            if (clicker) clicker->LvUpAccessory(accessoryId);
        })
        .AddTo(this);
    view->OnRemoveAccessory()
        .Subscribe([model, clicker](const std::int32_t& accessoryId) {
            // The model supplies the slot the accessory stood in, which the tapping game needs
            // along with the id. Without a model the slot is passed as 0.
            const std::int32_t slot = model ? model->RemoveAccessory(accessoryId) : 0;
            if (clicker) clicker->RemoveAccessory(accessoryId, slot);
        })
        .AddTo(this);
    if (clicker) {
        CollectionRows::FollowRowUpdates(*this, *clicker, LmrConst::CategoryAccessory, view);
    }
    // Without a spot tab, the slots stay with the spot loaded at the start or by a late home
    // record.
    if (auto spots = Orvane::Events::GetReference<TabSpotPresenter>()) {
        const Engine::Ref<TabAccessoryPresenter> self(this);
        spots->OnChangeSpot()
            .Subscribe([self](const std::int32_t& spotId) {
                if (self) self->LoadSpot(spotId);
            })
            .AddTo(this);
    }
    // Comes last because SelectAccTab shows only rows that already exist, and rows start hidden.
    // The category starts at 0, which matches none of the three buttons, so this is the first real
    // choice.
    _model->ChangeAccessoryTab(AccessoryConst::AccH);
}

void TabAccessoryPresenter::SetTabActive(bool isActive) {
    // The rows are filtered before the panel is shown, so an accessory gained while the tab was
    // hidden appears at once.
    if (isActive)
        if (auto view = View(); view && _model) view->SelectAccTab(_model->SelectTab().Value());
    TabPresenter::SetTabActive(isActive);
}

// ---- Placement in the home scene ----------------------------------------------------------------------------------

namespace {

using namespace HomeLayout;

// A square picture of one unit (100 pixels) in one colour.
Engine::SpritePtr Square(const std::string& name, Color color) {
    constexpr int Side = 100;
    // Adding 0.5 rounds to the nearest byte: an alpha of 0.45 gives 114.75 and so 115, and 1 gives
    // 255. Channels must lie between 0 and 1 to fit in the byte.
    const auto byte = [](float v) { return static_cast<std::uint8_t>(v * 255.0f + 0.5f); };
    std::vector<std::uint8_t> pixels;
    pixels.reserve(Side * Side * 4);
    for (int i = 0; i < Side * Side; ++i) pixels.insert(pixels.end(), {byte(color.r), byte(color.g), byte(color.b), byte(color.a)});
    return Engine::Sprite::FromPixels(name, Side, Side, std::move(pixels));
}

// The accessories' drag pictures as built-in pictures, when the built-in resources hold none: one unit squares
// in a colour per placement type, named after the accessory.
void RegisterDragPictures() {
    const auto& accessories = MasterManager::Instance().Accessory().AccessoryList();
    if (!accessories) return;
    for (const MasterData::Accessory& row : *accessories) {
        const std::string path = "Accessory/drag_" + std::to_string(row.Id());
        // A picture already in the resources is kept, so the coloured square is just a stand-by
        // for accessories that have none.
        if (Engine::Resources::Load<Engine::Sprite>(path)) continue;
        const std::string label = std::string(MasterManager::Instance().Text().GetItemName(row.Id()).View());
        const Color color = row.PlacementType() == AccessoryConst::AccH   ? Color::FromBytes(150, 150, 160)
                            : row.PlacementType() == AccessoryConst::AccF ? Color::FromBytes(120, 190, 140)
                                                                          : Color::FromBytes(240, 170, 90);
        // The name and colour are captured by value because the stored function can run after this
        // loop's locals are gone.
        Engine::Resources::RegisterAsset(path, [label, color]() -> std::shared_ptr<Engine::Asset> { return Square(label, color); });
    }
}

Engine::Ref<AccDropArea> MakeDropArea(Engine::GameObject* parent, const char* name, Engine::Vector3 local) {
    auto object = Engine::GameObject::Create(name, parent);
    object->GetTransform().SetLocalPosition(local);
    auto marker = object->AddComponent<Engine::SpriteRenderer>();
    marker->SetSprite(Square(std::string(name) + "_marker", Color(1, 1, 1, 0.45f)));
    marker->GetTransform().SetLocalScale({1.6f, 1.6f, 1});
    marker->SetSortingOrder(5);
    // Hidden from the start; the view shows an area during a drag when its type matches the chosen
    // category.
    object->SetActive(false);
    return object->AddComponent<AccDropArea>();
}

Engine::Ref<MeshSprite> MakeSlotMesh(Engine::GameObject* parent, const char* name) {
    auto object = Engine::GameObject::Create(name, parent);
    // The quad's renderer starts off, since the slot has no picture yet.
    object->AddComponent<Engine::MeshQuad>()->SetRendererEnabled(false);
    auto mesh = object->AddComponent<MeshSprite>();
    mesh->Initialize();
    return mesh;
}

}  // namespace

void HomeTabs::PlaceAccessory(Engine::GameObject& presenters, Engine::GameObject& tabArea) {
    // Registered once, and before the view loads the same template further down; a template
    // already there is left in place.
    if (!Engine::Resources::LoadTemplate(AccessoryItem::TemplatePath))
        Engine::Resources::RegisterTemplate(AccessoryItem::TemplatePath, AccessoryItem::Build);
    RegisterDragPictures();
    Engine::Transform* sceneTransform = presenters.GetTransform().Parent();
    // The slots and drag sprite go under the presenters' parent, or under the presenters object
    // itself when it has no parent.
    Engine::GameObject* world = sceneTransform ? &sceneTransform->GetGameObject() : &presenters;

    // The tab's panel: the three category buttons above the list of rows.
    auto panelObject = MakeEmptyPanel(tabArea, "TabAccessory");
    auto panel = panelObject->AddComponent<UI::Image>();
    panel->SetColor(Color(1, 1, 1, 0.85f));
    auto view = panelObject->AddComponent<TabAccessoryView>();
    view->_canvas = panelObject;
    const char* names[] = {"BtnAccH", "BtnAccF", "BtnAccW"};
    Engine::Ref<CommonButton>* buttons[] = {&view->_btnAccH, &view->_btnAccF, &view->_btnAccW};
    for (int i = 0; i < 3; ++i) {
        // Three equal columns of about 346.7 with a gap of 12 between buttons: the centres fall at
        // about 193, 540 and 887.
        const float width = 1040.0f / 3;
        *buttons[i] = Button(*panelObject, names[i], At({0, 1}, width - 12, 90, 20 + width * (static_cast<float>(i) + 0.5f), -55),
                             "", Color::White(), 32, TextBrown);
        // Filled in the order hand, floor, wall. SelectAccTab derives the index from the category
        // number, so this order must match.
        view->_sprTabEnable.push_back(Solid(std::string("acc_tab_on_") + std::to_string(i), Pink));
        view->_sprTabDisable.push_back(Solid(std::string("acc_tab_off_") + std::to_string(i), Cream));
    }
    view->_scrollRect = UI::MakeScrollView(*panelObject, "Scroll", UI::Place::Stretch(10, 10, 10, 110), {0, 0});
    view->_itemParent = view->_scrollRect->Content();
    auto rows = view->_itemParent->GetGameObject().AddComponent<UI::VerticalLayoutGroup>();
    const int spacing = static_cast<int>(TabAccessoryView::RowSpacing);
    rows->SetSpacing(TabAccessoryView::RowSpacing);
    rows->SetPadding({spacing, spacing, spacing, spacing});
    rows->SetChildControlWidth(true);
    rows->SetChildAlignment(UI::TextAnchor::UpperCenter);
    view->_prefAccessoryItem = Engine::Resources::LoadTemplate(AccessoryItem::TemplatePath);

    // In the world: the spot's two slots with their drop areas, the hand's drop area on the heroine, and the
    // drag sprite, all seen by the home camera.
    auto slots = Engine::GameObject::Create("AccessorySlots", world);
    view->_mesAccSlot1 = MakeSlotMesh(slots.Get(), "AccSlot1");
    view->_mesAccSlot2 = MakeSlotMesh(slots.Get(), "AccSlot2");
    // Each area is a child of its slot's mesh, so it follows when ChangeAccessory moves the slot
    // for another spot.
    view->_accDropArea1 = MakeDropArea(&view->_mesAccSlot1->GetGameObject(), "AccDropArea1", {0, 0, -0.1f});
    view->_accDropArea2 = MakeDropArea(&view->_mesAccSlot2->GetGameObject(), "AccDropArea2", {0, 0, -0.1f});
    // The hand's area hangs on the heroine if the costume tab's presenter and view are already in
    // place; otherwise it falls back to the world object. The costume tab therefore has to be
    // placed before this one.
    Engine::GameObject* heroine = world;
    if (auto costume = presenters.GetComponent<TabCostumePresenter>())
        if (auto costumeView = costume->_baseView.As<TabCostumeView>(); costumeView && costumeView->_charParent)
            heroine = costumeView->_charParent.Get();
    view->_accDropAreaH = MakeDropArea(heroine, "AccDropAreaH", {0.62f, 0.2f, -0.2f});
    auto drag = Engine::GameObject::Create("DragSprite", world);
    view->_renDragSprite = drag->AddComponent<Engine::SpriteRenderer>();
    view->_renDragSprite->SetSortingOrder(50);
    drag->SetActive(false);

    auto presenter = presenters.AddComponent<TabAccessoryPresenter>();
    // Both must be set before the presenter's Initialize runs, which skips the loading and
    // connecting for whichever one is absent.
    presenter->_model = presenters.AddComponent<TabAccessoryModel>();
    presenter->_baseView = view;
}
