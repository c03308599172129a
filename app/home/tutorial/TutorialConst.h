#pragma once
// The tutorial's steps: a constant table of code. Each step names what it waits on, the balloon it shows and how
// it ends. The player (TutorialPresenter) runs a group's steps in table order; NextId is kept for reference and
// not read.

#include <cstdint>
#include <map>
#include <string>

class TutorialConst {
public:
    enum class TargetType { CommonButton = 0, SpriteEvent = 1, HelpRead = 2 };
    enum class AddingDisplayType { None = 0, TouchAreaImage = 1 };
    enum class ConditionType { None = 0, CollectHeart = 1 };

    static constexpr std::int32_t GroupFirst = 1001;

    // One step; every field is set once at construction.
    class TutorialLogs {
    public:
        TutorialLogs(std::int32_t id, std::int32_t groupId, TargetType targetType, bool isUseLongPress,
                     std::int32_t nextId, std::string text, float balloonPosY, float arrowPosX, bool isTopPosArrow,
                     AddingDisplayType addingDisplayType, ConditionType conditionType1, std::string condition1,
                     std::int32_t arg0, std::int32_t arg1)
            : Id(id), GroupId(groupId), Target(targetType), IsUseLongPress(isUseLongPress), NextId(nextId),
              Text(std::move(text)), BalloonPosY(balloonPosY), ArrowPosX(arrowPosX), IsTopPosArrow(isTopPosArrow),
              AddingDisplay(addingDisplayType), ConditionType1(conditionType1), Condition1(std::move(condition1)),
              Arg0(arg0), Arg1(arg1) {}

        const std::int32_t Id;
        const std::int32_t GroupId;
        const TargetType Target;
        // A button step listens to the click-and-hold-repeat stream instead of the click stream.
        const bool IsUseLongPress;
        const std::int32_t NextId;
        // The balloon's text; empty: no balloon.
        const std::string Text;
        const float BalloonPosY;
        const float ArrowPosX;
        const bool IsTopPosArrow;
        const AddingDisplayType AddingDisplay;
        const ConditionType ConditionType1;
        // For CollectHeart: the heart amount, a decimal number.
        const std::string Condition1;
        // For HelpRead: the help page and its action type (1: a next-page button, 0: a close button).
        const std::int32_t Arg0;
        const std::int32_t Arg1;
    };

    // Keys 1 to 11, iterated in that order; every row belongs to group 1001.
    static const std::map<std::int32_t, TutorialLogs>& TutorialLogMaster();
    // The row whose Id is `id`, or null.
    static const TutorialLogs* FindById(std::int32_t id);
};
