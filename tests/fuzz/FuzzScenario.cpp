// libFuzzer target: the scenario parser never crashes on any input; a bad script is an error message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/script/Scenario.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto s = platform::Scenario::parse(text, "fuzz.scn", error);
    (void)s;
    return 0;
}
