#pragma once
// A multicast event. Handlers are called in the order they were added. A raise works on the handler list as it
// stood when the raise began, so handlers may add or remove handlers (themselves included) while it runs:
// a handler added during a raise is first called by the next raise, and one removed during a raise is still
// called by that raise if it had not been reached yet.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Sys {

using EventToken = std::uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Add(Handler handler) {
        auto next = std::make_shared<List>(_handlers ? *_handlers : List{});
        const EventToken token = ++_lastToken;
        next->push_back({token, std::make_shared<Handler>(std::move(handler))});
        _handlers = std::move(next);
        return token;
    }

    bool Remove(EventToken token) {
        if (!_handlers) return false;
        auto next = std::make_shared<List>(*_handlers);
        for (auto it = next->begin(); it != next->end(); ++it) {
            if (it->first == token) {
                next->erase(it);
                _handlers = std::move(next);
                return true;
            }
        }
        return false;
    }

    void Clear() { _handlers.reset(); }
    int Count() const { return _handlers ? static_cast<int>(_handlers->size()) : 0; }
    bool Empty() const { return Count() == 0; }

    void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = _handlers;  // keeps the list alive through the raise
        if (!snapshot) return;
        for (const auto& [token, handler] : *snapshot) (*handler)(args...);
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

private:
    using List = std::vector<std::pair<EventToken, std::shared_ptr<Handler>>>;
    std::shared_ptr<const List> _handlers;
    EventToken _lastToken = 0;
};

}  // namespace Sys
