/*
 * Builds the heroine tab's widgets in code and connects them to the tapping game. PlaceLumora
 * creates the panel, fills the view's fields and gives the view to the presenter through
 * _baseView, while the rows come from the two templates that RegisterTemplates files under the
 * paths PlaceLumora loads. Initialize then takes up the view and lets it create its rows, and
 * OnInitializedScene joins both directions: the clicker's streams paint the view, and the view's
 * streams call the clicker or open the ad dialog. That order matters, because painting looks
 * widgets up by id in containers the view fills during its own Initialize.
 */
#include "app/home/lumora/TabLumoraPresenter.h"

#include "app/ads/AdsConfirmDialogPresenter.h"
#include "app/common/state/LmrConst.h"
#include "app/common/state/RuntimeData.h"
#include "app/home/clicker/ClickerPresenter.h"
#include "app/home/screen/HomeLayout.h"
#include "app/home/tabs/HomeTabs.h"
#include "framework/Events.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UiLayout.h"

namespace {

using namespace HomeLayout;

// Serves both the base level-up button in the head and the button of each skill row. The cost
// number is a child of the Cost rect, so switching _objCost off hides the number with it.
Engine::Ref<LvUpButton> MakeLvUpButton(UI::Parent parent, const UI::Place& place) {
    auto base = UI::MakeImage(parent, "BtnLvUp", place, Color::White());
    base->GetGameObject().AddComponent<Engine::CanvasGroup>();  // the tutorial's input lock reaches it
    auto button = base->GetGameObject().AddComponent<LvUpButton>();
    button->_sprBtnEnable = Solid("lvup_enable", Pink);
    button->_sprBtnDisable = Solid("lvup_disable", LmrConst::ColorDisableBtn);
    button->_txtLv = UI::MakeText(base, "Lv", UI::Place::Top(34, 2), "", 22, Color::White());
    button->_txtBtnLabel = UI::MakeText(base, "Label", At({0.5f, 0.5f}, 200, 34), "", 24, Color::White());
    auto cost = UI::MakeRect(base, "Cost", UI::Place::Bottom(34, 2));
    button->_objCost = cost->GameObjectRef();
    button->_txtCostNum = UI::MakeText(cost, "CostNum", UI::Place::Fill(), "", 22, Color::White());
    return button;
}

// Shared by both kinds of row, since they stand in one list under the same layout group.
constexpr float RowHeight = 170;

// The SkillItem has to sit on the root itself: InitSkillItems asks the new row's own object for it
// and skips a row that has none.
void BuildSkillItem(Engine::GameObject& root) {
    auto rect = root.AddComponent<Engine::RectTransform>();
    At({0.5f, 1}, 1000, RowHeight).ApplyTo(*rect);
    auto panel = root.AddComponent<UI::Image>();
    panel->SetColor(Cream);
    auto row = root.AddComponent<SkillItem>();
    row->_imgPanel = panel;
    row->_imgIcon = UI::MakeImage(root, "Icon", At({0, 0.5f}, 120, 120, 80, 0), Color::White());
    row->_txtName = UI::MakeText(root, "Name", At({0, 1}, 500, 50, 420, -35), "", 32, TextBrown, UI::TextAnchor::MiddleLeft);
    row->_txtDescription =
        UI::MakeText(root, "Desc", At({0, 0.5f}, 500, 80, 420, -25), "", 24, TextBrown, UI::TextAnchor::MiddleLeft);
    row->_btnLvUp = MakeLvUpButton(root, At({1, 0.5f}, 240, 130, -140, 0));
}

// Follows the same contract as BuildSkillItem, with FriendItem on the root for InitFriendItems to
// find. The name is 300 wide instead of 500, which leaves room for the count on the same line.
void BuildFriendItem(Engine::GameObject& root) {
    auto rect = root.AddComponent<Engine::RectTransform>();
    At({0.5f, 1}, 1000, RowHeight).ApplyTo(*rect);
    auto panel = root.AddComponent<UI::Image>();
    panel->SetColor(Color::FromBytes(255, 236, 242));
    auto row = root.AddComponent<FriendItem>();
    row->_imgPanel = panel;
    row->_imgFace = UI::MakeImage(root, "Face", At({0, 0.5f}, 120, 120, 80, 0), Color::White());
    row->_txtName = UI::MakeText(root, "Name", At({0, 1}, 300, 50, 320, -35), "", 32, TextBrown, UI::TextAnchor::MiddleLeft);
    row->_txtCount = UI::MakeText(root, "Count", At({0, 1}, 200, 50, 560, -35), "", 26, TextBrown, UI::TextAnchor::MiddleLeft);
    row->_txtDescription =
        UI::MakeText(root, "Desc", At({0, 0.5f}, 500, 80, 420, -25), "", 24, TextBrown, UI::TextAnchor::MiddleLeft);
    row->_btnUse = Button(root, "BtnUse", At({1, 0.5f}, 240, 130, -140, 0), "", Pink, 26);
    // Button() hands back only the button, so its label is looked up among the children.
    row->_btnUse->SetBaseTxt(row->_btnUse->GetComponentInChildren<UI::Text>());
    auto meter = UI::MakeImage(root, "Meter", At({1, 0}, 240, 12, -140, 14), Color::FromBytes(255, 159, 32));
    // A filled image is cut by its fill amount, so the meter can change length while its rect
    // stays the same.
    meter->SetType(UI::Image::Type::Filled);
    meter->SetFillMethod(UI::Image::FillMethod::Horizontal);
    meter->SetRaycastTarget(false);
    meter->GetGameObject().SetActive(false);
    row->_imgMeter = meter;
    auto balloon = UI::MakeImage(root, "Balloon", At({0, 1}, 360, 60, 330, 10), Color::White());
    // The balloon is drawn over the row, so it ignores raycasts and lets taps and drags reach what
    // lies under it.
    balloon->SetRaycastTarget(false);
    row->_objBalloon = balloon->GameObjectRef();
    row->_txtTalk = UI::MakeText(balloon, "Talk", UI::Place::Fill(4), "", 24, TextBrown);
}

// ---- The heroine tab ---------------------------------------------------------------------------------------------

Engine::Ref<SkillButton> MakeSkillButton(UI::Parent parent, const std::string& name, float x) {
    // The layers are made from back to front: background, fill, lock, label. The pictures and the
    // label ignore raycasts, which leaves the base image, the one carrying the SkillButton, as the
    // target.
    auto base = UI::MakeImage(parent, name, At({0.5f, 1}, 150, 150, x, -95), Color::White());
    auto button = base->GetGameObject().AddComponent<SkillButton>();
    button->_imgBg = UI::MakeImage(base, "Bg", UI::Place::Fill(), Pink);
    button->_imgBg->SetRaycastTarget(false);
    // The inset of 10 keeps the pink background visible as a rim around the fill.
    auto fill = UI::MakeImage(base, "Fill", UI::Place::Fill(10), Color::White());
    fill->SetType(UI::Image::Type::Filled);
    fill->SetFillMethod(UI::Image::FillMethod::Radial360);
    fill->SetFillOrigin(2);
    fill->SetRaycastTarget(false);
    button->_imgFill = fill;
    button->_imgLock = UI::MakeImage(base, "Lock", At({0.5f, 0.5f}, 60, 60), Color::FromBytes(90, 70, 80));
    button->_imgLock->SetRaycastTarget(false);
    button->_anmRunSkill = UI::MakeRect(base, "RunSkill", UI::Place::Fill())->GameObjectRef();
    button->_txtBtnLabel = UI::MakeText(base, "Label", UI::Place::Bottom(44), "", 26, TextBrown);
    button->_txtBtnLabel->SetRaycastTarget(false);
    return button;
}

}  // namespace

