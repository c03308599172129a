/*
 * Builds the cut-in editing form and moves records through it in both directions. Build makes the
 * widgets; Initialize, which needs the master data, fills the dropdowns, loads the background
 * sprites and hooks the buttons. MasterToEdit copies a master row into the widgets and EditCutIn
 * reads them back into a CutInData, from which playback and both clipboard exports start. A
 * dropdown index is either the stored value itself or a position in a name table, _idxToCutInId or
 * _idxToItemId, so the options and those lists must keep the same order.
 */
#include "app/home/devtools/CutInEditView.h"

#include <cstdlib>
#include <utility>

#include "app/common/ext/Utils.h"
#include "app/common/state/LmrConst.h"
#include "app/master/MasterManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Parse.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UiBuild.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;
using Engine::Ref;

// The form's sizes on the 1080 x 1920 reference canvas (origin at the centre, y up).
constexpr int SortingOrder = 0;
constexpr int FontSize = 26;
constexpr float RowH = 60, RowStep = 70;
constexpr float LabelW = 150;
constexpr float PanelW = 1040;
constexpr float TurnPanelH = 520;
// With a height of 520 the first panel covers 400 down to -120 and the second -130 down to -650,
// which leaves a gap of 10.
constexpr float Turn1Y = 140, Turn2Y = -390;
// Label and field take 150 + 330 = 480 of a column's 500. The columns are centred at -260 and 260,
// so together they span 1020 of the panel's 1040 with 20 between them.
constexpr float ColumnW = 500, FieldW = 330;
constexpr Color BackColor = Color::FromBytes(250, 240, 244);
constexpr Color PanelColor = Color::FromBytes(255, 226, 236);
constexpr Color TextColor = LmrConst::ColorFontNormal;

// The type, opening-order and talk-switch options: the index is the stored value.
const std::vector<std::string> TypeOptions{"0:共通", "1:開幕", "2:失敗", "3:成功"};
const std::vector<std::string> OpenOptions{"0:左から", "1:右から"};
const std::vector<std::string> TalkOptions{"0:セリフ", "1:心の声"};

void Label(UI::Parent parent, const std::string& text, float x, float y, float width = LabelW) {
    UI::MakeText(parent, "Label_" + text, UI::Place::Center(width, RowH, x, y), text, FontSize, TextColor,
                 UI::TextAnchor::MiddleLeft);
}

// The options may be left out for dropdowns whose entries come from tables or master data;
// InitDropdown fills those later.
Ref<UI::Dropdown> Dropdown(UI::Parent parent, const std::string& name, float x, float y, float width,
                           const std::vector<std::string>& options = {}) {
    return UI::MakeDropdown(parent, name, UI::Place::Center(width, RowH, x, y), options, FontSize);
}

Ref<UI::InputField> Input(UI::Parent parent, const std::string& name, float x, float y, float width,
                          const std::string& placeholder) {
    return UI::MakeInputField(parent, name, UI::Place::Center(width, RowH, x, y), placeholder, FontSize);
}

// The image comes first because its object carries the button, and SetBaseImg then points the
// button back at it.
Ref<CommonButton> Button(UI::Parent parent, const std::string& name, const UI::Place& place, const std::string& label) {
    auto image = UI::MakeImage(parent, name, place, LmrConst::ColorEnableBtn);
    UI::MakeText(image, "Text", UI::Place::Fill(), label, FontSize + 4, Color::White());
    auto button = image->GetGameObject().AddComponent<CommonButton>();
    button->SetBaseImg(image);
    return button;
}

// Addresses of the view's members that BuildFigure fills, so one function serves the four figures.
// They are used during Build alone, while the view is held there.
struct FigureRefs {
    Ref<UI::Dropdown>* anm;
    Ref<UI::Dropdown>* isTalk;
    Ref<UI::Dropdown>* icon;
    Ref<UI::Dropdown>* emo;
    Ref<UI::InputField>* talk;
};

