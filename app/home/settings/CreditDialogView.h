#pragma once
// The credits dialog: a scrolling list of company headings, position lines and names built from the master texts
// whose keys begin with "CREDIT_" (always the Japanese texts). Only button B closes it; a tap outside does not.
// The list scrolls to its top once, when the view first wakes up. The template "Prefabs/Dialog/CreditDialog"
// builds the view, "Prefabs/Dialog/CreditItem" one row.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/common/ui/CommonDialogView.h"
#include "app/common/ui/InfiniteScrollView.h"
#include "framework/ViewBase.h"
#include "platform/core/NullableString.h"

// One row of the list.
class CreditItemViewParameter {
public:
    static constexpr std::int32_t TypeCompany = 0, TypePosition = 1, TypeName = 2;
    CreditItemViewParameter() = default;
    CreditItemViewParameter(std::int32_t type, Sys::NullableString text) : CreditType(type), CreditString(std::move(text)) {}

    std::int32_t CreditType = TypeCompany;
    Sys::NullableString CreditString;  // none for a spacer row
};

class CreditDialogViewParameter : public CommonDialogParameter {
public:
    std::vector<std::shared_ptr<CreditItemViewParameter>> CreditList;

    // The rows of the credit texts, in order: a text with "◆" gives a spacer row and a company row without its
    // "◆"s; else a text with "★" gives a position row without its "★"s; any other text a name row.
    static std::vector<std::shared_ptr<CreditItemViewParameter>> RowsOf(const std::vector<Sys::NullableString>& texts);
};

// One row: exactly the text of its type is shown.
class CreditItemView : public Orvane::ViewBase<CreditItemViewParameter> {
public:
    using Orvane::ViewBase<CreditItemViewParameter>::Refresh;
    static constexpr const char* TemplatePath = "Prefabs/Dialog/CreditItem";
    static constexpr float RowHeight = 56;
    static void Build(Engine::GameObject& root);

    void Initialize(std::shared_ptr<CreditItemViewParameter> param) { Refresh(std::move(param)); }
    void Refresh(std::shared_ptr<CreditItemViewParameter> param) override;

    // Authored by the template builder.
    Engine::Ref<Engine::UI::Text> _txtCompany, _txtPosition, _txtName;
};

class CreditDialogView : public CommonDialogView {
public:
    using CommonDialogView::Open;
    static constexpr const char* TemplatePath = "Prefabs/Dialog/CreditDialog";
    static void Build(Engine::GameObject& root);

    // Authored by the template builder.
    Engine::Ref<Orvane::InfiniteScrollViewOf<CreditItemViewParameter>> _scrollView;
    Engine::Ref<Engine::UI::ScrollRect> _scrollRect;

protected:
    void Awake() override;
    void SetParameters(std::shared_ptr<CommonDialogParameter> commonParam) override;
};