// The cast gives null when _baseView is unset or of another type. The later steps check for that,
// and the presenter still reports itself initialized.
void TabLumoraPresenter::Initialize() {
    _view = Engine::Ref<TabLumoraView>(dynamic_cast<TabLumoraView*>(_baseView.Get()));
    if (_view) _view->Initialize();
    // Without the user's record of ad 2 the button keeps its state.
    RuntimeData::Instance().OnUpdateUserAdvertisements().Subscribe([this] {
        auto record = RuntimeData::Instance().UserAdvertisements.GerAdvertisement(SkillAdsId);
        if (record && _view && _view->_btnSkillAds) _view->_btnSkillAds->SetCondition(*record);
    }).AddTo(this);
    SetIsInitialized(true);
}

// Wires the streams at most once, so repeated calls cannot double the subscriptions. The flag is
// set before the clicker is looked up, so the clicker and the view must be there by the first
// call.
void TabLumoraPresenter::OnInitializedScene() {
    if (_isInitEvens) return;
    _isInitEvens = true;
    Engine::Ref<ClickerPresenter> clicker = Orvane::Events::GetReference<ClickerPresenter>();
    if (!clicker || !_view) return;
    // The filter also drops null infos, which is what allows the subscriber to dereference the
    // pointer.
    clicker->OnChangeLvUpBtn()
        .Where([](const std::shared_ptr<LvUpButtonInfo>& info) { return info && info->Category == LmrConst::CategoryBase; })
        .Subscribe([this](const std::shared_ptr<LvUpButtonInfo>& info) { _view->ChangeLvUpBtn(info->Category, *info); })
        .AddTo(this);
    clicker->OnChangeDesc()
        .Where([](const ClickerModel::ItemDesc& desc) { return desc.Category == LmrConst::CategoryBase; })
        .Subscribe([this](const ClickerModel::ItemDesc& desc) {
            _view->ChangeDesc(desc.Category, desc.ItemId, desc.Desc.Value());
        })
        .AddTo(this);
    clicker->OnSkillState()
        .Subscribe([this](const ClickerModel::SkillStateInfo& s) { _view->SetSkillButtonState(s.SkillId, s.State, s.Sec); })
        .AddTo(this);
    // The ad button has two conditions: the user's ad record, handled in Initialize, and this one,
    // whether a skill is cooling. A count of 0 passes false, a count of 2 passes true.
    clicker->CoolTimeSkillNum()
        .Subscribe([this](const std::int32_t& count) {
            if (_view->_btnSkillAds) _view->_btnSkillAds->SetAnotherCondition(count > 0);
        })
        .AddTo(this);
    clicker->OnFriendState()
        .Subscribe([this](const ClickerModel::FriendStateInfo& f) {
            _view->SetFriendState(f.FriendId, f.State, f.Sec, f.ItemLv, f.IsUse);
        })
        .AddTo(this);
    // The handlers keep their own Ref to the clicker and test it at each event, since its object
    // may be destroyed after the wiring.
    _view->OnClickBaseLvUp().Subscribe([clicker] {
        if (clicker) clicker->LvUpBase();
    }).AddTo(this);
    _view->OnClickSkillLvUp()
        .Subscribe([clicker](const std::int32_t& id) {
            if (clicker) clicker->LvUpSkill(id);
        })
        .AddTo(this);
    _view->OnClickUseSkill()
        .Subscribe([clicker](const std::int32_t& id) {
            if (clicker) clicker->UseSkill(id);
        })
        .AddTo(this);
    // The first tap passes and opens the window: of taps at 0, 1 and 4 seconds, the first and the
    // last get through. The dialog's presenter is looked up at the tap, so it need not exist
    // during wiring; without it the tap does nothing.
    _view->OnClickSkillAds()
        .ThrottleFirst(SkillAdsWindowSec)
        .Subscribe([] {
            if (auto ads = Orvane::Events::GetReference<AdsConfirmDialogPresenter>()) ads->OpenAdsConfirmDialog(SkillAdsId, 0);
        })
        .AddTo(this);
    _view->OnClickUseFriend()
        .Subscribe([clicker](const std::int32_t& id) {
            if (clicker) clicker->UseFriend(id);
        })
        .AddTo(this);
}

