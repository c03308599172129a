#pragma once
// The accessories tab in its least form until its rows are built: a tab presenter over an empty panel that
// answers whether an accessory is being dragged (false unless set).

#include "app/home/TabPresenter.h"

class TabAccessoryPresenter final : public TabPresenter {
public:
    bool IsAccessoryDrag() const { return _isAccessoryDrag; }
    void SetAccessoryDrag(bool isDrag) { _isAccessoryDrag = isDrag; }

private:
    bool _isAccessoryDrag = false;
};
