/*
 * Stores and logs half the sum of four random draws at start, then watches one key every frame and
 * logs a fixed score when it is pressed. The float goes through shown first, so that its text
 * stays short.
 */
#include "driving/kodenemeone.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/Input.hpp"

namespace game {

namespace {

/// A float as the log shows it: the shortest text that reads back the same.
std::string shown(float v) {
    char buf[32] = "";
    // Nine significant digits tell any two floats apart, so the last round is exact: 0.5 already
    // passes with one digit, 12.25 with four. NaN equals nothing and leaves with the nine-digit
    // text.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}

}  // namespace

void kodenemeone::onStart() {
    float* draws[] = {&deneme1, &deneme2, &deneme3, &deneme4};
    for (float* d : draws) *d = platform::random().range(0.0f, 100.0f);
    toplam = (deneme1 + deneme2 + deneme3 + deneme4) * 0.5f;
    platform::logLine("game", shown(toplam));
}

void kodenemeone::onFrame() {
    if (!platform::input().keyPressedThisFrame(platform::Key::Space)) return;
    // Assigned, not added: a second press logs 10 again.
    puan = kSpaceScore;
    platform::logLine("game", std::to_string(puan));
}

void kodenemeone::describe(platform::Describer<kodenemeone>& d) {
    d.field("deneme1", &kodenemeone::deneme1).field("deneme2", &kodenemeone::deneme2);
    d.field("deneme3", &kodenemeone::deneme3).field("deneme4", &kodenemeone::deneme4);
    d.field("toplam", &kodenemeone::toplam).field("puan", &kodenemeone::puan);
}

}  // namespace game
