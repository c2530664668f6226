#include "settings.h"

#include <fstream>

namespace kolmar {
namespace {

std::string trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return std::string();
    std::size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

}  // namespace

bool Settings::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return false;
    std::string line, section;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = trim(line.substr(1, line.size() - 2));
            continue;
        }
        std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        values_[section + "/" + trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
    }
    return true;
}

std::string Settings::value(const std::string& section, const std::string& key,
                            const std::string& fallback) const {
    auto it = values_.find(section + "/" + key);
    return it == values_.end() ? fallback : it->second;
}

void Settings::set(const std::string& section, const std::string& key, const std::string& value) {
    values_[section + "/" + key] = value;
}

}  // namespace kolmar
