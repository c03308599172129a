#include "app/home/screen/HomeScreenSetup.h"

#include <string>
#include <utility>
#include <vector>

#include "app/common/scenes/AppSetup.h"
#include "app/common/state/LmrConst.h"
#include "app/home/banner/HomeBannerItem.h"
#include "app/home/bar/BottomBarPresenter.h"
#include "app/home/costume/TabCostumePresenter.h"
#include "app/home/lumora/LumoraSkeleton.h"
#include "app/home/lumora/TabLumoraPresenter.h"
#include "app/home/present/PresentBoxPresenter.h"
#include "app/home/screen/HomeLayout.h"
#include "app/home/screen/HomePresenter.h"
#include "app/home/tabs/HomeTabs.h"
#include "app/home/talk/HomeBalloon.h"
#include "framework/Events.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/UiBuild.h"
#include "platform/engine/UiLayout.h"

namespace HomeScreenSetup {

namespace {

using namespace HomeLayout;

constexpr Color BarColor = Color::FromBytes(255, 214, 226);
constexpr float BarHeight = 200;
// The tab area: between the bar and the foot of the right-hand button column, which stays usable while a tab is
// open (the full-view button closes it).
constexpr float TabAreaTop = 1110;

// ---- Templates ---------------------------------------------------------------------------------------------------

void BuildBanner(Engine::GameObject& root) {
    auto rect = root.AddComponent<Engine::RectTransform>();
    At({0.5f, 0.5f}, LmrConst::HomeBannerW, LmrConst::HomeBannerH).ApplyTo(*rect);
    auto item = root.AddComponent<HomeBannerItem>();
    item->_imgBanner = UI::MakeImage(root, "Banner", UI::Place::Fill(4), Color::White());
    item->_imgBanner->SetRaycastTarget(false);
}

void BuildPage(Engine::GameObject& root) {
    auto rect = root.AddComponent<Engine::RectTransform>();
    At({0.5f, 0.5f}, 24, 24).ApplyTo(*rect);
    root.AddComponent<UI::Image>()->SetRaycastTarget(false);
}

}  // namespace

void Register() {
    LumoraSkeleton::Register();
    Engine::Resources::RegisterTemplate(BannerTemplatePath, BuildBanner);
    Engine::Resources::RegisterTemplate(PageTemplatePath, BuildPage);
    TabLumoraPresenter::RegisterTemplates();
    // A tab opened as the bottom bar opens it, the settings menu, the config dialog and the first run's tutorial.
    AppSetup::RegisterOpener(SceneConst::Scene::Home, "TabLumora", [] {
        if (auto bar = Orvane::Events::GetReference<BottomBarPresenter>()) bar->ChangeTab(LmrConst::TabLumora);
    });
    AppSetup::RegisterOpener(SceneConst::Scene::Home, "TabCostume", [] {
        if (auto bar = Orvane::Events::GetReference<BottomBarPresenter>()) bar->ChangeTab(LmrConst::TabCostume);
    });
    AppSetup::RegisterOpener(SceneConst::Scene::Home, "Setting", [] {
        if (auto home = Orvane::Events::GetReference<HomePresenter>()) home->OpenSettingDialog();
    });
    AppSetup::RegisterOpener(SceneConst::Scene::Home, "Config", [] {
        if (auto home = Orvane::Events::GetReference<HomePresenter>()) home->OpenConfigDialog();
    });
    // The present box, as the box button opens it.
    AppSetup::RegisterOpener(SceneConst::Scene::Home, "PresentBox", [] {
        if (auto box = Orvane::Events::GetReference<PresentBoxPresenter>()) box->OpenPresentBoxDialog();
    });
    // The tutorial as a new player meets it, over the home screen's own targets (without the download prompt
    // of the first run; in the first run it plays already).
    AppSetup::RegisterOpener(SceneConst::Scene::Home, "Tutorial", [] {
        if (auto home = Orvane::Events::GetReference<HomePresenter>()) home->PlayHomeTutorial().Forget();
    });
}

void PlaceInHome(Engine::GameObject& root, ClickerView& clickerView) {
    // The overlay camera: the home canvas's own, seeing nothing of the world.
    auto cameraObject = Engine::GameObject::Create("HomeUICamera", &root);
    cameraObject->GetTransform().SetLocalPosition({0, 0, -10});
    auto overlay = cameraObject->AddComponent<Engine::Camera>();
    overlay->SetOrthographicSize(5.8f);
    overlay->SetDepth(1);
    overlay->SetCullingMask(0);

    auto canvas = UI::MakeCanvas("HomeCanvas", 20, &root);
    canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(overlay);
    canvas->SetPlaneDistance(5);
    canvas->GetGameObject().AddComponent<Engine::CanvasScaler>()->SetMatchWidthOrHeight(1);

    auto viewObject = Engine::GameObject::Create("HomeView", &root);
    auto view = viewObject->AddComponent<HomeView>();
    view->_canvas = canvas;
    view->_overlayCamera = overlay;
    view->_objBonusRoot = clickerView._objBonusParent;
    if (clickerView._evtTapArea) view->_colTapArea = clickerView._evtTapArea->GetComponent<Engine::Collider2D>();

    // ---- The interface: the gem count, the home buttons, the banners, the tabs and the bar.
    auto ui = UI::MakeRect(canvas, "UIRoot", UI::Place::Fill());
    view->_objUIRoot = ui->GameObjectRef();
    auto gem = UI::MakeImage(ui, "Gem", At({0, 1}, 300, 56, 170, -32), Color::FromBytes(255, 255, 255, 220));
    gem->SetRaycastTarget(false);
    view->_txtGem = UI::MakeText(gem, "TxtGem", UI::Place::Stretch(20, 0, 70, 0), "0", 34, TextBrown, UI::TextAnchor::MiddleRight);
    view->_btnAddGem = Button(gem, "BtnAddGem", At({1, 0.5f}, 56, 56, -28, 0), "+", Pink, 40);
    const float column = -90;  // the right-hand column of buttons, from 420 below the top
    auto right = [&](const std::string& name, const std::string& label, int row, Color color = Pink) {
        return Button(ui, name, At({1, 1}, 150, 90, column, -420 - 105.0f * static_cast<float>(row)), label, color, 28);
    };
    view->_btnMenu = Button(ui, "BtnMenu", At({1, 1}, 150, 70, column, -40), "MENU", Pink, 28);
    view->_btnShop = right("BtnShop", "SHOP", 0);
    view->_btnBox = right("BtnBox", "BOX", 1);
    view->_btnStory = right("BtnStory", "STORY", 2);
    view->_btnGacha = right("BtnGacha", "GACHA", 3);
    view->_btnPassport = right("BtnPassport", "PASS", 4);
    view->_btnEventA = right("BtnEventA", "EVENT", 5, Color::FromBytes(120, 180, 255));
    view->_btnEventB = Button(ui, "BtnEventB", At({1, 1}, 150, 60, column - 160, -945), "EVENT!", Color::FromBytes(120, 180, 255), 24);
    view->_btnAll = right("BtnAll", "ALL", 6, Color::FromBytes(195, 61, 104));
    view->_btnDebug = Button(ui, "BtnDebug", At({0, 1}, 120, 60, 80, -100), "DEBUG", Color::FromBytes(90, 90, 90), 22);

    // The banners: one shown at a time in the banner area, the page dots below it.
    auto bannerArea = UI::MakeRect(ui, "BannerArea", At({0, 1}, LmrConst::HomeBannerW, LmrConst::HomeBannerH + 40,
                                                        20 + LmrConst::HomeBannerW / 2.0f, -610));
    view->_objBanner = bannerArea->GameObjectRef();
    // The window shows one banner at a time; the others wait beside it.
    auto window = UI::MakeRect(bannerArea, "BannerWindow", UI::Place::Top(LmrConst::HomeBannerH));
    window->GetGameObject().AddComponent<UI::RectMask2D>();
    auto bannerParent = UI::MakeRect(window, "BannerParent", UI::Place::Fill());
    view->_trnBannerParent = bannerParent->GameObjectRef();
    view->_prefHomeBanner = Engine::Resources::LoadTemplate(BannerTemplatePath);
    auto bannerButton = UI::MakeImage(bannerArea, "BtnBanner", UI::Place::Top(LmrConst::HomeBannerH), Color(1, 1, 1, 0));
    view->_btnBanner = bannerButton->GetGameObject().AddComponent<CommonButton>();
    auto pages = UI::MakeRect(bannerArea, "PageParent", UI::Place::Bottom(30));
    auto dots = pages->GetGameObject().AddComponent<UI::HorizontalLayoutGroup>();
    dots->SetSpacing(10);
    dots->SetChildAlignment(UI::TextAnchor::MiddleCenter);
    view->_trnPageParent = pages->GameObjectRef();
    view->_prefPage = Engine::Resources::LoadTemplate(PageTemplatePath);
    view->_sprPage = {Solid("page_off", LmrConst::ColorDisableBtn), Solid("page_on", Pink)};

    // The heroine's speech balloon, beside her head; hidden until she talks.
    auto balloon = UI::MakeImage(canvas, "HomeBalloon", At({0.5f, 0.5f}, 460, 170, 60, 330), Cream);
    balloon->SetRaycastTarget(false);
    view->_homeBalloon = balloon->GetGameObject().AddComponent<HomeBalloon>();
    view->_homeBalloon->_txtTalk = UI::MakeText(balloon, "TxtTalk", UI::Place::Fill(16), "", 36, TextBrown);
    view->_homeBalloon->_txtTalk->SetRaycastTarget(false);
    balloon->GetGameObject().SetActive(false);

    // The music widget's place (the songs tab shows the playing song there).
    auto music = UI::MakeRect(ui, "Music", At({0, 1}, 300, 60, 170, -700));

    // The tabs' panels, above the bar; each starts hidden.
    auto tabArea = UI::MakeRect(ui, "TabArea", UI::Place::Stretch(0, BarHeight, 0, TabAreaTop));
    auto tabs = Engine::GameObject::Create("TabPresenters", &root);
    HomeTabs::PlaceLumora(*tabs, tabArea->GetGameObject());
    HomeTabs::PlaceMission(*tabs, tabArea->GetGameObject());
    HomeTabs::PlaceSong(*tabs, tabArea->GetGameObject());
    HomeTabs::PlaceCostume(*tabs, tabArea->GetGameObject());
    HomeTabs::PlaceAccessory(*tabs, tabArea->GetGameObject());
    HomeTabs::PlaceSpot(*tabs, tabArea->GetGameObject());

    // The bottom bar: one button per tab, in tab order.
    auto bar = UI::MakeImage(ui, "BottomBar", UI::Place::Bottom(BarHeight), BarColor);
    auto barView = Engine::GameObject::Create("BottomBarView", &root)->AddComponent<BottomBarView>();
    barView->_rctBottomBar = bar->GetGameObject().GetComponent<Engine::RectTransform>();
    const char* labels[] = {"ヒロイン", "ミッション", "ソング", "衣装", "小物", "スポット"};
    for (int i = 0; i < 6; ++i) {
        const float width = 1080.0f / 6;
        auto button = Button<BottomBarButton>(bar, std::string("BtnTab") + std::to_string(i),
                                              At({0, 0.5f}, width - 8, BarHeight - 20, width * (static_cast<float>(i) + 0.5f), 0),
                                              labels[i], Color::FromBytes(255, 255, 255, 0), 30, LmrConst::ColorBottomBtnOff);
        auto bg = UI::MakeImage(button, "Bg", UI::Place::Fill(), Pink);
        bg->SetRaycastTarget(false);
        bg->GetTransform().SetSiblingIndex(0);
        button->_imgBg = bg;
        button->SetBaseTxt(button->GetComponentInChildren<UI::Text>());
        button->_btnId = i;
        barView->_btns.push_back(button);
    }
    barView->_rctCounter = clickerView._rctStock;
    barView->_rctMusic = music;
    barView->_rctDorsen = clickerView._rctDorsen;
    if (clickerView._powerUpTextParent) barView->_rctSkill = clickerView._powerUpTextParent->GetComponent<Engine::RectTransform>();
    if (auto costume = tabs->GetComponent<TabCostumePresenter>())
        if (auto costumeView = Engine::Ref<TabCostumeView>(dynamic_cast<TabCostumeView*>(costume->_baseView.Get())))
            barView->_objSpriteRoot = costumeView->_charParent;

    // ---- The full view's way back, and the song download's panel.
    auto back = UI::MakeRect(canvas, "BackBtnRoot", UI::Place::Fill());
    view->_btnShowUI = Button(back, "BtnShowUI", At({1, 1}, 150, 70, column, -40), "BACK", Pink, 28);
    back->GetGameObject().SetActive(false);
    view->_objBackBtnRoot = back->GameObjectRef();
    auto download = UI::MakeImage(canvas, "Download", UI::Place::Fill(), Color(0, 0, 0, 0.5f));
    UI::MakeText(download, "Label", At({0.5f, 0.5f}, 800, 80, 0, 80), "ダウンロード中…", 40, Color::White());
    auto frame = UI::MakeImage(download, "ProgressFrame", At({0.5f, 0.5f}, 800, 40), Color::FromBytes(90, 70, 80));
    auto progress = UI::MakeImage(frame, "Progress", UI::Place::Fill(4), Pink);
    progress->GetTransform().SetLocalScale({0, 1, 1});
    view->_rctDownloadProgress = progress->GetGameObject().GetComponent<Engine::RectTransform>();
    download->GetGameObject().SetActive(false);
    view->_objDownload = download->GameObjectRef();
    canvas->GetGameObject().SetActive(false);

    // ---- The presenters: the home screen's and the bar's.
    auto presenters = Engine::GameObject::Create("HomePresenters", &root);
    auto home = presenters->AddComponent<HomePresenter>();
    home->_model = presenters->AddComponent<HomeModel>();
    home->_view = view;
    // The tutorial's own parent beside the home canvas: inside a camera's canvas its overlay would sort below
    // every screen-space canvas of the scene.
    home->_tutorialParent = Engine::GameObject::Create("TutorialParent", &root);
    // The tutorial's targets, one per step of the home tutorial: the heroine's touch area for the two taps and
    // the hearts, the bar's heroine button, the heroine tab's level-up button, the touch area for the help pages.
    Engine::Ref<Engine::GameObject> touchArea;
    if (clickerView._evtTapArea) touchArea = clickerView._evtTapArea->GameObjectRef();
    Engine::Ref<Engine::GameObject> lvUp;
    if (auto lumora = tabs->GetComponent<TabLumoraPresenter>())
        if (auto lumoraView = Engine::Ref<TabLumoraView>(dynamic_cast<TabLumoraView*>(lumora->_baseView.Get())))
            if (lumoraView->_btnLvUp) lvUp = lumoraView->_btnLvUp->GameObjectRef();
    home->_targetList.assign(3, touchArea);
    home->_targetList.push_back(barView->_btns[LmrConst::TabLumora]->GameObjectRef());
    home->_targetList.push_back(lvUp);
    home->_targetList.insert(home->_targetList.end(), 6, touchArea);
    presenters->AddComponent<BottomBarPresenter>()->_view = barView;
}

}  // namespace HomeScreenSetup