// Needs to run before PlaceLumora, which loads both templates by these paths.
void TabLumoraPresenter::RegisterTemplates() {
    Engine::Resources::RegisterTemplate(SkillItemTemplatePath, BuildSkillItem);
    Engine::Resources::RegisterTemplate(FriendItemTemplatePath, BuildFriendItem);
}

// The heroine tab's panel: the base level-up with its effect text, the three skill buttons and the ad button at
// the top, the rows of skills and classmates in a list below.
void HomeTabs::PlaceLumora(Engine::GameObject& presenters, Engine::GameObject& tabArea) {
    auto panel = UI::MakeImage(tabArea, "TabLumora", UI::Place::Fill(), Color::FromBytes(255, 250, 245, 240));
    auto view = panel->GetGameObject().AddComponent<TabLumoraView>();
    view->_canvas = panel->GameObjectRef();
    auto head = UI::MakeRect(panel, "Head", UI::Place::Top(200));
    view->_btnLvUp = MakeLvUpButton(head, At({0, 1}, 240, 130, 140, -100));
    view->_txtDesc = UI::MakeText(head, "TxtDesc", At({0, 1}, 300, 130, 420, -100), "", 24, TextBrown);
    // The offsets are 160 apart for buttons 150 wide, which leaves 10 between neighbours.
    view->_btnSkill1 = MakeSkillButton(head, "BtnSkill1", 110);
    view->_btnSkill2 = MakeSkillButton(head, "BtnSkill2", 270);
    view->_btnSkill3 = MakeSkillButton(head, "BtnSkill3", 430);
    auto ads = UI::MakeImage(head, "BtnSkillAds", At({1, 1}, 120, 150, -70, -95), Color::FromBytes(120, 180, 255));
    UI::MakeText(ads, "Label", UI::Place::Top(60), "AD", 30, Color::White())->SetRaycastTarget(false);
    view->_btnSkillAds = ads->GetGameObject().AddComponent<AdsButton>();
    view->_btnSkillAds->_txtTime = UI::MakeText(ads, "Time", UI::Place::Bottom(50), "", 22, Color::White());
    // The inset of 210 clears the head, which is 200 high, and the content is as wide as the rows,
    // 1000.
    view->_scrollRect = UI::MakeScrollView(panel, "Scroll", UI::Place::Stretch(20, 10, 20, 210), {1000, 0});
    view->_scrollRect->SetHorizontal(false);
    auto content = view->_scrollRect->Content();
    auto layout = content->GetGameObject().AddComponent<UI::VerticalLayoutGroup>();
    layout->SetSpacing(10);
    layout->SetChildAlignment(UI::TextAnchor::UpperCenter);
    view->_itemParent = content->GameObjectRef();
    // The templates are only stored here; the view makes rows from them under _itemParent when the
    // presenter initializes it.
    view->_prefSkillItem = Engine::Resources::LoadTemplate(TabLumoraPresenter::SkillItemTemplatePath);
    view->_prefFriendItem = Engine::Resources::LoadTemplate(TabLumoraPresenter::FriendItemTemplatePath);
    panel->GetGameObject().SetActive(false);
    // The presenter sits on a separate object, so hiding the panel does not deactivate it.
    // _baseView must be set before Initialize runs, which reads it.
    presenters.AddComponent<TabLumoraPresenter>()->_baseView = view;
}
