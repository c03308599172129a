#pragma once
// Runs an action when it goes out of scope: at every end of a block, an error's included. In a coroutine the
// action also runs when the engine's reset destroys the suspended frame, so it must not assume that the objects
// it touches still live (check an Engine::Ref first).

#include <functional>
#include <utility>

class ScopeExit {
public:
    explicit ScopeExit(std::function<void()> action) : _action(std::move(action)) {}
    ~ScopeExit() {
        if (_action) _action();
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    std::function<void()> _action;
};