// One figure's column of a turn: animation, speech or thought, icon, emotion mark, line.
void BuildFigure(UI::Parent panel, const std::string& suffix, const std::string& title, float x, float top,
                 const FigureRefs& refs) {
    // For the left column, x = -260: the label centre is -260 - 250 + 75 = -435 and the field
    // centre -260 - 250 + 150 + 165 = -195.
    const float labelX = x - ColumnW / 2 + LabelW / 2;
    const float fieldX = x - ColumnW / 2 + LabelW + FieldW / 2;
    UI::MakeText(panel, "Title" + suffix, UI::Place::Center(ColumnW, RowH, x, top), title, FontSize, TextColor);
    const char* labels[] = {"アニメ", "吹き出し", "アイコン", "漫符", "セリフ"};
    // Row 0 lies one step below the title. The order of the labels has to match the order of the
    // five fields made next.
    for (int row = 0; row < 5; ++row) Label(panel, labels[row], labelX, top - RowStep * static_cast<float>(row + 1));
    *refs.anm = Dropdown(panel, "DrpAnm" + suffix, fieldX, top - RowStep * 1, FieldW);
    *refs.isTalk = Dropdown(panel, "DrpIsTalk" + suffix, fieldX, top - RowStep * 2, FieldW, TalkOptions);
    *refs.icon = Dropdown(panel, "DrpIcon" + suffix, fieldX, top - RowStep * 3, FieldW);
    *refs.emo = Dropdown(panel, "DrpEmo" + suffix, fieldX, top - RowStep * 4, FieldW);
    *refs.talk = Input(panel, "IpfTalk" + suffix, fieldX, top - RowStep * 5, FieldW, "セリフ");
}

// Gives back the opening-order dropdown; the figures' widgets leave through the two FigureRefs
// instead.
Ref<UI::Dropdown> BuildTurn(UI::Parent canvas, int turn, float y, const FigureRefs& left, const FigureRefs& right) {
    const std::string n = std::to_string(turn);
    auto panel = UI::MakeImage(canvas, "Turn" + n, UI::Place::Center(PanelW, TurnPanelH, 0, y), PanelColor);
    // 520 / 2 - 40 = 220 for the header row. The figure titles follow at 150 and their fifth row
    // at 150 - 350 = -200, whose lower edge of -230 is still inside the panel's -260.
    const float top = TurnPanelH / 2 - 40;
    Label(panel, "ターン" + n, -PanelW / 2 + 20 + LabelW / 2, top);
    Label(panel, "開く順", -PanelW / 2 + 20 + LabelW * 1.5f, top);
    auto lr = Dropdown(panel, "DrpLR" + n, -PanelW / 2 + 20 + LabelW * 2 + 160, top, 320, OpenOptions);
    BuildFigure(panel, "L" + n, "ヒロイン(左)", -ColumnW / 2 - 10, top - RowStep, left);
    BuildFigure(panel, "R" + n, "主人公(右)", ColumnW / 2 + 10, top - RowStep, right);
    // The figure titles sit on the first row under the header: the columns' rows follow.
    return lr;
}

// Gives one entry per table element, in table order, so a dropdown index can be used directly as a
// table index. An empty name is shown as emptyEntry; with a null emptyEntry it stays empty.
template <std::size_t N>
std::vector<std::string> Names(const std::array<std::string_view, N>& table, const char* emptyEntry) {
    std::vector<std::string> names;
    for (std::string_view name : table) names.emplace_back(name.empty() && emptyEntry ? std::string_view(emptyEntry) : name);
    return names;
}

// Finds the first match. An unknown name gives 0 and so selects the first entry.
template <std::size_t N>
int IndexOf(const std::array<std::string_view, N>& table, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (table[i] == name) return static_cast<int>(i);
    return 0;
}

// The way back from IndexOf; an index outside the table gives an empty name instead of reading
// past the end.
template <std::size_t N>
std::string NameAt(const std::array<std::string_view, N>& table, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? std::string(table[static_cast<std::size_t>(index)]) : std::string();
}

