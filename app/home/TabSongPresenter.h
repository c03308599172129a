#pragma once
// The songs tab in its least form until its model and rows are built: a tab presenter over an empty panel whose
// checks do nothing but count the refreshes of the song rows.

#include "app/home/TabPresenter.h"

class TabSongPresenter final : public TabPresenter {
public:
    void CheckAll() {}
    void CheckSongItems() { ++_checkSongItemsCalls; }
    int CheckSongItemsCalls() const { return _checkSongItemsCalls; }

private:
    int _checkSongItemsCalls = 0;
};
