/*
 * Builds the news dialog's object tree and switches between its list page and its body page. Build
 * creates the objects and fills the view's Refs, the first Awake binds the close button and hides
 * the canvas, and later calls only change what is shown. ShowList fills the list from a record and
 * reuses the rows kept in _itemList; ShowNewsBody puts a text on the other page. Row taps leave
 * through _buttonContentSubject, while a forced article's close action waits in _onCloseAction
 * until the close button is tapped.
 */
#include "app/news/NoticeDialogView.h"

#include <algorithm>
#include <utility>

#include "app/common/state/LmrConst.h"
#include "platform/core/Exception.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UiBuild.h"
#include "platform/engine/UiLayout.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;

constexpr float WindowWidth = 960, WindowHeight = 1560;
// The four tabs take 4 * 214 + 3 * 10 = 886 of the window's 960, so a wider tab or gap soon runs
// over the edge.
constexpr float TitleHeight = 110, TabHeight = 84, TabWidth = 214, TabSpacing = 10, TabTop = 118;
// 118 + 84 + 24 = 226: the pages begin 24 below the tabs and move with them when the tab sizes
// change.
constexpr float PageInset = 30, PageTop = TabTop + TabHeight + 24;
constexpr float CloseSize = 88;
constexpr Color BackAreaColor{0, 0, 0, 0.6f};
constexpr Color TextColor = LmrConst::ColorFontNormal;

// A one-colour picture for the tabs' two looks.
Engine::SpritePtr SolidSprite(const std::string& name, Color color) {
    std::vector<std::uint8_t> pixels;
    // Clamped first, as a float outside the byte's range must not be cast; adding 0.5 rounds to
    // the nearest value, so 0.5 becomes 128.
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // Four RGBA pixels, 16 bytes, which matches the 2 x 2 size given to the sprite.
    for (int i = 0; i < 4; ++i) pixels.insert(pixels.end(), {byte(color.r), byte(color.g), byte(color.b), byte(color.a)});
    return Engine::Sprite::FromPixels(name, 2, 2, std::move(pixels));
}

Engine::Ref<ToggleButton> MakeTab(UI::Parent parent, const std::string& name, const std::string& label) {
    auto image = UI::MakeImage(parent, name, UI::Place::Center(TabWidth, TabHeight));
    auto text = UI::MakeText(image, "Text", UI::Place::Fill(), label, 30, TextColor);
    auto tab = image->GetGameObject().AddComponent<ToggleButton>();
    tab->_targetImage = image;
    tab->_toggleOnSprite = SolidSprite("notice_tab_on", LmrConst::ColorEnableBtn);
    tab->_toggleOffSprite = SolidSprite("notice_tab_off", LmrConst::ColorDisableBtn);
    tab->_targetText = text;
    tab->_toggleOnTextMaterial = "notice_tab_on";
    tab->_toggleOffTextMaterial = "notice_tab_off";
    return tab;
}

}  // namespace