// A missing dropdown reads as 0, the same as its first entry being chosen.
int ValueOf(const Ref<UI::Dropdown>& dropdown) { return dropdown ? dropdown->Value() : 0; }
std::string TextOf(const Ref<UI::InputField>& field) { return field ? field->GetText() : std::string(); }

// Clears before adding, so filling again replaces the entries; the shown value is refreshed once
// the new ones are in.
void Fill(const Ref<UI::Dropdown>& dropdown, const std::vector<std::string>& options) {
    if (!dropdown) return;
    dropdown->ClearOptions();
    dropdown->AddOptions(options);
    dropdown->RefreshShownValue();
}

// The tab goes in front of the field, so a row begins with a bare first cell and ends without a
// tab. The field must hold no tab or line break itself; free text goes through OneLine for that.
void AppendField(std::string& row, const std::string& field) {
    row.push_back('\t');
    row.append(field);
}

void AppendField(std::string& row, std::int32_t field) { AppendField(row, std::to_string(field)); }

}  // namespace

// Returns a form that is laid out but not live: the dropdowns without fixed options are empty and
// the load and copy buttons do nothing until Initialize has run.
Ref<CutInEditView> CutInEditView::Build(Engine::GameObject& root) {
    auto canvas = UI::MakeCanvas("CutInEditCanvas", SortingOrder, &root);
    canvas->GetGameObject().AddComponent<Engine::CanvasScaler>();
    auto view = canvas->GetGameObject().AddComponent<CutInEditView>();
    UI::MakeImage(canvas, "Back", UI::Place::Fill(), BackColor);

    // The title and the way back.
    UI::MakeText(canvas, "Title", UI::Place::Center(560, 80, -250, 900), "カットインEDIT", 40, TextColor,
                 UI::TextAnchor::MiddleLeft);
    // Left of the frame-rate overlay in the top right corner.
    view->_btnBack = Button(canvas, "BtnBack", UI::Place::Center(220, 80, 170, 900), "戻る");

    // The master cut-ins and the load button.
    Label(canvas, "カットイン", -445, 800);
    view->_drpLabel = Dropdown(canvas, "DrpLabel", -70, 800, 600);
    view->_btnLoad = Button(canvas, "BtnLoad", UI::Place::Center(200, RowH, 400, 800), "読込");

    // Id, label, type, background and condition; the background's preview on the right.
    Label(canvas, "ID", -445, 720);
    view->_ipfId = Input(canvas, "IpfId", -250, 720, 240, "ID");
    // Restricts typing to whole numbers; the field can still be empty, which ParseId deals with.
    view->_ipfId->SetContentType(UI::InputField::ContentType::IntegerNumber);
    Label(canvas, "ラベル", -445, 650);
    view->_ipfLabel = Input(canvas, "IpfLabel", -135, 650, 470, "ラベル");
    Label(canvas, "タイプ", -445, 580);
    view->_drpType = Dropdown(canvas, "DrpType", -135, 580, 470, TypeOptions);
    Label(canvas, "背景", -445, 510);
    view->_drpBg = Dropdown(canvas, "DrpBg", -135, 510, 470);
    Label(canvas, "前提", -445, 440);
    view->_drpCondition = Dropdown(canvas, "DrpCondition", -135, 440, 470);
    // Plain grey until ShowBg gives it a sprite.
    view->_imgBg = UI::MakeImage(canvas, "ImgBg", UI::Place::Center(320, 320, 340, 580), Color::FromBytes(236, 236, 236));

    // The two turns.
    view->_drpLR1 = BuildTurn(canvas, 1, Turn1Y,
                              {&view->_drpAnmL1, &view->_drpIsTalkL1, &view->_drpIconL1, &view->_drpEmoL1, &view->_ipfTalkL1},
                              {&view->_drpAnmR1, &view->_drpIsTalkR1, &view->_drpIconR1, &view->_drpEmoR1, &view->_ipfTalkR1});
    // The braces follow the member order of FigureRefs: animation, speech switch, icon, emotion
    // mark, line. The first four share one type, so a swapped pair would compile and feed the
    // wrong field.
    view->_drpLR2 = BuildTurn(canvas, 2, Turn2Y,
                              {&view->_drpAnmL2, &view->_drpIsTalkL2, &view->_drpIconL2, &view->_drpEmoL2, &view->_ipfTalkL2},
                              {&view->_drpAnmR2, &view->_drpIsTalkR2, &view->_drpIconR2, &view->_drpEmoR2, &view->_ipfTalkR2});

    // Play and export.
    view->_btnPlayFull = Button(canvas, "BtnPlayFull", UI::Place::Center(480, 100, -260, -720), "通し再生");
    view->_btnPlayAfter = Button(canvas, "BtnPlayAfter", UI::Place::Center(480, 100, 260, -720), "後半再生");
    view->_btnCopyCutIn = Button(canvas, "BtnCopyCutIn", UI::Place::Center(480, 100, -260, -850), "カットイン行をコピー");
    view->_btnCopyText = Button(canvas, "BtnCopyText", UI::Place::Center(480, 100, 260, -850), "テキスト行をコピー");
    return view;
}

