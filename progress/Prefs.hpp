#pragma once

#include <string>

namespace game::prefs {

/// Write-through of one mirror field, the same in every update operation: set the key to the field's value,
/// read it back with the load's default into the same field, save the store.
void writeInt(const char* key, int& field, int defaultValue);
void writeText(const char* key, std::string& field, const char* defaultValue);

}  // namespace game::prefs
