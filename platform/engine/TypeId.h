#pragma once
// Per-class type ids, for component look-ups by type without a dynamic cast per component.
//
// Every class named in a look-up gets a small integer id; every component, when it is attached, gets the record
// of its dynamic class. Whether a dynamic class is (or derives from) a looked-up class, and where that base sits
// in the object, is learned once per pair of classes with one dynamic cast and then read from the record: a
// look-up is an array read and a compare per component, derived classes included.

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace Engine::detail {

// The id of a class: the same for typeid(T) and for every object whose dynamic type is T.
int TypeIdOf(const std::type_info& type);

template <class T>
int TypeId() {
    static const int id = TypeIdOf(typeid(T));
    return id;
}

// What one dynamic class of component answers to "is it a T?" for every T asked so far.
class ComponentClass {
public:
    static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN;
    static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN + 1;

    explicit ComponentClass(int id) : _id(id) {}
    int Id() const { return _id; }
    // Offset from the Component part of an object of this class to its T part, kNotA, or kUnknown.
    std::ptrdiff_t OffsetOf(int typeId) const {
        return static_cast<std::size_t>(typeId) < _offsets.size() ? _offsets[static_cast<std::size_t>(typeId)] : kUnknown;
    }
    void Learn(int typeId, std::ptrdiff_t offset);

private:
    int _id;
    std::vector<std::ptrdiff_t> _offsets;
};

// The record of a dynamic class (made on first use; records live as long as the process).
ComponentClass& ClassOf(const std::type_info& type);

}  // namespace Engine::detail