// The flag makes a repeated call harmless to the bindings: a second pass would subscribe the
// buttons again, and one click would load or copy twice.
void CutInEditView::Initialize() {
    if (_isInitialized) return;
    _isInitialized = true;
    // The dropdowns come before the sprites because InitSprites reads the chosen background to
    // show its preview.
    InitDropdown();
    InitSprites();
    BindEvents();
}

// Fills the dropdowns that depend on tables or master data, and builds the two index lists
// alongside their entries. An absent master list leaves the cut-ins empty and the conditions with
// the "none" entry alone.
void CutInEditView::InitDropdown() {
    MasterManager& master = MasterManager::Instance();

    // The master cut-ins in list order: "007:label".
    _idxToCutInId.clear();
    std::vector<std::string> cutIns;
    if (const auto& list = master.CutIn().CutInList()) {
        for (const MasterData::CutIn& row : *list) {
            // Entry and id are pushed as a pair; skipping a row in one list but not the other
            // would make MasterToEdit load the wrong cut-in.
            const std::int32_t id = row.Id();
            cutIns.push_back(ThreeDigits(id) + ":" + master.Text().GetCutInLabel(id).Value());
            _idxToCutInId.push_back(id);
        }
    }
    Fill(_drpLabel, cutIns);

    Fill(_drpBg, Names(CutInConst::TblBgs, RandomBg));

    // No condition, then the items from 30000 up to the first id above 60000, in list order.
    _idxToItemId = {0};
    std::vector<std::string> conditions{NoConditionItem};
    if (const auto& items = master.Item().ItemList()) {
        for (const MasterData::Item& item : *items) {
            const std::int32_t id = item.Id();
            if (id < ConditionItemMin) continue;
            // Ends the loop instead of skipping, so the range is complete only if the list is in
            // ascending id order.
            if (id > ConditionItemMax) break;
            conditions.push_back(std::to_string(id) + ":" + master.Text().GetItemName(id).Value());
            _idxToItemId.push_back(id);
        }
    }
    Fill(_drpCondition, conditions);

    // Null keeps an empty animation name as an empty entry, whereas icons and emotion marks get a
    // readable text for it.
    const std::vector<std::string> anmLs = Names(CutInConst::TblAnmLs, nullptr);
    const std::vector<std::string> anmRs = Names(CutInConst::TblAnmRs, nullptr);
    const std::vector<std::string> icons = Names(CutInConst::TblIcons, NoIcon);
    const std::vector<std::string> emos = Names(CutInConst::TblEmos, NoEmo);
    for (const auto& d : {_drpAnmL1, _drpAnmL2}) Fill(d, anmLs);
    for (const auto& d : {_drpAnmR1, _drpAnmR2}) Fill(d, anmRs);
    for (const auto& d : {_drpIconL1, _drpIconR1, _drpIconL2, _drpIconR2}) Fill(d, icons);
    for (const auto& d : {_drpEmoL1, _drpEmoR1, _drpEmoL2, _drpEmoR2}) Fill(d, emos);
}

