#pragma once
// The spots tab in its least form until its rows are built: a tab presenter over an empty panel.

#include "app/home/TabPresenter.h"

class TabSpotPresenter final : public TabPresenter {};
