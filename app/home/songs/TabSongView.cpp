/*
 * Builds the songs panel and keeps its scroll list in shape. Build stores the created parts in
 * fields, Initialize hooks up the mode buttons, and AddSongItem clones one row per song and
 * forwards that row's streams into the view's own subjects, so subscribers need to know only the
 * view. _songItems keeps the rows in the order they were added; the order on screen is the sibling
 * order set by SortScrollItem. FitList derives the content height from the active rows.
 */
#include "app/home/songs/TabSongView.h"

#include <algorithm>

#include "app/common/sound/SoundConst.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/state/LmrConst.h"
#include "app/master/MasterManager.h"
#include "platform/engine/UiBuild.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;

// The panel's own sizes, inside the tab area (1080 wide).
constexpr float HeaderHeight = 130, ModeWidth = 230, ModeHeight = 96, ModeY = -65;
// Used both for the list's layout and for the height worked out in FitList; the two must agree or
// the scroll range is off.
constexpr float RowSpacing = 12;
constexpr Color PanelColor = Color::FromBytes(252, 238, 243);

Engine::Ref<CommonButton> MakeModeButton(UI::Parent parent, const std::string& name, const UI::Place& place,
                                         const std::string& label) {
    // Each mode button starts in the disabled colour; SetModeBtnColor paints the selected one
    // later.
    auto image = UI::MakeImage(parent, name, place, SoundConst::ColorModeBtnDisable);
    UI::MakeText(image, "Text", UI::Place::Fill(), label, 32, Color::White());
    auto button = image->GetGameObject().AddComponent<CommonButton>();
    button->SetBaseImg(image);
    return button;
}

}  // namespace

Engine::Ref<TabSongView> TabSongView::Build(Engine::GameObject& tabArea) {
    auto panel = UI::MakeImage(tabArea, "TabSong", UI::Place::Fill(), PanelColor);
    auto view = panel->GetGameObject().AddComponent<TabSongView>();
    view->_canvas = panel->GameObjectRef();

    auto header = UI::MakeRect(panel, "Header", UI::Place::Top(HeaderHeight));
    // The four header buttons sit at x offsets 250 apart, so a width of 230 leaves a gap of 20
    // between neighbours. ModeY is minus half of HeaderHeight.
    view->_btnModeAll = MakeModeButton(header, "BtnModeAll", UI::Place::Anchored({0.5f, 1}, ModeWidth, ModeHeight, -375, ModeY), "ALL");
    view->_btnModeOne = MakeModeButton(header, "BtnModeOne", UI::Place::Anchored({0.5f, 1}, ModeWidth, ModeHeight, -125, ModeY), "ONE");
    view->_btnModeShuffle =
        MakeModeButton(header, "BtnModeShuffle", UI::Place::Anchored({0.5f, 1}, ModeWidth, ModeHeight, 125, ModeY), "SHUFFLE");
    {
        auto image = UI::MakeImage(header, "BtnMusicPlayer", UI::Place::Anchored({0.5f, 1}, ModeWidth, ModeHeight, 375, ModeY),
                                   LmrConst::ColorEnableBtn);
        UI::MakeText(image, "Text", UI::Place::Fill(), "PLAYER", 32, Color::White());
        view->_btnMusicPlayer = image->GetGameObject().AddComponent<CommonButton>();
        view->_btnMusicPlayer->SetBaseImg(image);
    }

    // The last inset, 130 + 10 = 140, keeps the list clear of the header.
    view->_itemParent =
        UI::MakeVerticalList(panel, "Scroll", UI::Place::Stretch(20, 20, 20, HeaderHeight + 10), SongItem::RowWidth, RowSpacing)
            ->Content();
    view->_prefSongItem = Engine::Resources::LoadTemplate(SongItem::TemplatePath);
    panel->GetGameObject().SetActive(false);
    return view;
}

void TabSongView::Initialize() {
    TabView::Initialize();
    InitMusicPlayer();
    SortScrollItem();
}

void TabSongView::InitMusicPlayer() {
    // A second pass would subscribe to each button again, and one click would then publish its
    // mode twice.
    if (_isInitialized) return;
    _isInitialized = true;
    _btnModes = {{SoundConst::PlayModeAll, _btnModeAll},
                 {SoundConst::PlayModeOne, _btnModeOne},
                 {SoundConst::PlayModeShuffle, _btnModeShuffle}};
    for (const auto& [mode, button] : _btnModes) {
        if (!button) continue;
        // A plain copy for the lambda, since a structured binding cannot be captured before C++20.
        const std::int32_t pressed = mode;
        button->OnClickAsObservable().Subscribe([this, pressed] { _subChangeMode.OnNext(pressed); }).AddTo(this);
    }
}

Rx::Observable<Rx::Unit> TabSongView::OnGo2LmrPod() {
    // Nothing is published on _noMusicPlayer, so without the button the caller gets a silent
    // stream to subscribe to.
    if (!_btnMusicPlayer) return _noMusicPlayer;
    return _btnMusicPlayer->OnClickAsObservable();
}