// Keeps one slot per table entry, null for an empty name, so that the sprite index equals the
// dropdown index. Leaving out the empty ones would shift the previews after them.
void CutInEditView::InitSprites() {
    _sprBgs.clear();
    for (std::string_view name : CutInConst::TblBgs)
        _sprBgs.push_back(name.empty() ? nullptr : Engine::Resources::Load<Engine::Sprite>(BgFolder + std::string(name)));
    // Shows the preview for the initial choice, which no change event has announced.
    ShowBg(ValueOf(_drpBg));
}

void CutInEditView::BindEvents() {
    // The handlers capture a checked reference. For the dropdown listener this is the one guard,
    // since it is not tied to the view's lifetime by AddTo as the button subscriptions are.
    const Ref<CutInEditView> self(this);
    if (_drpBg)
        _drpBg->OnValueChanged().AddListener([self](int value) {
            if (self) self->ShowBg(value);
        });
    if (_btnLoad)
        _btnLoad->OnClickAsObservable().Subscribe([self](Rx::Unit) { if (self) self->MasterToEdit(); }).AddTo(this);
    if (_btnCopyCutIn)
        _btnCopyCutIn->OnClickAsObservable().Subscribe([self](Rx::Unit) { if (self) self->LinkCutIn(); }).AddTo(this);
    if (_btnCopyText)
        _btnCopyText->OnClickAsObservable().Subscribe([self](Rx::Unit) { if (self) self->LinkText(); }).AddTo(this);
}

// An index outside the list, or an entry without a picture, sets a null sprite, so the previous
// background does not linger.
void CutInEditView::ShowBg(int index) {
    if (!_imgBg) return;
    _imgBg->SetSprite(index >= 0 && static_cast<std::size_t>(index) < _sprBgs.size() ? _sprBgs[static_cast<std::size_t>(index)]
                                                                                   : nullptr);
}

void CutInEditView::SetIndex(const Ref<UI::Dropdown>& dropdown, int index) const {
    if (dropdown) dropdown->SetValue(index);
}

