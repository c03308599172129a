#pragma once
// The story list's screen: a back button and a scrolling list of story rows, one per story, in the order they
// are added.

#include <cstdint>
#include <memory>
#include <vector>

#include "Server/Models/StoryModels.h"
#include "app/common/ui/CommonButton.h"
#include "app/story/list/StoryItem.h"
#include "framework/ViewBase.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiLayout.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

class StoryListView final : public Orvane::ViewBase<> {
public:
    // Builds the screen's canvas under root; the view sits on the canvas.
    static Engine::Ref<StoryListView> Build(Engine::GameObject& root);

    // The back button's click sound is the cancel sound; the level is not used.
    void Initialize(std::int32_t baseLv);
    // A row from the row template under the list, its painting started without waiting, its clicks forwarded.
    void AddStoryItem(std::shared_ptr<const Server::Models::Story> story);

    Rx::Observable<Rx::Unit> OnBackClick() { return _btnBack->OnClickAsObservable(); }
    Rx::Observable<std::int32_t> OnStoryClick() const { return _btnStoryClick; }
    const std::vector<Engine::Ref<StoryItem>>& StoryItems() const { return _storyItems; }

    // Authored by the builder.
    Engine::Ref<CommonButton> _btnBack;
    Engine::Ref<Engine::UI::ScrollRect> _scroll;
    Engine::Ref<Engine::RectTransform> _itemParent;
    Engine::Ref<Engine::UI::VerticalLayoutGroup> _itemLayout;
    std::shared_ptr<const Engine::Prefab> _itemTemplate;

private:
    Rx::Subject<std::int32_t> _btnStoryClick;
    std::vector<Engine::Ref<StoryItem>> _storyItems;
};
