/*
 * Turns marked credit texts into typed rows and shows them in a scrolling list. RowsOf makes the
 * rows, which travel in the dialog's parameter to SetParameters and from there to the list. Build
 * makes the list's row prototype from the CreditItem template, so that template must be registered
 * by then. A row holds three texts on the same spot, and Refresh leaves at most one of them
 * active.
 */
#include "app/home/settings/CreditDialogView.h"

#include "app/common/ui/CommonDialogTemplates.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UiBuild.h"

namespace UI = Engine::UI;

namespace {

constexpr const char* CompanyMark = "◆";
constexpr const char* PositionMark = "★";
constexpr float ListWidth = 640, ListHeight = 900, RowSpace = 4;
constexpr Engine::Color TextColor = LmrConst::ColorFontNormal;

// The search goes on from the erased position, since the rest of the text has moved there: "◆◆A"
// loses a mark at 0 twice and gives "A". The mark must not be empty, or the loop would find it for
// ever.
std::string Without(std::string text, const std::string& mark) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) text.erase(at, mark.size());
    return text;
}

}  // namespace

std::vector<std::shared_ptr<CreditItemViewParameter>> CreditDialogViewParameter::RowsOf(
    const std::vector<Sys::NullableString>& texts) {
    std::vector<std::shared_ptr<CreditItemViewParameter>> rows;
    for (const Sys::NullableString& entry : texts) {
        const std::string text = entry.Value();
        using Row = CreditItemViewParameter;
        // The company mark is tested first, so a text with both marks becomes a company row and
        // keeps its "★".
        if (text.find(CompanyMark) != std::string::npos) {
            rows.push_back(std::make_shared<Row>(Row::TypeCompany, Sys::NullableString()));
            rows.push_back(std::make_shared<Row>(Row::TypeCompany, Without(text, CompanyMark)));
        } else if (text.find(PositionMark) != std::string::npos) {
            rows.push_back(std::make_shared<Row>(Row::TypePosition, Without(text, PositionMark)));
        } else {
            rows.push_back(std::make_shared<Row>(Row::TypeName, entry));
        }
    }
    return rows;
}

void CreditItemView::Build(Engine::GameObject& root) {
    auto rect = root.AddComponent<Engine::RectTransform>();
    UI::Place::Top(RowHeight).ApplyTo(*rect);
    auto view = root.AddComponent<CreditItemView>();
    view->_txtCompany = UI::MakeText(root, "TxtCompany", UI::Place::Fill(), "", 34, LmrConst::ColorEnableBtn);
    view->_txtPosition = UI::MakeText(root, "TxtPosition", UI::Place::Fill(), "", 28, TextColor);
    view->_txtName = UI::MakeText(root, "TxtName", UI::Place::Fill(), "", 30, TextColor);
}

void CreditItemView::Refresh(std::shared_ptr<CreditItemViewParameter> param) {
    ViewBase<CreditItemViewParameter>::Refresh(param);
    // The type doubles as the index into the array below, whose order must match TypeCompany 0,
    // TypePosition 1 and TypeName 2. A null parameter gives -1, which matches no index: all three
    // texts are hidden and param is not dereferenced.
    const std::int32_t type = param ? param->CreditType : -1;
    const Engine::Ref<Engine::UI::Text> texts[] = {_txtCompany, _txtPosition, _txtName};
    for (std::int32_t i = 0; i < 3; ++i) {
        if (!texts[i]) continue;
        if (i == type) texts[i]->SetText(param->CreditString.Value());
        texts[i]->GetGameObject().SetActive(i == type);
    }
}

void CreditDialogView::Build(Engine::GameObject& root) {
    auto view = root.AddComponent<CreditDialogView>();
    CommonDialogTemplates::BuildCommonLayout(root, *view);
    view->_scrollRect = UI::MakeScrollView(view->_rctBackground, "CreditScroll",
                                           UI::Place::Center(ListWidth, ListHeight, 0, 20), {ListWidth, ListHeight});
    view->_scrollRect->SetHorizontal(false);
    auto list = view->_scrollRect->GetGameObject().AddComponent<Orvane::InfiniteScrollViewOf<CreditItemViewParameter>>();
    list->_scrollRect = view->_scrollRect;
    list->_space = RowSpace;
    // 900 / (56 + 4) gives 15 rows for the visible height; two more make 17.
    list->_instantateItemCount = static_cast<int>(ListHeight / (CreditItemView::RowHeight + RowSpace)) + 2;
    Engine::Ref<Engine::GameObject> prototype = Engine::Instantiate(Engine::Resources::LoadTemplate(CreditItemView::TemplatePath),
                                                                    &view->_scrollRect->Content()->GetGameObject());
    list->_itemPrototype = prototype->GetComponent<Engine::RectTransform>();
    view->_scrollView = list;
}

void CreditDialogView::Awake() {
    // Read before the base call, which may change the flag.
    const bool first = !IsInitialized;
    CommonDialogView::Awake();
    if (first && _scrollRect) _scrollRect->SetVerticalNormalizedPosition(1);
}

void CreditDialogView::SetParameters(std::shared_ptr<CommonDialogParameter> commonParam) {
    if (!commonParam) return;
    commonParam->IsUseBtnA = false;
    commonParam->IsUseBtnB = true;
    CommonDialogView::SetParameters(commonParam);
    SetDialogSize(LmrConst::DialogSize::L);  // the list's own layout
    SetTitle(commonParam->Title);
    // A parameter of another type casts to null, and the list is then refreshed with no rows.
    // Otherwise the list gets its own vector, while the row objects stay shared with the
    // parameter.
    const auto credits = std::dynamic_pointer_cast<CreditDialogViewParameter>(commonParam);
    auto rows = std::make_shared<std::vector<std::shared_ptr<CreditItemViewParameter>>>();
    if (credits) *rows = credits->CreditList;
    if (_scrollView) _scrollView->Refresh(rows);
}
