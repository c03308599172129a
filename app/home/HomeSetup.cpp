#include "app/home/HomeSetup.h"

#include <string>

#include "app/account/AccountDialogs.h"
#include "app/ads/AdsSetup.h"
#include "app/common/scenes/AppSetup.h"
#include "app/common/ui/CommonDialogTemplates.h"
#include "app/home/accessory/TabAccessoryPresenter.h"
#include "app/home/clicker/ClickerModel.h"
#include "app/home/clicker/ClickerPresenter.h"
#include "app/home/clicker/ClickerView.h"
#include "app/home/clicker/CutInDialogBuilder.h"
#include "app/home/clicker/EffectScene.h"
#include "app/home/clicker/HomeStandIns.h"
#include "app/home/help/HelpSetup.h"
#include "app/home/mission/TabMissionPresenter.h"
#include "app/home/present/PresentBoxSetup.h"
#include "app/home/screen/HomeScreenSetup.h"
#include "app/home/settings/SettingsSetup.h"
#include "app/home/songs/SongSetup.h"
#include "app/home/songs/TabSongPresenter.h"
#include "app/home/spot/TabSpotPresenter.h"
#include "app/home/tabs/HomeTabs.h"
#include "app/news/NoticeDialogBuilder.h"
#include "app/news/NoticeDialogPresenter.h"
#include "framework/Events.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/UiBuild.h"

namespace {

template <class Tab>
void OpenTab() {
    if (auto tab = Orvane::Events::GetReference<Tab>()) tab->SetTabActive(true);
}

}  // namespace

void HomeSetup::Register() {
    ClickerView::RegisterTemplates();
    HomeScreenSetup::Register();
    AdsSetup::RegisterTemplates();
    SongSetup::Register();
    HelpSetup::Register();
    SettingsSetup::Register();
    AppSetup::RegisterScene(
        SceneConst::Scene::Home,
        [](Engine::GameObject& root) { return Engine::Ref<Orvane::SceneBase>(root.AddComponent<EffectScene>()); },
        BuildHome);
    AppSetup::RegisterOpener(SceneConst::Scene::Home, "Notice", [] {
        if (auto notice = Orvane::Events::GetReference<NoticeDialogPresenter>()) notice->OpenDialog();
    });
    AppSetup::RegisterOpener(SceneConst::Scene::Home, "TakeOverSignIn", [] {
        if (auto account = Orvane::Events::GetReference<TakeOverSignInDialogPresenter>()) account->OpenDialog();
    });
    // A tab opened directly, as the bottom bar opens it.
    AppSetup::RegisterOpener(SceneConst::Scene::Home, "TabMission", [] { OpenTab<TabMissionPresenter>(); });
    AppSetup::RegisterOpener(SceneConst::Scene::Home, "TabSong", [] { OpenTab<TabSongPresenter>(); });
    AppSetup::RegisterOpener(SceneConst::Scene::Home, "TabAccessory", [] { OpenTab<TabAccessoryPresenter>(); });
    AppSetup::RegisterOpener(SceneConst::Scene::Home, "TabSpot", [] { OpenTab<TabSpotPresenter>(); });
}

Engine::Ref<Engine::Camera> HomeSetup::MakeHomeCamera(Engine::GameObject& root) {
    auto object = Engine::GameObject::Create("Main Camera", &root);
    object->GetTransform().SetLocalPosition({0, 0, -10});
    auto camera = object->AddComponent<Engine::Camera>();
    camera->SetOrthographicSize(HomeCameraSize);
    camera->SetBackgroundColor(Engine::Color::FromBytes(255, 236, 240));
    return camera;
}

void HomeSetup::BuildHome(Engine::GameObject& root) {
    auto scene = root.GetComponent<EffectScene>();
    // The effect texts: never drawn themselves, the number particles show their text.
    auto texts = Engine::UI::MakeCanvas("EffectTexts", 0, &root);
    for (std::size_t i = 0; i < 3; ++i) {
        auto text = Engine::UI::MakeText(texts, "TxtEffect" + std::to_string(i), Engine::UI::Place::Center(200, 60), "",
                                         40, Engine::Color::FromBytes(233, 84, 128));
        if (scene) scene->_txtEffects[i] = text;
    }
    texts->GetGameObject().SetActive(false);

    auto camera = MakeHomeCamera(root);
    Engine::Ref<ClickerView> view = ClickerView::Build(root, camera);

    // The tapping game: its model and its presenter, which starts the model and binds it to the view.
    auto clicker = Engine::GameObject::Create("Clicker", &root);
    auto presenter = clicker->AddComponent<ClickerPresenter>();
    presenter->_camera = camera;
    presenter->_view = view;
    presenter->_model = clicker->AddComponent<ClickerModel>();

    // The home screen around it: the home canvas with its buttons, banners, the six tabs' panels and the bottom
    // bar, the heroine, and their presenters (the home presenter registers the scene); the least forms of the
    // presenters whose screens come later.
    HomeScreenSetup::PlaceInHome(root, *view);
    PlaceHomeStandIns(root);
    // The present box, its dialog presenter, model and presenter.
    PresentBoxSetup::PlaceInHome(root);
    // The notice badges, the settings menu, the config dialog and the credits.
    SettingsSetup::PlaceInHome(root);

    // The fever cut-in dialog and its dialog presenter, above the view.
    CutInDialogBuilder::Build(root);

    // The news dialog, and the account dialogs (linking, the take-over password and code).
    NoticeDialogBuilder::Build(root);
    AccountDialogs::BuildHome(root);

    // The dialogs the home screen answers: the standard ones (the call queue's error dialog and the reward-received
    // dialog among them) and the ad confirm dialog, each with its dialog presenter; each dialog's canvas sorts
    // itself.
    CommonDialogTemplates::Build(root);
    auto dialogs = Engine::UI::MakeCanvas("Dialogs", 0, &root);
    AdsSetup::PlaceConfirmDialog(dialogs->GetGameObject());

    // The help list and the help page, with their presenters.
    HelpSetup::PlaceInHome(root);
}
