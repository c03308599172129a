/*
 * Holds the one installed master-data source and hands it out to callers.
 */
#include "app/common/state/StateMaster.h"

#include "platform/core/Debug.h"

namespace {
std::shared_ptr<const IStateMaster>& Source() {
    static std::shared_ptr<const IStateMaster> source;
    return source;
}
}  // namespace

void StateMaster::Install(std::shared_ptr<const IStateMaster> source) { Source() = std::move(source); }

std::shared_ptr<const IStateMaster> StateMaster::Get(std::string_view caller) {
    // The copied shared pointer keeps the source alive for the caller even if Install replaces it
    // meanwhile.
    auto source = Source();
    if (!source) Sys::Debug::LogError(std::string(caller) + ": master data are not available");
    return source;
}
