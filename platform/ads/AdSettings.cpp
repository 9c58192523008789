/*
 * Loads the ad settings from a YAML file and hands the simulated or real network its behaviour
 * values. loadAdSettings reads and parses the text, sends each key to its own reader, and collects
 * the results in local objects. Only when everything has passed are the shared settings replaced
 * and the network configured, so a failed load leaves both as they were. The result is an empty
 * string on success, otherwise a message.
 */
#include "platform/ads/AdSettings.hpp"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

#include "platform/ads/Ads.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneFile.hpp"

namespace platform::ads {

namespace {

// The one shared instance, built on first use; code outside gets it read-only through
// adSettings().
AdSettings& current() {
    static AdSettings s;
    return s;
}

// Checks the half-open range [from, to). An empty range fails, so an empty id or a missing part is
// rejected. The unsigned char parameter matters: isdigit is undefined for negative char values.
bool allDigits(const std::string& s, std::size_t from, std::size_t to) {
    return from < to &&
           std::all_of(s.begin() + static_cast<std::ptrdiff_t>(from), s.begin() + static_cast<std::ptrdiff_t>(to),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

/// "ca-app-pub-" + publisher digits + "/" + unit digits: the only form the rewarded SDK accepts.
bool isUnitId(const std::string& s) {
    static const std::string prefix = "ca-app-pub-";
    if (s.rfind(prefix, 0) != 0) return false;
    const std::size_t slash = s.find('/', prefix.size());
    // For "ca-app-pub-12/34" the prefix is 11 long and the slash is at 13, so 11..13 and 14..16
    // are checked. A second slash fails as a non-digit.
    return slash != std::string::npos && allDigits(s, prefix.size(), slash) && allDigits(s, slash + 1, s.size());
}

// Writes out only on success; zero is accepted.
bool readSeconds(double& out, const Node& n, std::string& err) {
    float v = 0.0f;
    if (!detail::readFloat(v, n, err)) return false;
    if (v < 0.0f) {
        err = "expected seconds >= 0, found " + n.scalar;
        return false;
    }
    out = v;
    return true;
}

}  // namespace

const AdSettings& adSettings() { return current(); }

std::string loadAdSettings(const std::string& file) {
    std::string text;
    if (!readTextFile(file, text)) return file + ": cannot read the ad settings file";
    std::string err;
    const Node root = parseYaml(text, file, err);
    if (!err.empty()) return err;
    auto at = [&](const Node& n, const std::string& why) {
        return file + ":" + std::to_string(n.line) + ":" + std::to_string(n.column) + ": " + why;
    };
    if (!root.isMap()) return at(root, "an ad settings file is a map (rewardedUnitId, bannerGameId, ...)");

    // Optional keys absent from the file keep the defaults of these fresh objects, not the values
    // of an earlier load.
    AdSettings settings;
    NetworkBehaviour behaviour;
    using Reader = std::function<bool(const Node&, std::string&)>;
    // The readers capture the local objects by reference, so they must not outlive this call.
    // Being a std::map, it also lists the known keys in sorted order in the message below.
    const std::map<std::string, Reader> readers = {
        {"rewardedUnitId",
         [&](const Node& n, std::string& e) {
             if (!detail::readString(settings.rewardedUnitId, n, e)) return false;
             if (isUnitId(settings.rewardedUnitId)) return true;
             e = "rewardedUnitId must look like \"ca-app-pub-DIGITS/DIGITS\", found \"" + settings.rewardedUnitId +
                 "\"";
             return false;
         }},
        {"bannerGameId",
         [&](const Node& n, std::string& e) {
             if (!detail::readString(settings.bannerGameId, n, e)) return false;
             if (allDigits(settings.bannerGameId, 0, settings.bannerGameId.size())) return true;
             e = "bannerGameId must be a numeric text, found \"" + settings.bannerGameId + "\"";
             return false;
         }},
        {"fill", [&](const Node& n, std::string& e) { return detail::readBool(behaviour.fill, n, e); }},
        {"loadError", [&](const Node& n, std::string& e) { return detail::readString(behaviour.loadError, n, e); }},
        {"loadDelaySeconds",
         [&](const Node& n, std::string& e) { return readSeconds(behaviour.loadDelaySeconds, n, e); }},
        {"videoSeconds", [&](const Node& n, std::string& e) { return readSeconds(behaviour.videoSeconds, n, e); }},
        {"bannerReadyAfterSeconds",
         [&](const Node& n, std::string& e) { return readSeconds(behaviour.bannerReadyAfterSeconds, n, e); }},
    };
    for (const auto& [key, value] : root.entries) {
        auto it = readers.find(key);
        if (it == readers.end()) {
            std::string known;
            for (const auto& r : readers) known += (known.empty() ? "" : ", ") + r.first;
            return at(value, "unknown key \"" + key + "\" (known: " + known + ")");
        }
        // The first bad value ends the load, reported at its own line and column with the key in
        // front.
        if (std::string why; !it->second(value, why)) return at(value, key + ": " + why);
    }
    // Empty can only mean that the key was absent, since the readers reject empty ids.
    if (settings.rewardedUnitId.empty()) return at(root, "rewardedUnitId is missing");
    if (settings.bannerGameId.empty()) return at(root, "bannerGameId is missing");

    current() = std::move(settings);
    network().configure(behaviour);
    return {};
}

}  // namespace platform::ads
