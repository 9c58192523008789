/*
 * Passes one mirror field through the store and back, so that afterwards the field holds what the
 * store returns for the key, and then saves.
 */
#include "progress/Prefs.hpp"

#include "platform/store/Store.hpp"

namespace game::prefs {

void writeInt(const char* key, int& field, int defaultValue) {
    platform::Store& s = platform::store();
    s.setInt(key, field);
    field = s.getInt(key, defaultValue);
    s.save();
}

void writeText(const char* key, std::string& field, const char* defaultValue) {
    platform::Store& s = platform::store();
    s.setText(key, field);
    field = s.getText(key, defaultValue);
    s.save();
}

}  // namespace game::prefs
