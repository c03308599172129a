#pragma once
// Sequence and map helpers shared by the app (the master-data wrappers test their maps with IsNullOrEmpty).

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <ranges>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/tasks/Task.h"

class CollectionExtension {
public:
    // True for a null sequence or one without elements.
    template <class C>
    static bool IsNullOrEmpty(const C* sequence) {
        return !sequence || std::begin(*sequence) == std::end(*sequence);
    }
    template <class C>
    static bool IsNullOrEmpty(const std::shared_ptr<C>& sequence) {
        return IsNullOrEmpty(sequence.get());
    }
    template <class C>
        requires std::ranges::range<C>
    static bool IsNullOrEmpty(const C& sequence) {
        return std::begin(sequence) == std::end(sequence);
    }

    // The action on every element in order; an exception from it passes on.
    template <class C, class F>
        requires std::invocable<F&, decltype(*std::begin(std::declval<C&>()))> &&
                 std::is_void_v<std::invoke_result_t<F&, decltype(*std::begin(std::declval<C&>()))>>
    static void ForEach(C& sequence, F action) {
        for (auto& element : sequence) action(element);
    }
    // The same with each element's 0-based position.
    template <class C, class F>
        requires std::invocable<F&, decltype(*std::begin(std::declval<C&>())), int> &&
                 std::is_void_v<std::invoke_result_t<F&, decltype(*std::begin(std::declval<C&>())), int>>
    static void ForEach(C& sequence, F action) {
        int index = 0;
        for (auto& element : sequence) action(element, index++);
    }
    // Awaits the task of each element in turn; the first failure ends the task with it. The sequence is
    // copied into the task, so it may go before the task ends.
    template <class C, class F>
        requires std::same_as<std::invoke_result_t<F&, const std::ranges::range_value_t<C>&, int>, Tasks::Task<void>>
    static Tasks::Task<void> ForEach(C sequence, F function) {
        int index = 0;
        for (const auto& element : sequence) co_await function(element, index++);
    }

    // The elements that satisfy the predicate, lazily.
    template <class C, class P>
    static auto FindAll(C& sequence, P predicate) {
        return sequence | std::views::filter(std::move(predicate));
    }

    // The elements in a fresh random order.
    template <class C>
    static auto Shuffle(const C& sequence) {
        std::vector<std::ranges::range_value_t<C>> out(std::begin(sequence), std::end(sequence));
        std::random_device seed;
        std::mt19937_64 generator(seed());
        std::shuffle(out.begin(), out.end(), generator);
        return out;
    }
};

class DictionaryExtension {
public:
    // The value stored under the key, or the default value.
    template <class M, class K, class V>
    static typename M::mapped_type GetOrDefault(const M& map, const K& key, const V& defaultValue) {
        auto it = map.find(key);
        return it == map.end() ? typename M::mapped_type(defaultValue) : it->second;
    }
};