void TabSongView::AddSongItem(const MasterData::Song& song) {
    if (!_prefSongItem || !_itemParent) return;
    Engine::Ref<Engine::GameObject> row = Engine::Instantiate(_prefSongItem, &_itemParent->GetGameObject());
    Engine::Ref<SongItem> item = row ? row->GetComponent<SongItem>() : Engine::Ref<SongItem>();
    if (!item) return;
    const std::int32_t id = song.Id();
    const std::string title = MasterManager::Instance().Text().GetSongName(id).Value();
    auto sound = SoundManager::Instance();
    const bool isEntry = sound && sound->IsEntrySong(id);
    // Not awaited: the row joins the list and gets its subscriptions while SetInfo may still be
    // running.
    item->SetInfo(id, title, isEntry).Forget();
    _songItems.push_back(item);
    item->OnPlayClickAsObservable().Subscribe([this](std::int32_t songId) { _subPlayClick.OnNext(songId); }).AddTo(this);
    item->OnDownloadClickAsObservable().Subscribe([this](std::int32_t songId) { _subDownloadClick.OnNext(songId); }).AddTo(this);
    item->OnChangeEntry()
        .Subscribe([this, item](const SongEntryChange& change) {
            // The row repaints first, then the change goes out to the subscribers, and the height
            // is fitted last so that it reflects what both did to the rows.
            if (item) item->Check();
            _subChangeEntry.OnNext(change);
            FitList();
        })
        .AddTo(this);
    FitList();
}

// A toggle that is off is left alone, because turning it on is how the count gets back to two.
// With songs 3 and 5 entered, switching 5 off brings the count to 1 and locks only the toggle of
// 3; switching 5 on again unlocks it.
void TabSongView::EntryToggleLock(bool isLock) {
    for (auto& item : _songItems)
        if (item && item->IsOn()) item->ToggleLock(isLock);
}

// Works on the map filled by InitMusicPlayer, so it paints nothing before that. A mode without a
// button leaves all of them in the disabled colour.
void TabSongView::SetModeBtnColor(std::int32_t mode) {
    for (const auto& [buttonMode, button] : _btnModes) {
        if (!button) continue;
        if (auto image = button->BaseImg())
            image->SetColor(buttonMode == mode ? SoundConst::ColorModeBtnEnable : SoundConst::ColorModeBtnDisable);
    }
}

// Every row is told whether it is the one, so the former mark clears without being remembered. An
// id that no row has clears all marks.
void TabSongView::SelectPlaySong(std::int32_t songId) {
    for (auto& item : _songItems)
        if (item) item->Select(item->Id() == songId);
}

void TabSongView::CheckSongItems() {
    auto sound = SoundManager::Instance();
    // A copy: a toggle's change flows through the bindings while the rows are walked.
    const std::vector<Engine::Ref<SongItem>> items = _songItems;
    // Without a sound service each song counts as not entered.
    for (auto& item : items)
        if (item) item->CheckAndIsOn(sound && sound->IsEntrySong(item->Id()));
    SortScrollItem();
}

void TabSongView::SortScrollItem() {
    if (!_itemParent) return;
    std::vector<Engine::Ref<SongItem>> rows;
    for (auto& item : _songItems)
        if (item) rows.push_back(item);
    // Sorting by id comes first; the stable partition then moves owned songs to the front without
    // disturbing the id order inside either group. Ids 1, 2, 3, 4 with 2 and 4 owned end as 2, 4,
    // 1, 3.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->Id() < b->Id(); });
    std::stable_partition(rows.begin(), rows.end(), [](const auto& row) { return row->HasSong(); });
    for (auto& row : rows) {
        Engine::Transform& transform = row->GetTransform();
        transform.SetParent(&_itemParent->GetTransform());
        // Sending each row to the end in turn leaves the siblings in the order of the sorted list.
        transform.SetAsLastSibling();
        transform.SetLocalScale({1, 1, 1});
    }
    FitList();
}

void TabSongView::Update() {
    // Rows show or hide as their songs are owned (a row repaints when its icon has loaded).
    FitList();
}

void TabSongView::FitList() {
    // The content grows with the shown rows, so the scroll view reaches the last one.
    if (!_itemParent) return;
    int shown = 0;
    // Adds 1 for a row whose own active flag is set; an empty reference adds 0.
    for (auto& item : _songItems) shown += item && item->GetGameObject().ActiveSelf();
    const float rows = static_cast<float>(shown);
    Engine::Vector2 size = _itemParent->SizeDelta();
    // Spacing lies only between rows: three rows take 3 * RowHeight + 24. Zero rows need their own
    // case, as the formula would give -12.
    size.y = rows > 0 ? rows * SongItem::RowHeight + (rows - 1) * RowSpacing : 0;
    _itemParent->SetSizeDelta(size);
}
