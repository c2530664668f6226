#pragma once
// Where the player's own files live: the save, the record of a running
// duel's drawn cards and the text record. On the desktop they are files
// beside the program; the page keeps the very same bytes in the browser.
// Either way a write happens whole or not at all.
#include "data/text_file.h"

#include <filesystem>
#include <optional>
#include <string>

namespace kolmar {

// Where the files are (locations.h). A folder build: dat/ and cg/ beside
// the executable, the player's files in dat/ and the record file beside it.
// An installed game: dat/ and cg/ in its share folder, the player's files
// in `saves`, the player's kolmar.ini in `settings`.
struct GamePaths {
    std::filesystem::path root;
    std::filesystem::path saves{};     // empty: a folder build
    std::filesystem::path settings{};  // installed; empty: no settings of the player's
    std::filesystem::path home{};      // installed: how messages show those folders
    std::filesystem::path dat(const std::string& file) const { return root / "dat" / file; }
    std::filesystem::path cg(const std::string& file) const { return root / "cg" / file; }
    std::filesystem::path myDat() const { return player("my.dat", dat("my.dat")); }
    std::filesystem::path recordFile() const { return player("記録.txt", root / "記録.txt"); }
    // The drawn cards of a duel in progress (drawn_cards.h).
    std::filesystem::path drawnCardsRecord() const { return player("duel_cards.dat", dat("duel_cards.dat")); }
    // The player's own settings, read over dat/kolmar.defaults.ini; empty: none.
    std::filesystem::path settingsFile() const {
        if (saves.empty()) return dat("kolmar.ini");
        return settings.empty() ? std::filesystem::path() : settings / "kolmar.ini";
    }

private:
    std::filesystem::path player(const char* file, std::filesystem::path beside) const {
        return saves.empty() ? beside : saves / file;
    }
};

enum class PlayerFile { Save, DrawnCards, Record };

class SaveStore {
public:
    virtual ~SaveStore() = default;
    // nullopt (and err filled) when it is not there or cannot be read.
    virtual std::optional<std::string> read(PlayerFile f, FileError* err) = 0;
    virtual bool exists(PlayerFile f) = 0;
    virtual bool write(PlayerFile f, const std::string& bytes, FileError* err) = 0;
    // True when it is gone (or was never there).
    virtual bool remove(PlayerFile f, FileError* err) = 0;
    // Keeps a damaged file under another name instead of writing over it.
    virtual void setAside(PlayerFile f) = 0;
    // The name messages give it ("dat/my.dat").
    virtual std::string name(PlayerFile f) const = 0;
    // What the player can do about a save that could not be read; empty:
    // mend or restore the file.
    virtual std::string lockedAdvice() const { return {}; }
};

// The files under paths: temporary file, flush, rename.
class FileSaveStore final : public SaveStore {
public:
    explicit FileSaveStore(GamePaths paths) : paths_(std::move(paths)) {}
    std::optional<std::string> read(PlayerFile f, FileError* err) override;
    bool exists(PlayerFile f) override;
    bool write(PlayerFile f, const std::string& bytes, FileError* err) override;
    bool remove(PlayerFile f, FileError* err) override;
    void setAside(PlayerFile f) override;
    std::string name(PlayerFile f) const override { return displayName(path(f)); }
    std::filesystem::path path(PlayerFile f) const;

private:
    GamePaths paths_;
};

}  // namespace kolmar
