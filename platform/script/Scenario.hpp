#pragma once

#include <string>
#include <vector>

namespace platform {

class Runtime;

/// A scenario script: one command a line, `#` starts a comment, arguments with spaces in double quotes.
/// It drives the headless game as a player would and checks what a player or the store would see.
/// The verbs are one table in Scenario.cpp; docs/scenarios.md shows it.
class Scenario {
public:
    struct Command {
        int line = 0;
        std::string text;                ///< The line as written (for messages).
        std::vector<std::string> words;  ///< Verb and arguments, quotes removed.
        std::vector<bool> quoted;        ///< Per word: it was written in quotes.
    };

    /// Parses and checks every line (verb, argument count, numbers). Empty `error` on success, else
    /// "FILE:LINE: reason".
    static Scenario parse(const std::string& text, const std::string& fileLabel, std::string& error);
    static Scenario load(const std::string& path, std::string& error);

    /// Runs the commands against `runtime` (not started yet). Returns true when every expectation held;
    /// otherwise `failure` says "FILE:LINE: COMMAND: expected ..., found ...".
    bool run(Runtime& runtime, std::string& failure) const;

    const std::vector<Command>& commands() const { return m_commands; }

    /// Every verb with its arguments and a line of help, one a line, in the table's order: the reference that
    /// docs/scenarios.md shows (a test keeps the two equal).
    static std::string verbReference();

private:
    std::string m_file;
    std::vector<Command> m_commands;
};

}  // namespace platform