void NoticeDialogView::Build(Engine::GameObject& root) {
    // A rectangle over its parent, so that the dialog also fills a canvas it is placed under.
    Engine::RectTransform* rect = Engine::RectTransform::Of(&root.GetTransform());
    if (!rect) rect = root.AddComponent<Engine::RectTransform>().Get();
    UI::Place::Fill().ApplyTo(*rect);
    auto view = root.AddComponent<NoticeDialogView>();
    auto canvas = UI::MakeCanvas("Canvas", SortingOrder, &root);
    UI::Place::Fill().ApplyTo(canvas->GetRectTransform());
    canvas->GetGameObject().AddComponent<Engine::CanvasScaler>();  // laid out for 1080 x 1920, scaled to the screen
    view->_canvas = canvas;

    // The back area takes the touches meant for the screen below.
    UI::MakeImage(canvas, "BackArea", UI::Place::Fill(), BackAreaColor)->GetGameObject().AddComponent<CommonButton>()->ClickSe.clear();
    auto window = UI::MakeImage(canvas, "Window", UI::Place::Center(WindowWidth, WindowHeight), Color::White());
    view->_txtTitle = UI::MakeText(window, "Title", UI::Place::Top(TitleHeight), "お知らせ", 44, TextColor);
    // Anchored to the window's top right corner, then moved 14 inwards and 12 down.
    auto close = UI::MakeImage(window, "BtnClose", UI::Place::Anchored({1, 1}, CloseSize, CloseSize, -14, -12),
                               LmrConst::ColorEnableBtn);
    UI::MakeText(close, "Text", UI::Place::Fill(), "×", 48, Color::White());
    view->_btnClose = close->GetGameObject().AddComponent<CommonButton>();

    auto tabs = UI::MakeRect(window, "Tabs", UI::Place::Top(TabHeight).At(0, -TabTop));
    auto tabLayout = tabs->GetGameObject().AddComponent<UI::HorizontalLayoutGroup>();
    tabLayout->SetSpacing(TabSpacing);
    tabLayout->SetChildAlignment(UI::TextAnchor::MiddleCenter);
    view->_buttonTabAll = MakeTab(tabs, "TabAll", "すべて");
    view->_buttonTabEvent = MakeTab(tabs, "TabEvent", "イベント");
    view->_buttonTabUpdate = MakeTab(tabs, "TabUpdate", "アップデート");
    view->_buttonTabBug = MakeTab(tabs, "TabBug", "不具合");

    // Both pages take this same rectangle, which works because ShowList and ShowNewsBody each turn
    // one on and the other off.
    const UI::Place pages = UI::Place::Stretch(PageInset, PageInset, PageInset, PageTop);
    auto list = UI::MakeRect(window, "ContentsList", pages);
    view->_rootContentsList = list->GameObjectRef();
    view->_scrollRect = UI::MakeScrollView(list, "Scroll", UI::Place::Fill(), {0, 0});
    view->_scrollContainer = view->_scrollRect->Content();
    auto rows = view->_scrollContainer->GetGameObject().AddComponent<UI::VerticalLayoutGroup>();
    rows->SetSpacing(RowSpacing);
    rows->SetChildControlWidth(true);
    rows->SetChildAlignment(UI::TextAnchor::UpperCenter);
    view->_noContentsText = UI::MakeText(list, "NoContents", UI::Place::Fill(), "", 32, TextColor);
    view->_noContentsText->GetGameObject().SetActive(false);
    auto origin = Engine::Resources::LoadTemplate(NoticeDialogItem::TemplatePath);
    // Every row is a copy of this template, so a missing one stops the build here instead of at
    // the first list with articles.
    if (!origin) throw Sys::InvalidOperationException("the news row's template is not registered");
    // The pattern for the rows hangs under the list page and not under the scroll content, so the
    // row layout does not count it.
    Engine::Ref<Engine::GameObject> originObject = Engine::Instantiate(origin, &list->GetGameObject());
    view->_originItem = originObject->GetComponent<NoticeDialogItem>();
    // The pattern stays hidden, which is why ShowList activates each copy it makes.
    originObject->SetActive(false);

    auto body = UI::MakeRect(window, "ContentsBody", pages);
    view->_rootContentsBody = body->GameObjectRef();
    view->_scrollRectBody = UI::MakeScrollView(body, "Scroll", UI::Place::Fill(), {0, 0});
    view->_txtBody = UI::MakeText(view->_scrollRectBody->Content(), "Body", UI::Place::Fill(10), "", 30, TextColor,
                                  UI::TextAnchor::UpperLeft);
    body->GetGameObject().SetActive(false);
}

void NoticeDialogView::Awake() {
    Orvane::DialogViewBaseOf<NoticeDialogViewParameter>::Awake();
    // A second wake-up must not subscribe again: one tap would then run OnClickClose twice.
    if (_isInitialized) return;
    _isInitialized = true;
    if (_btnClose) {
        Engine::Ref<NoticeDialogView> self(this);
        _btnClose->OnClickAsObservable()
            .Subscribe([self] {
                if (self) self->OnClickClose();
            })
            .AddTo(this);
    }
    // Only the canvas is hidden, not the view's own object; IsOpen reads this same flag.
    if (_canvas) _canvas->GetGameObject().SetActive(false);
}

void NoticeDialogView::OnClickClose() {
    // The action is taken first and the dialog closed before it runs, so that an action that opens the dialog
    // again is not undone by this close.
    std::function<void()> action = std::move(_onCloseAction);
    // A moved-from std::function holds an unspecified value, so it is cleared by hand; otherwise a
    // later close might run the old action again.
    _onCloseAction = nullptr;
    Close();
    if (action) action();
}

void NoticeDialogView::OpenDialogForceDisplayNotice(std::shared_ptr<NoticeDialogViewParameter> param,
                                                    const std::string& newsBody, std::function<void()> onClose) {
    _onCloseAction = std::move(onClose);
    Open(std::move(param), [](const Engine::Ref<Orvane::DialogButton>&) {});
    // Must follow Open, which shows the list page; in the other order the list would replace the
    // body.
    ShowNewsBody(newsBody);
}

