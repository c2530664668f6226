#pragma once
// The program's settings (dat/kolmar.defaults.ini, then the player's own
// dat/kolmar.ini over it): plain "key=value" lines under
// "[section]" headers, UTF-8. Things that must not live in the code (the chat
// page address, the password codes) are read from here.
#include <filesystem>
#include <map>
#include <string>

namespace kolmar {

class Settings {
public:
    // Adds a file's values over those loaded before; a missing or unreadable
    // file changes nothing.
    bool load(const std::filesystem::path& file);
    std::string value(const std::string& section, const std::string& key,
                      const std::string& fallback = std::string()) const;
    void set(const std::string& section, const std::string& key, const std::string& value);

private:
    std::map<std::string, std::string> values_;  // "section/key" -> value
};

}  // namespace kolmar
