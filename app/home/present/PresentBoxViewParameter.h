#pragma once
// The record of one filling of the present box: the common dialog's fields (title, button A closes, button B
// receives all on the waiting tab), the tab, its rows and its count and attention texts.

#include <memory>
#include <string>
#include <vector>

#include "app/common/ui/CommonDialogParameter.h"
#include "app/home/present/PresentBoxType.h"
#include "app/home/present/PresentPanelViewParameter.h"

class PresentBoxViewParameter : public CommonDialogParameter {
public:
    std::string AttentionText;
    std::string CountText;
    std::vector<std::shared_ptr<PresentPanelViewParameter>> PresentPanelViewList;
    ::PresentBoxType PresentBoxType = ::PresentBoxType::Unreceived;
};
