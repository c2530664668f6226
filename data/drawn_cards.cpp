#include "data/drawn_cards.h"

#include "data/text_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>
#include <vector>

namespace kolmar {
namespace {

constexpr const char* kHeader = "KOLMAR duel cards 1";

std::string hex64(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// The whole of `text` as an unsigned number in `base`, or nothing.
std::optional<std::uint64_t> whole(std::string_view text, int base) {
    std::uint64_t v = 0;
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i <= line.size()) {
        const std::size_t j = std::min(line.find(' ', i), line.size());
        out.push_back(line.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

}  // namespace

bool DrawnCards::out() const {
    for (std::int32_t s : deckSlots) {
        if (s >= 0) return true;
    }
    return false;
}

std::uint64_t saveDigest(const std::string& bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

bool recordNamesSave(const DrawnCardsRecord& r, const std::string& myDatBytes) {
    return r.saveSize == myDatBytes.size() && r.saveDigest == saveDigest(myDatBytes);
}

std::string encodeDrawnCardsRecord(const DrawnCardsRecord& r) {
    std::string body = std::string(kHeader) + "\n";
    body += "save " + std::to_string(r.saveSize) + " " + hex64(r.saveDigest) + "\n";
    for (std::size_t p = 0; p < 3; ++p) {
        body += "slot " + std::to_string(r.drawn.deckSlots[p]) + " card " + std::to_string(r.drawn.cards[p]) +
                "\n";
    }
    return body + "check " + hex64(saveDigest(body)) + "\n";
}

std::optional<DrawnCardsRecord> parseDrawnCardsRecord(const std::string& bytes) {
    // The check covers everything before its own line.
    const std::size_t checkAt = bytes.rfind("check ");
    if (checkAt == std::string::npos || bytes.empty() || bytes.back() != '\n') return std::nullopt;
    const std::string body = bytes.substr(0, checkAt);
    const std::string checkLine = bytes.substr(checkAt, bytes.size() - 1 - checkAt);
    if (checkLine != "check " + hex64(saveDigest(body))) return std::nullopt;

    std::vector<std::string_view> lines;
    std::string_view rest(body);
    while (!rest.empty()) {
        const std::size_t n = rest.find('\n');
        if (n == std::string_view::npos) return std::nullopt;
        lines.push_back(rest.substr(0, n));
        rest.remove_prefix(n + 1);
    }
    if (lines.size() != 5 || lines[0] != kHeader) return std::nullopt;

    DrawnCardsRecord r;
    const auto save = words(lines[1]);
    if (save.size() != 3 || save[0] != "save" || save[2].size() != 16) return std::nullopt;
    const auto size = whole(save[1], 10);
    const auto digest = whole(save[2], 16);
    if (!size || !digest) return std::nullopt;
    r.saveSize = *size;
    r.saveDigest = *digest;
    for (std::size_t p = 0; p < 3; ++p) {
        const auto w = words(lines[p + 2]);
        if (w.size() != 4 || w[0] != "slot" || w[2] != "card") return std::nullopt;
        const auto slot = whole(w[1], 10);
        const auto card = whole(w[3], 10);
        if (!slot || !card || *slot >= kDeckSlots || *card >= kSavedCounts) return std::nullopt;
        for (std::size_t q = 0; q < p; ++q) {
            if (r.drawn.deckSlots[q] == static_cast<std::int32_t>(*slot)) return std::nullopt;
        }
        r.drawn.deckSlots[p] = static_cast<std::int32_t>(*slot);
        r.drawn.cards[p] = static_cast<std::int32_t>(*card);
    }
    // Written by this program, it reads back to the very same bytes.
    if (encodeDrawnCardsRecord(r) != bytes) return std::nullopt;
    return r;
}

DrawnCardsFile readDrawnCardsRecord(SaveStore& files) {
    DrawnCardsFile f;
    if (!files.exists(PlayerFile::DrawnCards)) return f;
    FileError err;
    const auto bytes = files.read(PlayerFile::DrawnCards, &err);
    std::optional<DrawnCardsRecord> r;
    if (bytes) r = parseDrawnCardsRecord(*bytes);
    if (!r) {
        f.state = DrawnCardsFile::State::Damaged;
        f.error = files.name(PlayerFile::DrawnCards) + " (中断されたデュエルのカードの記録) が" +
                  (bytes ? "壊れている" : "読めない") +
                  "ため、カードをデッキに戻せませんでした。ファイルはそのまま残してあります。";
        if (!bytes) f.error += "\r" + err.message;
        return f;
    }
    f.state = DrawnCardsFile::State::Valid;
    f.record = *r;
    return f;
}

bool removeStaleDrawnCardsRecord(SaveStore& files) {
    const DrawnCardsFile f = readDrawnCardsRecord(files);
    if (f.state == DrawnCardsFile::State::Absent) return true;
    if (f.state == DrawnCardsFile::State::Damaged) return false;
    const auto save = files.read(PlayerFile::Save, nullptr);
    if (save && recordNamesSave(f.record, *save)) return false;
    return files.remove(PlayerFile::DrawnCards, nullptr);
}

std::string DrawnCardsKeeper::cardsOut(GameData& g, const DrawnCards& drawn) {
    out_ = drawn;
    written_.reset();
    return writeRecord(g);
}

std::string DrawnCardsKeeper::beforeSave(GameData& g) { return out_ ? writeRecord(g) : std::string(); }

void DrawnCardsKeeper::afterSave(GameData& g) {
    if (out_ || !mayExist_) return;
    PlayerFiles files(g);
    if (removeStaleDrawnCardsRecord(*files)) {
        mayExist_ = false;
        written_.reset();
    }
}

std::string DrawnCardsKeeper::writeRecord(GameData& g) {
    // A locked save is never written, so no record could name it.
    if (g.saveLocked) return std::string();
    tmy copy = g.my;
    const std::string save = BuildMyDat(copy);  // the bytes SaveData will write
    DrawnCardsRecord r;
    r.saveDigest = saveDigest(save);
    r.saveSize = save.size();
    r.drawn = *out_;
    if (written_ == r.saveDigest) return std::string();
    PlayerFiles files(g);
    if (firstWrite_) {
        firstWrite_ = false;
        // One still here at the first duel was reported at start-up and kept:
        // put it aside rather than write over it.
        if (files->exists(PlayerFile::DrawnCards)) files->setAside(PlayerFile::DrawnCards);
    }
    FileError err;
    mayExist_ = true;
    if (!files->write(PlayerFile::DrawnCards, encodeDrawnCardsRecord(r), &err)) {
        written_.reset();
        return err.message;
    }
    written_ = r.saveDigest;
    return std::string();
}

}  // namespace kolmar