// Goes from the chosen entry to its id, then to the master row, and overwrites the whole form with
// it. Nothing is changed when there is no valid choice or no such row; both cases log a warning
// and return early.
void CutInEditView::MasterToEdit() {
    const int index = ValueOf(_drpLabel);
    if (index < 0 || static_cast<std::size_t>(index) >= _idxToCutInId.size()) {
        Sys::Debug::LogWarning("読み込むカットインがありません");
        return;
    }
    const std::int32_t id = _idxToCutInId[static_cast<std::size_t>(index)];
    // Looked up by id at the time of the click; _idxToCutInId holds ids and no rows.
    const std::optional<MasterData::CutIn> row = MasterManager::Instance().CutIn().TryGetById(id);
    if (!row) {
        Sys::Debug::LogWarning("カットインがマスターにありません:" + std::to_string(id));
        return;
    }
    const CutInData data(*row);
    if (_ipfId) _ipfId->SetText(std::to_string(data.Id));
    if (_ipfTalkL1) _ipfTalkL1->SetText(data.TalkL1.Value());
    if (_ipfTalkR1) _ipfTalkR1->SetText(data.TalkR1.Value());
    if (_ipfTalkL2) _ipfTalkL2->SetText(data.TalkL2.Value());
    if (_ipfTalkR2) _ipfTalkR2->SetText(data.TalkR2.Value());
    if (_ipfLabel) _ipfLabel->SetText(data.Label.Value());

    // Type, background, opening order, speech switch, icon and emotion mark are stored as their
    // option index and go in directly. The condition and the animations are stored as an id or a
    // name and have to be converted first.
    SetIndex(_drpType, data.Type);
    SetIndex(_drpBg, data.BgId);
    // Called directly, so the preview matches the loaded row without relying on SetValue to raise
    // the change event.
    ShowBg(ValueOf(_drpBg));
    // A condition item that is not among the entries falls back to index 0, no condition.
    SetIndex(_drpCondition, ItemIdToIdx(data.ConditionItem));
    SetIndex(_drpLR1, data.Open1);
    SetIndex(_drpAnmL1, AnmNameLToIdx(data.AnmL1.View()));
    SetIndex(_drpIsTalkL1, data.IsTalkL1);
    SetIndex(_drpIconL1, data.IconL1);
    SetIndex(_drpEmoL1, data.EmoL1);
    SetIndex(_drpAnmR1, AnmNameRToIdx(data.AnmR1.View()));
    SetIndex(_drpIsTalkR1, data.IsTalkR1);
    SetIndex(_drpIconR1, data.IconR1);
    SetIndex(_drpEmoR1, data.EmoR1);
    SetIndex(_drpLR2, data.Open2);
    SetIndex(_drpAnmL2, AnmNameLToIdx(data.AnmL2.View()));
    SetIndex(_drpIsTalkL2, data.IsTalkL2);
    SetIndex(_drpIconL2, data.IconL2);
    SetIndex(_drpEmoL2, data.EmoL2);
    SetIndex(_drpAnmR2, AnmNameRToIdx(data.AnmR2.View()));
    SetIndex(_drpIsTalkR2, data.IsTalkR2);
    SetIndex(_drpIconR2, data.IconR2);
    SetIndex(_drpEmoR2, data.EmoR2);
}

// Empty text, text that is no number and a typed 0 all end as 0 with a warning. The caller still
// gets the 0 and carries on, so an export with it shows "000".
std::int32_t CutInEditView::ParseId() const {
    std::int32_t id = 0;
    if (!Sys::TryParseInt32(TextOf(_ipfId), id)) id = 0;
    if (id == 0) Sys::Debug::LogWarning("カットインIDが必要です");
    return id;
}

// The counterpart of MasterToEdit: reads the widgets into a new record and leaves the form as it
// is. The background and condition are taken as chosen whatever the type is; the rules by type
// apply to the cut-in export alone.
CutInData CutInEditView::EditCutIn() const {
    CutInData data;
    data.Id = ParseId();
    data.Type = ValueOf(_drpType);
    data.BgId = ValueOf(_drpBg);
    const int condition = ValueOf(_drpCondition);
    // Turns the entry back into an item id. With {0, 30000, 30005}, index 2 gives 30005; an index
    // outside the list gives 0.
    data.ConditionItem = condition >= 0 && static_cast<std::size_t>(condition) < _idxToItemId.size()
                             ? _idxToItemId[static_cast<std::size_t>(condition)]
                             : 0;
    data.Open1 = ValueOf(_drpLR1);
    // Animations are stored by name, so the index goes through the table that filled this
    // dropdown: TblAnmLs for the left figures, TblAnmRs for the right ones.
    data.AnmL1 = NameAt(CutInConst::TblAnmLs, ValueOf(_drpAnmL1));
    data.IsTalkL1 = ValueOf(_drpIsTalkL1);
    data.IconL1 = ValueOf(_drpIconL1);
    data.EmoL1 = ValueOf(_drpEmoL1);
    data.AnmR1 = NameAt(CutInConst::TblAnmRs, ValueOf(_drpAnmR1));
    data.IsTalkR1 = ValueOf(_drpIsTalkR1);
    data.IconR1 = ValueOf(_drpIconR1);
    data.EmoR1 = ValueOf(_drpEmoR1);
    data.Open2 = ValueOf(_drpLR2);
    data.AnmL2 = NameAt(CutInConst::TblAnmLs, ValueOf(_drpAnmL2));
    data.IsTalkL2 = ValueOf(_drpIsTalkL2);
    data.IconL2 = ValueOf(_drpIconL2);
    data.EmoL2 = ValueOf(_drpEmoL2);
    data.AnmR2 = NameAt(CutInConst::TblAnmRs, ValueOf(_drpAnmR2));
    data.IsTalkR2 = ValueOf(_drpIsTalkR2);
    data.IconR2 = ValueOf(_drpIconR2);
    data.EmoR2 = ValueOf(_drpEmoR2);
    data.Label = TextOf(_ipfLabel);
    data.TalkL1 = TextOf(_ipfTalkL1);
    data.TalkR1 = TextOf(_ipfTalkR1);
    data.TalkL2 = TextOf(_ipfTalkL2);
    data.TalkR2 = TextOf(_ipfTalkR2);
    return data;
}

