#pragma once
// The player's record (tmy), the save file dat/my.dat and its checksum,
// and the loading of all data files at start-up.
#include "catalogue.h"
#include "save_store.h"
#include "text_file.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kolmar {

constexpr int kDeckSlots = 10;
constexpr int kSavedCounts = 255;  // counts 0..254 are saved
constexpr int kPassFlags = 21;     // pass_used 0..20; 0..19 saved
constexpr int kSavedPassFlags = 20;
constexpr int kMyDatLines = 557;
constexpr int kNameLines = 226;  // dat/name.dat
// Counts and the duel total only ever grow by one at a time. A loaded value
// above this cannot come from play, and it leaves room for every later +1.
constexpr std::int32_t kMaxLoadedCount = 999'999'999;

struct tmy {
    std::string reserved_text1, reserved_text2, reserved_text3, reserved_text4;
    std::int32_t role = 0;  // 3 requester, 4 acceptor; not saved
    std::int32_t reserved_int1 = 0, reserved_int2 = 0, reserved_int3 = 0, reserved_int4 = 0;
    std::int32_t duels = 0;
    std::int32_t last_won = 0;
    std::int32_t checksum = 0;
    std::int32_t wins = 0;
    std::int32_t losses = 0;
    std::int32_t money = 0;
    std::int32_t icon_equip1 = 0;  // zero-filled until loaded
    std::int32_t icon_equip2 = 0;
    std::array<std::int32_t, kDeckSlots> deck{};
    std::array<std::int32_t, kCatalogueSize> card_count{};  // 255 exists, stays 0
    std::array<std::int32_t, kCatalogueSize> icon_count{};  // 255 exists, stays 0
    std::array<std::int32_t, kPassFlags> pass_used{};

    // Set when the loaded file held a value outside its range (which was then
    // replaced by a safe one); the data then count as damaged until saved.
    bool damaged = false;

    // Bounds-checked access for numbers that come from outside.
    std::int32_t cardCount(int k) const;
    std::int32_t iconCount(int i) const;
};

// The sum that guards the saved values (32-bit, wrapping).
std::int32_t ComputeChecksum(const tmy& m);
bool ChecksumMatches(const tmy& m);

// The state of a new player: starter cards, empty deck, no icons, no money.
// Reserved values are kept.
void ResetToInitial(tmy& m);

// A value of my.dat outside its range, and what it was replaced by.
struct Replacement {
    int line;
    std::int32_t was;
    std::int32_t now;
};

struct LoadResult {
    bool ok = true;
    std::string error;           // message-box text when !ok or values were replaced
    bool myDatComplete = false;  // my.dat was read to its end without error
    std::vector<Replacement> replaced;  // in my.dat
};

// Everything the main window keeps: the player, the catalogues, the unused
// name list, where the files are, and whether saving is allowed.
struct GameData {
    tmy my;
    Catalogue cat;
    std::vector<std::string> names;
    GamePaths paths;
    // Why the player's files have no usable place (an installed game's folder
    // that cannot be made or written): the load then fails as for a damaged
    // save, and nothing is saved.
    std::string placeProblem;
    // The player's own files; null: the files under paths.
    SaveStore* store = nullptr;
    // After my.dat failed to load, saving would write zeros over the player's
    // real collection; it stays locked for the rest of the run.
    bool saveLocked = false;
    std::string saveLockReason;
};

// The player's files of g: its store, or the files under its paths.
class PlayerFiles {
public:
    explicit PlayerFiles(const GameData& g) : files_(g.paths), store_(g.store ? *g.store : files_) {}
    SaveStore& operator*() { return store_; }
    SaveStore* operator->() { return &store_; }
    PlayerFiles(const PlayerFiles&) = delete;
    PlayerFiles& operator=(const PlayerFiles&) = delete;

private:
    FileSaveStore files_;
    SaveStore& store_;
};

// A save as start-up reads it: the player, or why it cannot be used (the
// message names the file and the line). Values out of range are replaced
// and listed, as on loading.
struct SaveCheck {
    bool ok = false;
    std::string error;  // when !ok; else what was replaced, if anything
    tmy my;
    std::vector<Replacement> replaced;
};
SaveCheck CheckSave(const std::string& bytes, const std::string& fileName);
// A save CheckSave took, in the form SaveData writes: its 557 values as read,
// one per line, nothing after them. Both checksum lines keep what they held.
std::string NormalisedMyDat(const std::string& bytes);

// Reads my.dat, name.dat, card.dat, icon.dat in this order, then installs
// the built-in catalogue entries (only when all four files were read).
LoadResult LoadData(GameData& g);

// The 557 lines of my.dat for m; stores the fresh checksum in m.
std::string BuildMyDat(tmy& m);
// Parses my.dat bytes into m. Returns false when a line is no number or the
// data end before line 557 (where and why in *stop); what was read before it
// stays. Out-of-range values are replaced and listed.
bool ParseMyDat(const std::string& bytes, tmy& m, ReadStop* stop, std::vector<Replacement>* replaced);

// Parses card.dat / icon.dat bytes into records 0..254 of cat. Returns false
// on a malformed number (line in *badLine); what was read before it stays.
// A file that ends early leaves the records it lacks empty.
bool ParseCardDat(const std::string& bytes, Catalogue& cat, int* badLine);
bool ParseIconDat(const std::string& bytes, Catalogue& cat, int* badLine);

struct SaveResult {
    bool myDatWritten = false;
    std::vector<std::string> errors;  // one message per failed file
    std::string rankText;             // what rank_l shows after the save
};

// Writes my.dat (unless locked) and then the record file 記録.txt.
SaveResult SaveData(GameData& g);

}  // namespace kolmar
