#include "data/save_store.h"

#include <system_error>

namespace kolmar {

std::filesystem::path FileSaveStore::path(PlayerFile f) const {
    switch (f) {
        case PlayerFile::Save: return paths_.myDat();
        case PlayerFile::DrawnCards: return paths_.drawnCardsRecord();
        case PlayerFile::Record: return paths_.recordFile();
    }
    return {};
}

std::optional<std::string> FileSaveStore::read(PlayerFile f, FileError* err) { return readWholeFile(path(f), err); }

bool FileSaveStore::exists(PlayerFile f) {
    std::error_code ec;
    // A file that cannot even be looked at counts as there: reading it says why.
    return std::filesystem::exists(path(f), ec) || ec;
}

bool FileSaveStore::write(PlayerFile f, const std::string& bytes, FileError* err) {
    return writeFileAtomically(path(f), bytes, err);
}

bool FileSaveStore::remove(PlayerFile f, FileError* err) { return removeFileDurably(path(f), err); }

void FileSaveStore::setAside(PlayerFile f) {
    std::error_code ec;
    auto aside = path(f);
    aside += ".damaged";
    std::filesystem::rename(path(f), aside, ec);
}

}  // namespace kolmar
