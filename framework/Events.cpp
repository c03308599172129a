#include "framework/Events.h"

#include "platform/core/Debug.h"
#include "platform/engine/PlayerLoop.h"

namespace Orvane {

std::vector<Events::Entry>& Events::List() {
    static std::vector<Entry> handlers;
    // An engine reset (tests boot the engine again) takes every handler with it.
    static const bool resetRegistered = [] {
        Engine::PlayerLoop::AddResetHandler([] { handlers.clear(); });
        return true;
    }();
    (void)resetRegistered;
    return handlers;
}

void Events::Add(Entry entry) { List().push_back(std::move(entry)); }

bool Events::Remove(const void* identity) {
    auto& handlers = List();
    for (auto it = handlers.begin(); it != handlers.end(); ++it) {
        // A dead entry never matches: its address may have been reused by a newer handler.
        if (it->identity == identity && (!it->isComponent || it->component.IsAlive())) {
            handlers.erase(it);
            return true;
        }
    }
    return false;
}

int Events::RemoveDisableHandlers() {
    return detail::RemoveAndSwap(List(), [](const Entry& e) { return !e.component; });
}

int Events::Count() { return static_cast<int>(List().size()); }

void Events::LogDead(const Entry& entry) {
    std::string message = "無効なHandlerが登録されています、RemoveHandler忘れがないか確認してください。\nType=";
    message.append(entry.typeName);
    Sys::Debug::LogError(message);
}

}  // namespace Orvane
