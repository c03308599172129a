#pragma once
// The songs tab's presenter: it starts its model and view, prepares the first song once the home scene is ready
// and binds the rows, the mode buttons and the entry toggles to the model. A play press on a song other than the
// current (or standing-by) one prepares it and marks its row at once; a download press hands the song to the
// home screen's download unless one runs. The waiting song starts on the heroine's end of animation
// (OnCostumeAnimationEnd) and on every frame of a fever run. The model's streams are passed through for the
// costume tab, the home screen and the debug display.

#include <cstdint>

#include "app/home/songs/TabSongModel.h"
#include "app/home/songs/TabSongView.h"
#include "app/home/tabs/TabPresenter.h"

class TabSongPresenter final : public TabPresenter {
public:
    void OnInitializedScene() override;
    // Lists the downloaded songs again and refreshes every row and their order.
    void CheckSongItems();
    // The heroine back to her first pose with a closed mouth, then CheckSongItems.
    void CheckAll();
    // The heroine's animation on track 0 has ended: a standing-by song goes on with its start.
    void OnCostumeAnimationEnd();

    Rx::ReadOnlyReactiveProperty<std::int32_t> MouthLv() const { return _model->MouthLv(); }
    Rx::Observable<SongAnime> AnmType() const { return _model->AnmType(); }
    Rx::ReadOnlyReactiveProperty<float> TimeScale() const { return _model->TimeScale(); }
    Rx::Observable<std::int32_t> OnMotionConnect() const { return _model->OnMotionConnect(); }
    Rx::Observable<DanceLog> OnDanceLog() const { return _model->OnDanceLog(); }
    Rx::ReadOnlyReactiveProperty<float> OnBpm() const { return _model->Bpm(); }
    Rx::Observable<std::int32_t> OnSetOffset() const { return _model->OnSetOffset(); }
    Rx::Observable<StartAdx> OnStartADX() const { return _model->OnStartADX(); }
    Rx::ReadOnlyReactiveProperty<std::int32_t> DanceMsec() const { return _model->DanceMsec(); }

    Engine::Ref<TabSongModel> _model;
    Engine::Ref<TabSongView> _view;

protected:
    void Initialize() override;

private:
    void BindModel();
    void BindView();

    bool _isInitEvens = false;
};