// Decides what the exported row carries, by type: 0 and 1 give BgInit and 2 gives BgCopy, both
// without a condition, and from 3 on the form's own choice counts. Type 3 with background 4 and
// the item 30005 chosen gives {4, 30005}, while type 2 with the same form gives {BgCopy, 0}.
std::pair<std::int32_t, std::int32_t> CutInEditView::ExportBgAndCondition(std::int32_t type) const {
    if (type <= 1) return {CutInConst::BgInit, 0};
    if (type == 2) return {CutInConst::BgCopy, 0};
    const int condition = ValueOf(_drpCondition);
    const std::int32_t item = condition >= 0 && static_cast<std::size_t>(condition) < _idxToItemId.size()
                                  ? _idxToItemId[static_cast<std::size_t>(condition)]
                                  : 0;
    return {ValueOf(_drpBg), item};
}

// Writes a "#" line with the label and below it one tab-separated row, copies both to the
// clipboard and returns them. The row is a leading "1" and 22 fields: id, type, background,
// condition, then for each turn the opening order and four values for the left and the right
// figure. The order of the calls is the column order, so moving one shifts the pasted cells.
std::string CutInEditView::LinkCutIn() {
    const CutInData d = EditCutIn();
    Sys::Debug::Log("カットインIDは" + ThreeDigits(d.Id));
    // Replaces the record's own background and condition in the row, so d.BgId and d.ConditionItem
    // must not be written below.
    const auto [bg, condition] = ExportBgAndCondition(d.Type);
    // The buffer is a member and still holds the previous export, so it is emptied first.
    _sbCut.clear();
    // Stripped of line breaks, as a label with one would push part of itself onto a line of its
    // own.
    _sbCut.append("#").append(OneLine(d.Label.View())).append("\n");
    _sbCut.append("1");
    AppendField(_sbCut, d.Id);
    AppendField(_sbCut, d.Type);
    AppendField(_sbCut, bg);
    AppendField(_sbCut, condition);
    AppendField(_sbCut, d.Open1);
    AppendField(_sbCut, d.AnmL1.Value());
    AppendField(_sbCut, d.IsTalkL1);
    AppendField(_sbCut, d.IconL1);
    AppendField(_sbCut, d.EmoL1);
    AppendField(_sbCut, d.AnmR1.Value());
    AppendField(_sbCut, d.IsTalkR1);
    AppendField(_sbCut, d.IconR1);
    AppendField(_sbCut, d.EmoR1);
    AppendField(_sbCut, d.Open2);
    AppendField(_sbCut, d.AnmL2.Value());
    AppendField(_sbCut, d.IsTalkL2);
    AppendField(_sbCut, d.IconL2);
    AppendField(_sbCut, d.EmoL2);
    AppendField(_sbCut, d.AnmR2.Value());
    AppendField(_sbCut, d.IsTalkR2);
    AppendField(_sbCut, d.IconR2);
    AppendField(_sbCut, d.EmoR2);
    _outputCutInMaster = _sbCut;
    Utils::CopyClipboard(_outputCutInMaster);
    return _outputCutInMaster;
}

