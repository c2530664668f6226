#include "player_data.h"

#include "rank.h"
#include "text_file.h"
#include "wrap.h"

namespace kolmar {

std::int32_t tmy::cardCount(int k) const {
    if (k < 0 || k >= kCatalogueSize) return 0;
    return card_count[static_cast<std::size_t>(k)];
}

std::int32_t tmy::iconCount(int i) const {
    if (i < 0 || i >= kCatalogueSize) return 0;
    return icon_count[static_cast<std::size_t>(i)];
}

std::int32_t ComputeChecksum(const tmy& m) {
    std::int32_t sum = 0;
    for (std::int32_t s : m.deck) sum = wrapAdd(sum, s);
    for (int k = 0; k < kSavedCounts; ++k) sum = wrapAdd(sum, m.card_count[k]);
    for (int i = 0; i < kSavedCounts; ++i) sum = wrapAdd(sum, m.icon_count[i]);
    sum = wrapAdd(sum, m.money);
    sum = wrapAdd(sum, m.icon_equip1);
    sum = wrapAdd(sum, m.icon_equip2);
    sum = wrapAdd(sum, m.duels);
    sum = wrapAdd(sum, m.wins);
    return sum;
}

bool ChecksumMatches(const tmy& m) { return !m.damaged && ComputeChecksum(m) == m.checksum; }

void ResetToInitial(tmy& m) {
    m.deck.fill(-1);
    m.pass_used.fill(0);
    m.card_count.fill(0);
    m.icon_count.fill(0);
    m.card_count[0] = 5;
    m.card_count[1] = 3;
    m.card_count[2] = 2;
    m.card_count[3] = 1;
    m.card_count[4] = 1;
    m.duels = 0;
    m.last_won = 0;
    m.wins = 0;
    m.losses = 0;
    m.money = 0;
    m.icon_equip1 = -1;
    m.icon_equip2 = -1;
}

std::string BuildMyDat(tmy& m) {
    TextWriter w;
    w.number(m.wins);
    w.number(m.last_won);
    w.number(m.checksum);  // the previous save's value
    w.number(m.reserved_int4);
    w.number(m.money);
    w.number(m.reserved_int3);
    w.number(m.duels);
    w.number(m.reserved_int2);
    w.line(m.reserved_text4);
    w.number(m.reserved_int1);
    w.line(m.reserved_text1);
    w.line(m.reserved_text2);
    w.line(m.reserved_text3);
    for (std::int32_t s : m.deck) w.number(s);
    for (int k = 0; k < kSavedCounts; ++k) w.number(m.card_count[k]);
    w.number(m.losses);
    m.checksum = ComputeChecksum(m);
    w.number(m.checksum);
    for (int i = 0; i < kSavedPassFlags; ++i) w.number(m.pass_used[i]);
    for (int i = 0; i < kSavedCounts; ++i) w.number(m.icon_count[i]);
    w.number(m.icon_equip1);
    w.number(m.icon_equip2);
    return w.bytes();
}

namespace {

// Reads numbers and strings into fields, stopping for good at the first
// malformed number.
class FieldReader {
public:
    explicit FieldReader(std::string bytes) : r_(std::move(bytes)) {}
    void number(std::int32_t& field) {
        if (failed_) return;
        auto v = r_.readNumber();
        if (!v) {
            failed_ = true;
            badLine_ = r_.lastLine();
            return;
        }
        field = *v;
    }
    void string(std::string& field) {
        if (failed_) return;
        field = r_.readString();
    }
    bool failed() const { return failed_; }
    int badLine() const { return badLine_; }

private:
    TextReader r_;
    bool failed_ = false;
    int badLine_ = 0;
};

bool isSlotValue(std::int32_t v) { return v == -1 || (v >= 0 && v < kSavedCounts); }

}  // namespace

bool ParseMyDat(const std::string& bytes, tmy& m, int* badLine, std::vector<int>* outOfRange) {
    FieldReader f(bytes);
    std::int32_t firstChecksum = 0;
    f.number(m.wins);
    f.number(m.last_won);
    f.number(firstChecksum);
    m.checksum = firstChecksum;
    f.number(m.reserved_int4);
    f.number(m.money);
    f.number(m.reserved_int3);
    f.number(m.duels);
    f.number(m.reserved_int2);
    f.string(m.reserved_text4);
    f.number(m.reserved_int1);
    f.string(m.reserved_text1);
    f.string(m.reserved_text2);
    f.string(m.reserved_text3);
    for (std::int32_t& s : m.deck) f.number(s);
    for (int k = 0; k < kSavedCounts; ++k) f.number(m.card_count[k]);
    f.number(m.losses);
    f.number(m.checksum);
    for (int i = 0; i < kSavedPassFlags; ++i) f.number(m.pass_used[i]);
    for (int i = 0; i < kSavedCounts; ++i) f.number(m.icon_count[i]);
    f.number(m.icon_equip1);
    f.number(m.icon_equip2);

    // Values that later index a table must be in range; anything else is
    // replaced so that no screen can read outside a table, and the record
    // then counts as damaged, as a wrong checksum would.
    std::vector<int> lines;
    auto count = [&](std::int32_t& v, int line) {
        if (v >= 0 && v <= kMaxLoadedCount) return;
        v = v < 0 ? 0 : kMaxLoadedCount;
        lines.push_back(line);
    };
    if (m.money < 0) {
        m.money = 0;
        lines.push_back(5);
    }
    if (m.duels > kMaxLoadedCount) {
        m.duels = kMaxLoadedCount;
        lines.push_back(7);
    }
    for (int i = 0; i < kDeckSlots; ++i) {
        if (!isSlotValue(m.deck[i])) {
            m.deck[i] = -1;
            lines.push_back(14 + i);
        }
    }
    for (int k = 0; k < kSavedCounts; ++k) count(m.card_count[k], 24 + k);
    for (int i = 0; i < kSavedCounts; ++i) count(m.icon_count[i], 301 + i);
    if (!isSlotValue(m.icon_equip1)) {
        m.icon_equip1 = -1;
        lines.push_back(556);
    }
    if (!isSlotValue(m.icon_equip2)) {
        m.icon_equip2 = -1;
        lines.push_back(557);
    }
    m.card_count[255] = 0;
    m.icon_count[255] = 0;
    for (int i = kSavedPassFlags; i < kPassFlags; ++i) m.pass_used[i] = 0;
    if (!lines.empty()) m.damaged = true;
    if (outOfRange) *outOfRange = lines;
    if (f.failed()) {
        if (badLine) *badLine = f.badLine();
        return false;
    }
    return true;
}

namespace {

// The 255 records of a catalogue file, read by `record` from one reader; the
// first malformed line, if any, into badLine.
template <typename Record>
bool parseRecords(const std::string& bytes, int* badLine, Record record) {
    FieldReader f(bytes);
    for (int k = 0; k < kFileRecords; ++k) record(f, k);
    if (f.failed() && badLine) *badLine = f.badLine();
    return !f.failed();
}

}  // namespace

bool ParseCardDat(const std::string& bytes, Catalogue& cat, int* badLine) {
    return parseRecords(bytes, badLine, [&](FieldReader& f, int k) {
        tcard& c = cat.cards[k];
        f.string(c.name);
        f.number(c.hp);
        f.number(c.mp);
        f.number(c.rarity);
    });
}

bool ParseIconDat(const std::string& bytes, Catalogue& cat, int* badLine) {
    return parseRecords(bytes, badLine, [&](FieldReader& f, int i) {
        ticon& c = cat.icons[i];
        f.string(c.name);
        f.string(c.description);
        f.number(c.price_level);
    });
}

namespace {

std::string badNumberMessage(const std::filesystem::path& p, int line) {
    return "入出力エラー: " + displayName(p) + " の " + std::to_string(line) +
           " 行目が数値として読めません";
}

}  // namespace

LoadResult LoadData(GameData& g) {
    LoadResult res;
    FileError err;
    auto fail = [&](std::string message) {
        res.ok = false;
        res.error = std::move(message);
        return res;
    };

    const auto myPath = g.paths.myDat();
    auto my = readWholeFile(myPath, &err);
    if (!my) {
        g.saveLocked = true;
        g.saveLockReason = "入出力エラー: " + err.message;
        return fail(g.saveLockReason + "\r" + "データを守るため、このまま " + displayName(myPath) +
                    " には書き込みません。");
    }
    int badLine = 0;
    if (!ParseMyDat(*my, g.my, &badLine, &res.outOfRangeLines)) {
        g.saveLocked = true;
        g.saveLockReason = badNumberMessage(myPath, badLine);
        return fail(g.saveLockReason + "\r" + "データを守るため、" + displayName(myPath) +
                    " はそのまま残し、書き込みません。");
    }
    res.myDatComplete = true;
    if (!res.outOfRangeLines.empty()) {
        std::string lines;
        for (std::size_t i = 0; i < res.outOfRangeLines.size() && i < 5; ++i) {
            if (i) lines += ", ";
            lines += std::to_string(res.outOfRangeLines[i]);
        }
        if (res.outOfRangeLines.size() > 5) lines += " ...";
        res.error = displayName(myPath) + " の " + lines +
                    " 行目の値が範囲外のため、初期値に置き換えました。データが破壊されています";
    }

    const auto namePath = g.paths.dat("name.dat");
    auto names = readWholeFile(namePath, &err);
    if (!names) return fail("入出力エラー: " + err.message);
    {
        TextReader r(*names);
        g.names.assign(226, std::string());
        for (auto& n : g.names) n = r.readString();
    }

    const auto cardPath = g.paths.dat("card.dat");
    auto cards = readWholeFile(cardPath, &err);
    if (!cards) return fail("入出力エラー: " + err.message);
    if (!ParseCardDat(*cards, g.cat, &badLine)) return fail(badNumberMessage(cardPath, badLine));

    const auto iconPath = g.paths.dat("icon.dat");
    auto icons = readWholeFile(iconPath, &err);
    if (!icons) return fail("入出力エラー: " + err.message);
    if (!ParseIconDat(*icons, g.cat, &badLine)) return fail(badNumberMessage(iconPath, badLine));

    g.cat.installBuiltins();
    return res;
}

SaveResult SaveData(GameData& g) {
    SaveResult res;
    FileError err;
    res.rankText = RankText(g.my);
    if (g.saveLocked) {
        // The record file would show the half-read values too; leave both.
        res.errors.push_back(g.saveLockReason + "\r" + displayName(g.paths.myDat()) +
                             " は読み込みに失敗したため、上書きせずに残してあります。");
        return res;
    }
    {
        std::string bytes = BuildMyDat(g.my);
        if (writeFileAtomically(g.paths.myDat(), bytes, &err)) {
            res.myDatWritten = true;
            g.my.damaged = false;
        } else {
            res.errors.push_back("入出力エラー: " + err.message);
        }
    }
    if (!writeFileAtomically(g.paths.recordFile(), BuildRecordFile(g.my), &err)) {
        res.errors.push_back("入出力エラー: " + err.message);
    }
    return res;
}

}  // namespace kolmar
