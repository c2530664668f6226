#pragma once
// The record of a running duel's drawn cards, dat/duel_cards.dat beside
// my.dat. The save at the start of a duel holds the deck with the three drawn
// slots empty and nothing else remembers those cards, so after a crash the
// next start reads them from here and closes the duel as its window would
// have. The record names the save it belongs to by a digest of that save's
// exact bytes, and counts only while my.dat is still that save: once a later
// save has put the cards back (or handed them over), it no longer matches.
#include "data/player_data.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kolmar {

struct DrawnCards {
    std::array<std::int32_t, 3> deckSlots{-1, -1, -1};  // in unit order
    std::array<std::int32_t, 3> cards{-1, -1, -1};
    bool out() const;  // true while any of them is out of the deck
    bool operator==(const DrawnCards&) const = default;
};

struct DrawnCardsRecord {
    std::uint64_t saveDigest = 0;
    std::uint64_t saveSize = 0;
    DrawnCards drawn;
};

// FNV-1a, 64 bits: tells one save from another, not a secret.
std::uint64_t saveDigest(const std::string& bytes);
bool recordNamesSave(const DrawnCardsRecord& r, const std::string& myDatBytes);

std::string encodeDrawnCardsRecord(const DrawnCardsRecord& r);
// nullopt unless every line is exactly as encodeDrawnCardsRecord writes it
// and the values fit a deck: distinct slots 0-9, cards 0-254.
std::optional<DrawnCardsRecord> parseDrawnCardsRecord(const std::string& bytes);

struct DrawnCardsFile {
    enum class State { Absent, Valid, Damaged } state = State::Absent;
    DrawnCardsRecord record;
    std::string error;  // for a message box when Damaged
};
DrawnCardsFile readDrawnCardsRecord(SaveStore& files);

// Removes the record unless it names the my.dat now on disk. True when no
// record is left.
bool removeStaleDrawnCardsRecord(SaveStore& files);

// Keeps the record in step with the saves while a duel holds drawn cards.
// Before each save with cards out, the record is made to name the bytes that
// save writes, so no moment exists where my.dat lacks the cards and no
// record has them; after a save with the cards back, the record goes.
class DrawnCardsKeeper {
public:
    // Errors are returned as message-box texts ("" when all went well). When
    // cardsOut fails the duel must not start; when beforeSave fails that save
    // must not be made: my.dat keeps the last one, which still holds the
    // cards or is the one the record on disk names.
    std::string cardsOut(GameData& g, const DrawnCards& drawn);
    void cardsBack() { out_.reset(); }
    std::string beforeSave(GameData& g);
    void afterSave(GameData& g);
    // A record of an earlier run is still there (its duel was closed but not
    // saved): the next save with no cards out removes it.
    void recordLeftBehind() { mayExist_ = true; }

private:
    std::string writeRecord(GameData& g);

    std::optional<DrawnCards> out_;
    std::optional<std::uint64_t> written_;  // the save digest the record on disk names
    bool mayExist_ = false;                 // a record of this run may lie on disk
    bool firstWrite_ = true;
};

}  // namespace kolmar