// Writes a "#" line with the label and then five rows, for the label and the four spoken lines,
// copies them to the clipboard and returns them. For id 7 the first row is "1", "3000701",
// "CUTIN_007_LABEL" and the label, separated by tabs.
std::string CutInEditView::LinkText() {
    const CutInData d = EditCutIn();
    const std::string digits = ThreeDigits(d.Id);
    Sys::Debug::Log("カットインIDは" + digits);
    const std::string label = OneLine(d.Label.View());
    struct Line {
        const char* number;
        const char* key;
        std::string text;
    };
    // Numbers and key endings go up in step with the rows. The right figure's lines use "_D1" and
    // "_D2" although their fields are named TalkR1 and TalkR2.
    const Line lines[] = {{"01", "_LABEL", label},
                          {"02", "_L1", OneLine(d.TalkL1.View())},
                          {"03", "_D1", OneLine(d.TalkR1.View())},
                          {"04", "_L2", OneLine(d.TalkL2.View())},
                          {"05", "_D2", OneLine(d.TalkR2.View())}};
    _sbTxt.clear();
    _sbTxt.append("#").append(label);
    for (const Line& line : lines) {
        // The line break comes before each row, so the text ends without an empty line.
        _sbTxt.append("\n1");
        AppendField(_sbTxt, "30" + digits + line.number);
        AppendField(_sbTxt, "CUTIN_" + digits + line.key);
        AppendField(_sbTxt, line.text);
    }
    _outputTextMaster = _sbTxt;
    Utils::CopyClipboard(_outputTextMaster);
    return _outputTextMaster;
}

// Searches the list that InitDropdown built, so it must have run. An id that was left out of the
// list gives 0, the "no condition" entry.
int CutInEditView::ItemIdToIdx(int itemId) const {
    for (std::size_t i = 0; i < _idxToItemId.size(); ++i)
        if (_idxToItemId[i] == itemId) return static_cast<int>(i);
    return 0;
}

int CutInEditView::AnmNameLToIdx(std::string_view name) { return IndexOf(CutInConst::TblAnmLs, name); }
int CutInEditView::AnmNameRToIdx(std::string_view name) { return IndexOf(CutInConst::TblAnmRs, name); }

// Pads to at least three digits and cuts nothing off: 7 gives "007", 1234 stays "1234" and -5
// gives "-005".
std::string CutInEditView::ThreeDigits(std::int32_t id) {
    // Widened to 64 bits first, because the absolute value of the lowest 32-bit int does not fit
    // into 32 bits.
    const long long magnitude = std::llabs(static_cast<long long>(id));
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 3) digits.insert(digits.begin(), 3 - digits.size(), '0');
    return id < 0 ? "-" + digits : digits;
}

// Drops tabs and line breaks without putting a space in their place, so "a", a line break and "b"
// become "ab". In an exported row a tab would open a new cell and a line break a new row.
std::string CutInEditView::OneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (char c : text)
        if (c != '\n' && c != '\r' && c != '\t') line.push_back(c);
    return line;
}

// Uses the button without a check, so the view must have come from Build; the same holds for the
// two play buttons.
Rx::Observable<Rx::Unit> CutInEditView::OnBackClick() { return _btnBack->OnClickAsObservable(); }

// The form is read at the moment of the click, not when the subscription is made, so later edits
// are included. If the view is gone by then, a default record is sent.
Rx::Observable<CutInData> CutInEditView::OnPlayFullClick() {
    const Ref<CutInEditView> self(this);
    return _btnPlayFull->OnClickAsObservable().Select([self](Rx::Unit) { return self ? self->EditCutIn() : CutInData(); });
}

// Reads the form in the same way as play full, so a missing id logs its warning here too.
Rx::Observable<CutInData> CutInEditView::OnPlayAfterClick() {
    const Ref<CutInEditView> self(this);
    return _btnPlayAfter->OnClickAsObservable().Select([self](Rx::Unit) { return self ? self->EditCutIn() : CutInData(); });
}
