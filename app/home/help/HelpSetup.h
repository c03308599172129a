#pragma once
// What the Home scene registers and places for its help and its tutorial:
//   HelpSetup::Register();           // at start-up: the help list's and page's templates, the two button
//                                    // templates, the tutorial's template, and the developer opener
//                                    // "Home:HelpList"
//   HelpSetup::PlaceInHome(root);    // in the Home scene's builder: both help dialogs with their presenters
// The tutorial is not placed: the home screen makes it from its template when it runs it (TutorialSetup).

#include <cstdint>
#include <string>

#include "app/home/help/HelpDialogPresenter.h"
#include "app/home/help/HelpListDialogPresenter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"

class HelpSetup {
public:
    static constexpr const char* HelpListDialogPath = "Prefabs/Dialog/HelpListDialog";
    static constexpr const char* HelpDialogPath = "Prefabs/Dialog/HelpDialog";
    static constexpr const char* HelpCategoryBtnPath = "Prefabs/Help/HelpCategoryBtn";
    static constexpr const char* HelpSubBtnPath = "Prefabs/Help/HelpSubBtn";

    struct Presenters {
        Engine::Ref<HelpListDialogPresenter> List;
        Engine::Ref<HelpDialogPresenter> Page;
    };

    static void Register();
    // An object "HelpDialogs" under the scene root with the list and the page, each made from its template, and
    // their presenters.
    static Presenters PlaceInHome(Engine::GameObject& root);

    // The templates' builders.
    static void BuildHelpListDialog(Engine::GameObject& root);
    static void BuildHelpDialog(Engine::GameObject& root);
    static void BuildCategoryBtn(Engine::GameObject& root);
    static void BuildSubBtn(Engine::GameObject& root);

    // A filled isosceles triangle on a clear square, pointing up, down or right (the arrows' pictures).
    enum class Pointing { Up, Down, Right };
    static Engine::SpritePtr TriangleSprite(const std::string& name, int size, Pointing pointing, Engine::Color color);
};
