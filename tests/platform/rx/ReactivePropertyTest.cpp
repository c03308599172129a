/*
 * Checks when a property tells its subscribers about a value. A typed suite runs one scenario over
 * eight value types, taking two different samples per type from PropertyValues and comparing them
 * through Rx::detail::Equal. The plain tests cover what that scenario leaves out: a property
 * without replay, a read-only view, a set made from inside a notification, and a stream that ends
 * while it is still being subscribed. No engine is booted, because the notifications arrive
 * synchronously inside Subscribe and SetValue.
 */
#include "platform/rx/ReactiveProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "tests/platform/rx/RxFixture.h"

namespace {

enum class Language { None, Japanese, English };

// The value types the game keeps in properties: a change notifies, an equal value does not, a forced set does.
template <class T>
struct PropertyValues {
    static T First();
    static T Second();
};
template <>
struct PropertyValues<int> {
    static int First() { return 1; }
    static int Second() { return 2; }
};
template <>
struct PropertyValues<std::int64_t> {
    // Too large for 32 bits, so a value narrowed to int on its way through the property would no
    // longer match.
    static std::int64_t First() { return 5'000'000'000LL; }
    static std::int64_t Second() { return -1; }
};
template <>
struct PropertyValues<float> {
    static float First() { return 0.5f; }
    // The scenario sets this value twice in a row. With a plain == the second NaN would count as a
    // change, and seen would hold three values instead of two.
    static float Second() { return std::numeric_limits<float>::quiet_NaN(); }  // NaN equals NaN here
};
template <>
struct PropertyValues<double> {
    static double First() { return 0.25; }
    static double Second() { return 1e300; }
};
template <>
struct PropertyValues<bool> {
    static bool First() { return true; }
    static bool Second() { return false; }
};
template <>
struct PropertyValues<Language> {
    static Language First() { return Language::Japanese; }
    static Language Second() { return Language::English; }
};
template <>
struct PropertyValues<std::string> {
    static std::string First() { return "hearts"; }
    static std::string Second() { return ""; }
};
template <>
struct PropertyValues<std::shared_ptr<int>> {
    static std::shared_ptr<int> First() {
        static auto p = std::make_shared<int>(1);
        return p;
    }
    static std::shared_ptr<int> Second() { return nullptr; }
};

template <class T>
class PropertyTypeTest : public ::testing::Test {};
using PropertyTypes =
    ::testing::Types<int, std::int64_t, float, double, bool, Language, std::string, std::shared_ptr<int>>;
TYPED_TEST_SUITE(PropertyTypeTest, PropertyTypes);

// The checks go through this instead of EXPECT_EQ because a NaN sample would fail a plain == even
// when the right value was delivered.
template <class T>
bool Same(const T& a, const T& b) {
    return Rx::detail::Equal(a, b);
}

TYPED_TEST(PropertyTypeTest, ReplaysCurrentValueThenNotifiesChangesOnly) {
    using T = TypeParam;
    const T first = PropertyValues<T>::First(), second = PropertyValues<T>::Second();
    Rx::ReactiveProperty<T> property(first);
    std::vector<T> seen;
    property.Subscribe([&](const T& v) { seen.push_back(v); });
    ASSERT_EQ(seen.size(), 1u);  // the current value, at once
    EXPECT_TRUE(Same<T>(seen[0], first));

    property.SetValue(first);  // equal: nobody hears
    property.SetValue(second);
    property.SetValue(second);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(Same<T>(seen[1], second));
    EXPECT_TRUE(Same(property.Value(), second));

    property.SetValueAndForceNotify(second);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(ReactivePropertyTest, NotifyPropertyHearsChangesOnly) {
    Rx::NotifyProperty<int> property(3);
    std::vector<int> seen;
    property.Subscribe([&](int v) { seen.push_back(v); });
    EXPECT_TRUE(seen.empty());
    property.SetValue(3);
    property.SetValue(4);
    EXPECT_EQ(seen, (std::vector<int>{4}));

    // The first subscriber is still attached, but no set follows, so seen can grow here only if
    // the view replays: that would append 40.
    Rx::ReadOnlyReactiveProperty<int> view = property;  // the view keeps the no-replay rule
    view.Subscribe([&](int v) { seen.push_back(v * 10); });
    EXPECT_EQ(seen, (std::vector<int>{4}));
}

TEST(ReactivePropertyTest, ReadOnlyViewSharesTheValue) {
    Rx::ReactiveProperty<int> hearts(10);
    Rx::IReadOnlyReactiveProperty<int> view = hearts.ToReadOnly();
    std::vector<int> seen;
    view.Subscribe([&](int v) { seen.push_back(v); });
    hearts.SetValue(11);
    EXPECT_EQ(view.Value(), 11);
    EXPECT_EQ(seen, (std::vector<int>{10, 11}));
    // The subscription made through the view is counted on the property itself, so the view is a
    // window on the same state and not a second source.
    EXPECT_EQ(hearts.ObserverCount(), 1);
    EXPECT_EQ(Rx::ReactiveProperty<int>().Value(), 0);
}

TEST(ReactivePropertyTest, ASetDuringANotificationReachesEveryoneInOrder) {
    Rx::ReactiveProperty<int> volume(0);
    std::vector<int> clamp, later;
    volume.Subscribe([&](int v) {
        clamp.push_back(v);
        // The nested set notifies again before the outer one has reached the second subscriber.
        // Setting 150 gives clamp 150, then the nested 100 goes to clamp and later, and the outer
        // pass drops its stale 150. The recursion ends there because 100 > 100 is false.
        if (v > 100) volume.SetValue(100);
    });
    volume.Subscribe([&](int v) { later.push_back(v); });
    volume.SetValue(150);
    EXPECT_EQ(volume.Value(), 100);
    EXPECT_EQ(clamp, (std::vector<int>{0, 150, 100}));
    // The nested notification reaches everyone; the superseded 150 is not delivered after it.
    EXPECT_EQ(later, (std::vector<int>{0, 100}));
}

TEST(ReactivePropertyTest, TakeOneOfThePropertyEndsWhileSubscribing) {
    Rx::ReactiveProperty<std::string> name("first");
    Recorder<std::string> r;
    // The replayed value completes First() before Subscribe has returned a handle, so the stream
    // has to release the property by itself. A leftover observer would show up in HasObservers
    // below.
    Record(name.First(), r);
    name.SetValue("second");
    EXPECT_EQ(r.values, (std::vector<std::string>{"first"}));
    EXPECT_EQ(r.completed, 1);
    EXPECT_FALSE(name.HasObservers());
}

}  // namespace
