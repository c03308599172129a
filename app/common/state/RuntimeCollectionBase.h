#pragma once
// The base of every runtime collection: an ordered list of one server model type with an update stream.
//
// Writers hand a list over (SetData adopts the very list, no copy) and do not use it afterwards; later merges
// and Clear change that same list. Null elements of a handed list are dropped, so every lookup can read every
// element. The update stream carries no payload and replays: a new subscriber is told once per earlier signal,
// in order, while it subscribes, then of every new one. It is never reset, not even by Clear.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rx/Subject.h"

template <class T>
using ModelList = std::shared_ptr<std::vector<std::shared_ptr<T>>>;

template <class T>
class RuntimeCollectionBase {
public:
    using Element = std::shared_ptr<T>;
    using List = std::vector<Element>;
    using AddTest = std::function<bool(const T& source)>;
    using UpdateTest = std::function<bool(const T& existing, const T& source)>;

    RuntimeCollectionBase() = default;
    RuntimeCollectionBase(const RuntimeCollectionBase&) = delete;
    RuntimeCollectionBase& operator=(const RuntimeCollectionBase&) = delete;
    virtual ~RuntimeCollectionBase() = default;

    // Whether a source that matches no element may be appended. The base never appends.
    virtual AddTest AddPredicate() const {
        return [](const T&) { return false; };
    }
    // Whether an existing element and a source stand for the same entry. The base never matches.
    virtual UpdateTest UpdatePredicate() const {
        return [](const T&, const T&) { return false; };
    }

    // Replaces the contents with the given list (none or empty empties the held list in place); one signal.
    void SetData(ModelList<T> list) {
        if (!list || list->empty()) {
            _data->clear();
        } else {
            DropNulls(*list);
            _data = std::move(list);
        }
        Notify();
    }
    void SetData(Element element) {
        auto list = std::make_shared<List>();
        if (element) list->push_back(std::move(element));
        SetData(std::move(list));
    }

    // Upsert by the collection's key; into an empty collection the sources are adopted as they are. One signal
    // when anything was replaced or appended.
    void Update(ModelList<T> sources) {
        if (!sources || sources->empty()) return;
        if (_data->empty()) {
            SetData(std::move(sources));
            return;
        }
        if (sources == _data) sources = std::make_shared<List>(*sources);  // appends must not move the sources
        const UpdateTest same = UpdatePredicate();
        const AddTest mayAdd = AddPredicate();
        bool changed = false;
        for (const Element& source : *sources) {
            if (!source) continue;
            bool replaced = false;
            for (Element& existing : *_data) {
                if (same(*existing, *source)) {
                    existing = source;
                    replaced = true;
                    break;
                }
            }
            if (replaced) {
                changed = true;
            } else if (mayAdd(*source)) {
                _data->push_back(source);
                changed = true;
            }
        }
        if (changed) Notify();
    }
    void Update(Element element) {
        if (!element) return;
        Update(std::make_shared<List>(List{std::move(element)}));
    }

    // Empties the element list in place; no signal.
    void Clear() { _data->clear(); }
    // One signal without a change (after an element was changed in place).
    void UpdateNotify() { Notify(); }

    int Count() const { return static_cast<int>(_data->size()); }
    const List& Data() const { return *_data; }
    Rx::Observable<Rx::Unit> OnUpdate() const { return _onUpdate; }

protected:
    void Notify() { _onUpdate.OnNext(Rx::Unit{}); }

    // The first element that satisfies the test, or null.
    template <class F>
    Element FindFirst(F test) const {
        for (const Element& e : *_data) {
            if (test(*e)) return e;
        }
        return nullptr;
    }
    template <class F>
    bool Any(F test) const {
        return static_cast<bool>(FindFirst(test));
    }

private:
    static void DropNulls(List& list) {
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    }

    ModelList<T> _data = std::make_shared<List>();
    Rx::ReplaySubject<Rx::Unit> _onUpdate;
};

// A collection keyed by one member: Update is an upsert by that member and always appends a new key.
template <class T, auto Key>
class KeyedRuntimeCollection : public RuntimeCollectionBase<T> {
public:
    typename RuntimeCollectionBase<T>::AddTest AddPredicate() const override {
        return [](const T&) { return true; };
    }
    typename RuntimeCollectionBase<T>::UpdateTest UpdatePredicate() const override {
        return [](const T& existing, const T& source) { return existing.*Key == source.*Key; };
    }
};
