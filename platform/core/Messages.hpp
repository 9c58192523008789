#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// One named value put into a message: `{need}` in the text is replaced by `value`.
struct MessageArg {
    std::string_view name;
    std::string value;
};

/// The message catalogue: every text a player reads, by key, in the game's four languages. One file a language
/// (`assets/lang/<code>.yaml`, a map of key to text); every file holds exactly the keys of the English one. The
/// language is the player's choice for the run; widgets with a `textKey` follow it.
class Messages {
public:
    static constexpr int kLanguageCount = 4;
    /// File name (without .yaml) of language `index`: 0 "en", 1 "az", 2 "tr", 3 "ru"; null outside 0..3.
    static const char* languageCode(int index);

    /// Reads the four files of `folder` and goes back to English. Error message (file:line:column: reason) or
    /// empty; on error the catalogue keeps what it had.
    std::string load(const std::string& folder);
    /// Puts texts in place of the loaded ones (tests); language `index` gets `texts`.
    void set(int index, std::map<std::string, std::string, std::less<>> texts);

    /// Chooses the language; an index outside 0..3 changes nothing (false).
    bool setLanguage(int index);
    int language() const { return m_language; }
    /// Counts changes of language and loads, so that widgets know when to take their texts again.
    std::uint64_t generation() const { return m_generation; }

    bool has(std::string_view key) const;
    /// The text of `key` in the current language. An unknown key gives the key itself and logs it once.
    const std::string& text(std::string_view key) const;
    /// The text of `key` in language `index` (0..3).
    const std::string& text(std::string_view key, int index) const;
    /// Every key, sorted.
    std::vector<std::string> keys() const;

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    Table m_texts[kLanguageCount];
    int m_language = 0;
    std::uint64_t m_generation = 1;
    mutable std::set<std::string, std::less<>> m_reported;
};

/// The process-wide catalogue.
Messages& messages();

/// `key`'s text in the player's language.
std::string tr(std::string_view key);
/// Same, with `{name}` placeholders replaced by the arguments (a placeholder without an argument stays).
std::string tr(std::string_view key, std::initializer_list<MessageArg> args);
/// `text` with its `{name}` placeholders replaced.
std::string fillMessage(std::string_view text, std::initializer_list<MessageArg> args);

}  // namespace platform
