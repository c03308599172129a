#pragma once
// The cut-in editor's model: it makes the master data ready for a scene that may be entered without the title's
// start-up. With the master data loaded it answers true at once and calls nothing; otherwise it loads the shipped
// local texts, asks the server for its information (for the master key), installs the master-data download,
// loads the master data and, on success, sets up the song cue sheets.

#include <memory>

#include "app/api/BasicAPI.h"
#include "framework/ModelBase.h"
#include "platform/tasks/Task.h"

class CutInEditModel final : public Orvane::ModelBase {
public:
    // True when the master data are ready. The answers of the local texts and of the server information are not
    // looked at; a failed call has shown the call queue's dialog.
    Tasks::Task<bool> InitializeAsync();

private:
    std::shared_ptr<BasicAPI> _basicApi = std::make_shared<BasicAPI>();
};