void NoticeDialogView::SetParameters(std::shared_ptr<NoticeDialogViewParameter> param) { ShowList(param.get()); }

// Row i of _itemList shows entry i of the record, so the rows keep the record's order. A null
// record is treated as the All tab without rows.
void NoticeDialogView::ShowList(const NoticeDialogViewParameter* param) {
    if (_rootContentsList) _rootContentsList->SetActive(true);
    if (_rootContentsBody) _rootContentsBody->SetActive(false);

    const NewsTabType tab = param ? param->TabType : NewsTabType::All;
    if (_buttonTabAll) _buttonTabAll->Toggle(tab == NewsTabType::All);
    if (_buttonTabEvent) _buttonTabEvent->Toggle(tab == NewsTabType::Events);
    if (_buttonTabUpdate) _buttonTabUpdate->Toggle(tab == NewsTabType::Updates);
    if (_buttonTabBug) _buttonTabBug->Toggle(tab == NewsTabType::Bugs);

    const bool empty = !param || param->Contents.empty();
    if (_noContentsText) {
        _noContentsText->GetGameObject().SetActive(empty);
        if (empty && param) _noContentsText->SetText(param->NoContentText);
    }

    // All kept rows are hidden first and the needed ones shown again below. With 5 rows made and 3
    // articles, the last two stay hidden; with 3 made and 5 articles, two more are created.
    for (auto& item : _itemList)
        if (item) item->SetActive(false);
    const std::size_t count = param ? param->Contents.size() : 0;
    Engine::Ref<NoticeDialogView> self(this);
    for (std::size_t i = 0; i < count; ++i) {
        if (_itemList.size() < i + 1) {
            Engine::Ref<NoticeDialogItem> item = Engine::Instantiate(_originItem, &_scrollContainer->GetGameObject());
            item->GetTransform().SetLocalPosition({0, 0, 0});
            item->GetTransform().SetLocalEulerAngles({0, 0, 0});
            item->SetActive(true);
            // Subscribed once, when the row is made. Doing it on each reuse would report a single
            // tap several times.
            item->OnClickBtn()
                .Subscribe([self](const std::int32_t& newsId) {
                    if (self) self->_buttonContentSubject.OnNext(newsId);
                })
                .AddTo(this);
            _itemList.push_back(item);
        }
        const auto& item = _itemList[i];
        item->SetActive(true);
        if (param->Contents[i]) item->SetParams(*param->Contents[i]);
    }

    if (_scrollRect) {
        const float n = static_cast<float>(count);
        // Rows have one gap fewer than their number: 3 rows take three heights and 2 * 12 = 24 of
        // spacing. The max keeps an empty list at 0 instead of -12.
        SizeContent(*_scrollRect, n * NoticeDialogItem::Height + std::max(0.0f, n - 1) * RowSpacing);
    }
}

void NoticeDialogView::ShowNewsBody(const std::string& bodyText) {
    if (_rootContentsList) _rootContentsList->SetActive(false);
    if (_rootContentsBody) _rootContentsBody->SetActive(true);
    if (_txtBody) _txtBody->SetText(bodyText);
    if (_scrollRectBody && _txtBody) {
        // The page has just been switched on and its text replaced, so the layout is brought up to
        // date before the preferred height is read.
        Engine::Canvas::ForceUpdateCanvases();
        // The 20 covers the text's inset of 10 at the top and at the bottom, set in Build.
        SizeContent(*_scrollRectBody, _txtBody->PreferredHeight() + 20);
    }
}

// Shared by both pages: sets the content's height and returns the scroll to the top. The width is
// left as it is.
void NoticeDialogView::SizeContent(Engine::UI::ScrollRect& scroll, float height) {
    auto content = scroll.Content();
    if (!content) return;
    const auto viewport = scroll.Viewport();
    // Without a viewport the scroll view's own height stands in for the visible part.
    const float visible = viewport ? viewport->Height() : Engine::RectTransform::Require(scroll.GetTransform()).Height();
    // The content is never shorter than the visible part: with 1300 visible, 500 of rows still
    // give 1300, and 2000 give 2000.
    content->SetSizeDelta({content->SizeDelta().x, std::max(visible, height)});
    // To the top.
    scroll.StopMovement();
    // 1 is the top. The position is relative to the content's height, so it is set after the
    // resize, and after any running scroll has been stopped.
    scroll.SetVerticalNormalizedPosition(1);
}
