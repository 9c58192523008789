#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A value read from a scene file, with where it stood (1-based line and column). Keeps the file format's
/// library out of every header: fields read their values from Nodes.
struct Node {
    enum class Kind { Null, Scalar, Sequence, Map };
    struct Entry;

    Kind kind = Kind::Null;
    std::string scalar;          ///< Kind::Scalar: the text as written.
    bool quoted = false;         ///< Kind::Scalar: written in quotes (always a text).
    std::vector<Node> items;     ///< Kind::Sequence
    std::vector<Entry> entries;  ///< Kind::Map, in file order, keys unique
    int line = 0;
    int column = 0;

    bool isNull() const { return kind == Kind::Null; }
    bool isScalar() const { return kind == Kind::Scalar; }
    bool isSequence() const { return kind == Kind::Sequence; }
    bool isMap() const { return kind == Kind::Map; }
    /// Map entry by key, or null.
    const Node* get(std::string_view key) const;
};

struct Node::Entry {
    std::string first;  ///< The key.
    Node second;        ///< Its value.
};

inline const Node* Node::get(std::string_view key) const {
    for (const auto& [k, v] : entries)
        if (k == key) return &v;
    return nullptr;
}

/// "line L, column C" of a node, for messages.
std::string where(const Node& n);

}  // namespace platform
