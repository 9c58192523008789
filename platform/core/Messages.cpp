/*
 * Keeps one key-to-text table for each language and answers lookups from them. Loading reads into
 * local tables, checks them against each other and only then replaces the members, so a failed
 * load changes nothing. A lookup tries the wanted language, then English, and at last gives back
 * the key itself. Loads, replaced tables and real language switches raise a generation counter
 * that users of the texts can compare with the value they last saw. Placeholder filling is a
 * separate step on the text that was found.
 */
#include "platform/core/Messages.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.hpp"
#include "platform/core/Node.hpp"
#include "platform/core/SceneFile.hpp"

namespace fs = std::filesystem;

namespace platform {

namespace {

// The position here is the language index used everywhere. English must stay at 0, because the key
// check in load and the fallback in text both read table 0.
constexpr const char* kCodes[Messages::kLanguageCount] = {"en", "az", "tr", "ru"};

bool readFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    // An empty file puts nothing into the stream and still counts as read, with an empty text.
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

/// Reads one language file into `table`, recording where each key stood.
std::string readLanguage(const fs::path& path, std::map<std::string, std::string, std::less<>>& table,
                         std::map<std::string, std::string, std::less<>>& where) {
    const std::string label = path.filename().string();
    std::string text;
    if (!readFile(path, text)) return path.string() + ": cannot read the language file";
    std::string error;
    const Node root = parseYaml(text, label, error);
    if (!error.empty()) return error;
    if (!root.isMap()) return label + ":1:1: expected a map of message keys to texts";
    for (const auto& [key, value] : root.entries) {
        // Gives a position such as "az.yaml:3:7", kept for each key so that later mismatches can
        // point at the line.
        const std::string at = label + ":" + std::to_string(value.line) + ":" + std::to_string(value.column);
        if (!value.isScalar()) return at + ": the text of \"" + key + "\" must be a plain text";
        table.emplace(key, value.scalar);
        where.emplace(key, at);
    }
    return {};
}

}  // namespace

const char* Messages::languageCode(int index) { return index >= 0 && index < kLanguageCount ? kCodes[index] : nullptr; }

std::string Messages::load(const std::string& folder) {
    Table tables[kLanguageCount];
    Table where[kLanguageCount];
    for (int i = 0; i < kLanguageCount; ++i) {
        const std::string err =
            readLanguage(fs::path(folder) / (std::string(kCodes[i]) + ".yaml"), tables[i], where[i]);
        if (!err.empty()) return err;
    }
    // Every language says every text: a key missing from one file, or one the English file lacks, is a mistake
    // that would show a player a raw key.
    for (int i = 1; i < kLanguageCount; ++i) {
        // Comparing each other language with English in both directions is enough to make all four
        // key sets equal.
        for (const auto& [key, text] : tables[0])
            if (!tables[i].count(key))
                return std::string(kCodes[i]) + ".yaml: no text for \"" + key + "\" (" + where[0].at(key) + ")";
        for (const auto& [key, text] : tables[i])
            if (!tables[0].count(key)) return where[i].at(key) + ": \"" + key + "\" is not in en.yaml";
    }
    // From here on nothing can return an error. References handed out earlier by text() do not
    // survive this replacement and the clearing below.
    for (int i = 0; i < kLanguageCount; ++i) m_texts[i] = std::move(tables[i]);
    m_language = 0;
    m_reported.clear();
    ++m_generation;
    return {};
}

// Unlike load, this compares no keys with the other tables and keeps the current language.
void Messages::set(int index, Table texts) {
    if (index < 0 || index >= kLanguageCount) return;
    m_texts[index] = std::move(texts);
    ++m_generation;
}

bool Messages::setLanguage(int index) {
    if (index < 0 || index >= kLanguageCount) return false;
    // Choosing the language already in use leaves the generation alone, so nobody refreshes for
    // nothing.
    if (index != m_language) {
        m_language = index;
        ++m_generation;
    }
    return true;
}

// Looks only in English, since load accepts no key that English lacks.
bool Messages::has(std::string_view key) const { return m_texts[0].find(key) != m_texts[0].end(); }

const std::string& Messages::text(std::string_view key) const { return text(key, m_language); }

const std::string& Messages::text(std::string_view key, int index) const {
    if (index < 0 || index >= kLanguageCount) index = 0;
    if (auto it = m_texts[index].find(key); it != m_texts[index].end()) return it->second;
    if (auto it = m_texts[0].find(key); it != m_texts[0].end()) return it->second;
    // The set both remembers what was logged and owns the returned string. Its elements do not
    // move when others are added, so the reference holds until the next successful load.
    auto [it, added] = m_reported.emplace(key);
    if (added) logLine("ui", "no text for the message \"" + std::string(key) + "\" in the catalogue");
    return *it;
}

std::vector<std::string> Messages::keys() const {
    std::vector<std::string> out;
    for (const auto& [key, text] : m_texts[0]) out.push_back(key);
    return out;
}

Messages& messages() {
    static Messages m;
    return m;
}

// One pass from left to right; inserted values are not scanned again. In "Need {need} more" the
// brace at 5 closes at 10, the name is the 4 characters from 6, and copying goes on at 11.
std::string fillMessage(std::string_view text, std::initializer_list<MessageArg> args) {
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '{') {
            const std::size_t close = text.find('}', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view name = text.substr(i + 1, close - i - 1);
                const MessageArg* found = nullptr;
                // The loop does not stop at a match, so the last of two arguments with the same
                // name wins.
                for (const MessageArg& a : args)
                    if (a.name == name) found = &a;
                if (found) {
                    out += found->value;
                    i = close + 1;
                    continue;
                }
            }
        }
        // A brace without a matching argument is copied as one character, so a placeholder
        // starting later is still found.
        out += text[i++];
    }
    return out;
}

std::string tr(std::string_view key) { return messages().text(key); }

std::string tr(std::string_view key, std::initializer_list<MessageArg> args) {
    return fillMessage(messages().text(key), args);
}

}  // namespace platform
