// Operations bound to widgets: a float given to an int operation converts towards zero, saturated at the
// 32-bit bounds, so a slider or a script value far outside the int range reaches the operation as a bound.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Registry.hpp"

namespace {

class IntTaker final : public platform::Behaviour {
public:
    int got = -7;
    void take(int v) { got = v; }
    static void describe(platform::Describer<IntTaker>& d) { d.op("take", &IntTaker::take); }
};

struct FloatToInt {
    float given;
    int expected;
};

void PrintTo(const FloatToInt& c, std::ostream* os) { *os << c.given << " to " << c.expected; }

class BindingFloatToInt : public ::testing::TestWithParam<FloatToInt> {};

TEST_P(BindingFloatToInt, ConvertsTowardsZeroSaturated) {
    platform::Registry::instance().add<IntTaker>("IntTaker");
    IntTaker taker;
    platform::Binding b;
    b.opInfo = platform::Registry::instance().find("IntTaker")->op("take");
    b.component = &taker;
    b.invoke(platform::OpArg::ofFloat(GetParam().given));
    EXPECT_EQ(taker.got, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BindingFloatToInt,
    ::testing::Values(FloatToInt{2.9f, 2},                                         // towards zero
                      FloatToInt{-2.9f, -2},                                       // towards zero, negative
                      FloatToInt{1e10f, std::numeric_limits<int>::max()},          // above the range
                      FloatToInt{-1e10f, std::numeric_limits<int>::min()},         // below the range
                      FloatToInt{2147483648.0f, std::numeric_limits<int>::max()},  // the first float past INT_MAX
                      FloatToInt{std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()},
                      FloatToInt{std::nanf(""), 0}));  // no number at all

}  // namespace
