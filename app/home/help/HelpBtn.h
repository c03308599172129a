#pragma once
// One button of the help list: a category (type 2) that opens and closes its group like an accordion, turning its
// arrow, or an entry of a group that opens its help page. Made from the category or the entry template
// (HelpSetup) under the list's item parent; the list view calls Set once per master row.

#include <cstdint>
#include <string>
#include <utility>

#include "app/common/ui/CommonButton.h"
#include "platform/engine/Component.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

class HelpBtn : public Engine::Component {
public:
    static constexpr std::int32_t TypeCategory = 2;
    // The arrow's angle about the screen's normal: an open category points down, a closed one to the side.
    static constexpr float ArrowOpenAngle = 270;
    static constexpr float ArrowClosedAngle = 0;

    // The button's row: its id, type and group, and the label of the button. Closed afterwards.
    void Set(std::int32_t id, std::int32_t type, std::int32_t group, const std::string& btnLabel);
    // A category turns its arrow (270 degrees open, 0 closed); an entry shows itself while open and hides itself
    // while closed.
    void SetOpen(bool isOpen);

    // At each click: the group and whether it was open before the click.
    Rx::Observable<std::pair<std::int32_t, bool>> OnCategory() const { return _subCategory; }
    // At each click: the help id.
    Rx::Observable<std::int32_t> OnShowHelp() const { return _subShowHelp; }

    std::int32_t Id() const { return _id; }
    std::int32_t Type() const { return _type; }
    std::int32_t Group() const { return _group; }
    bool IsOpen() const { return _isOpen; }

    // Authored by the template builder.
    Engine::Ref<CommonButton> _btnOpen;
    Engine::Ref<Engine::UI::Image> _imgArrow;

protected:
    void Awake() override;

private:
    std::int32_t _id = 0;
    std::int32_t _type = 0;
    std::int32_t _group = 0;
    bool _isOpen = false;
    bool _bound = false;
    Rx::Subject<std::pair<std::int32_t, bool>> _subCategory;
    Rx::Subject<std::int32_t> _subShowHelp;
};
