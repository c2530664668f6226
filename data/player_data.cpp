#include "player_data.h"

#include "locations.h"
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
// that cannot be read. Where the end of the data may come early (the
// catalogues and the name list: what is not there stays empty), it stops
// there without a failure.
class FieldReader {
public:
    enum class AtEnd { Fails, Stops };
    FieldReader(std::string bytes, AtEnd atEnd) : r_(std::move(bytes)), atEnd_(atEnd) {}
    void number(std::int32_t& field) {
        if (stopped_) return;
        if (auto v = r_.readNumber()) {
            field = *v;
        } else {
            stop();
        }
    }
    void string(std::string& field) {
        if (stopped_) return;
        if (auto v = r_.readString()) {
            field = std::move(*v);
        } else {
            stop();
        }
    }
    bool failed() const { return stop_.line != 0; }
    const ReadStop& where() const { return stop_; }

private:
    void stop() {
        stopped_ = true;
        if (r_.ended() && atEnd_ == AtEnd::Stops) return;
        stop_.line = r_.lastLine();
        stop_.ended = r_.ended();
    }

    TextReader r_;
    AtEnd atEnd_;
    bool stopped_ = false;
    ReadStop stop_;
};

bool isSlotValue(std::int32_t v) { return v == -1 || (v >= 0 && v < kSavedCounts); }

}  // namespace

bool ParseMyDat(const std::string& bytes, tmy& m, ReadStop* stop, std::vector<Replacement>* replaced) {
    // A save is always written whole: one that ends early is damaged, and
    // reading on with zeros would pass the damage off as a player's data.
    FieldReader f(bytes, FieldReader::AtEnd::Fails);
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
    std::vector<Replacement> changed;
    auto replace = [&](std::int32_t& v, int line, std::int32_t now) {
        changed.push_back({line, v, now});
        v = now;
    };
    auto count = [&](std::int32_t& v, int line) {
        if (v < 0) replace(v, line, 0);
        if (v > kMaxLoadedCount) replace(v, line, kMaxLoadedCount);
    };
    auto slot = [&](std::int32_t& v, int line) {
        if (!isSlotValue(v)) replace(v, line, -1);
    };
    if (m.money < 0) replace(m.money, 5, 0);
    if (m.duels > kMaxLoadedCount) replace(m.duels, 7, kMaxLoadedCount);
    for (int i = 0; i < kDeckSlots; ++i) slot(m.deck[i], 14 + i);
    for (int k = 0; k < kSavedCounts; ++k) count(m.card_count[k], 24 + k);
    for (int i = 0; i < kSavedCounts; ++i) count(m.icon_count[i], 301 + i);
    slot(m.icon_equip1, 556);
    slot(m.icon_equip2, 557);
    m.card_count[255] = 0;
    m.icon_count[255] = 0;
    for (int i = kSavedPassFlags; i < kPassFlags; ++i) m.pass_used[i] = 0;
    if (!changed.empty()) m.damaged = true;
    if (replaced) *replaced = std::move(changed);
    if (f.failed()) {
        if (stop) *stop = f.where();
        return false;
    }
    return true;
}

namespace {

// The 255 records of a catalogue file, read by `record` from one reader; the
// first malformed line, if any, into badLine.
template <typename Record>
bool parseRecords(const std::string& bytes, int* badLine, Record record) {
    FieldReader f(bytes, FieldReader::AtEnd::Stops);
    for (int k = 0; k < kFileRecords; ++k) record(f, k);
    if (f.failed() && badLine) *badLine = f.where().line;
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

std::string notANumberMessage(const std::string& name, int line) {
    return name + " が壊れています: " + std::to_string(line) + " 行目が数値ではありません";
}

// What is wrong with a my.dat whose values could not all be read.
std::string unreadableSaveMessage(const std::string& name, const ReadStop& stop) {
    if (!stop.ended) return notANumberMessage(name, stop.line);
    return name + (stop.line == 1 ? " が空です: " : " が途中で切れています: ") + std::to_string(stop.line) +
           " 行目がありません（" + std::to_string(kMyDatLines) + " 行あるはずです）";
}

std::string replacedMessage(const std::string& name, const std::vector<Replacement>& replaced) {
    constexpr std::size_t kShown = 5;
    std::string text = name + " に範囲外の値があったため、置き換えました:";
    for (std::size_t i = 0; i < replaced.size() && i < kShown; ++i) {
        const Replacement& r = replaced[i];
        text += "\r" + std::to_string(r.line) + " 行目 " + std::to_string(r.was) + " → " + std::to_string(r.now);
        if (r.now == -1) text += "（空き）";
    }
    if (replaced.size() > kShown) text += "\rほか " + std::to_string(replaced.size() - kShown) + " か所";
    return text + "\rデータが破壊されています";
}

}  // namespace

SaveCheck CheckSave(const std::string& bytes, const std::string& fileName) {
    SaveCheck c;
    ReadStop stop;
    if (!ParseMyDat(bytes, c.my, &stop, &c.replaced)) {
        c.error = unreadableSaveMessage(fileName, stop);
        return c;
    }
    c.ok = true;
    if (!c.replaced.empty()) c.error = replacedMessage(fileName, c.replaced);
    return c;
}

std::string NormalisedMyDat(const std::string& bytes) {
    TextReader r(bytes);
    TextWriter w;
    auto number = [&] { w.number(r.readNumber().value_or(0)); };
    auto text = [&] { w.line(r.readString().value_or(std::string())); };
    // The fields in the order ParseMyDat reads them: strings on lines 9 and 11 to 13.
    for (int line = 1; line <= 8; ++line) number();
    text();
    number();
    for (int line = 11; line <= 13; ++line) text();
    for (int line = 14; line <= kMyDatLines; ++line) number();
    return w.bytes();
}

LoadResult LoadData(GameData& g) {
    LoadResult res;
    FileError err;
    auto fail = [&](std::string message) {
        res.ok = false;
        res.error = std::move(message);
        return res;
    };

    PlayerFiles files(g);
    const std::string myName = files->name(PlayerFile::Save);
    auto lockSave = [&](std::string reason) {
        g.saveLocked = true;
        g.saveLockReason = std::move(reason);
        std::string told = g.saveLockReason + "\r";
        if (g.placeProblem.empty()) {
            told += "データを守るため、この起動中は " + myName + " と " + files->name(PlayerFile::Record) +
                    " に書き込みません。";
            const std::string advice = files->lockedAdvice();
            told += advice.empty() ? "ファイルを直すか元に戻してから、起動し直してください。" : advice;
        } else {
            // No place for them: the names would point where nothing is kept.
            told += "この起動中はセーブデータと " + files->name(PlayerFile::Record) +
                    " に書き込みません。保存先を直してから、起動し直してください。";
        }
        if (!g.paths.saves.empty()) told += "\r保存先: " + shownPath(g.paths.saves, g.paths.home);
        return fail(std::move(told));
    };
    if (!g.placeProblem.empty()) return lockSave(g.placeProblem);
    auto my = files->read(PlayerFile::Save, &err);
    if (!my) return lockSave(err.message);
    ReadStop stop;
    if (!ParseMyDat(*my, g.my, &stop, &res.replaced)) return lockSave(unreadableSaveMessage(myName, stop));
    res.myDatComplete = true;
    if (!res.replaced.empty()) res.error = replacedMessage(myName, res.replaced);

    // The name list is never used; what it lacks stays empty.
    const auto namePath = g.paths.dat("name.dat");
    auto names = readWholeFile(namePath, &err);
    if (!names) return fail(err.message);
    {
        FieldReader f(*names, FieldReader::AtEnd::Stops);
        g.names.assign(kNameLines, std::string());
        for (auto& n : g.names) f.string(n);
    }

    int badLine = 0;
    const auto cardPath = g.paths.dat("card.dat");
    auto cards = readWholeFile(cardPath, &err);
    if (!cards) return fail(err.message);
    if (!ParseCardDat(*cards, g.cat, &badLine)) return fail(notANumberMessage(displayName(cardPath), badLine));

    const auto iconPath = g.paths.dat("icon.dat");
    auto icons = readWholeFile(iconPath, &err);
    if (!icons) return fail(err.message);
    if (!ParseIconDat(*icons, g.cat, &badLine)) return fail(notANumberMessage(displayName(iconPath), badLine));

    g.cat.installBuiltins();
    return res;
}

SaveResult SaveData(GameData& g) {
    SaveResult res;
    FileError err;
    res.rankText = RankText(g.my);
    PlayerFiles files(g);
    if (g.saveLocked) {
        // The record file would show the half-read values too; leave both.
        res.errors.push_back(g.saveLockReason + "\r" +
                             (g.placeProblem.empty()
                                  ? files->name(PlayerFile::Save) + " は読み込みに失敗したため、上書きせずに残してあります。"
                                  : std::string("保存先に問題があるため、セーブしませんでした。")));
        return res;
    }
    {
        std::string bytes = BuildMyDat(g.my);
        if (files->write(PlayerFile::Save, bytes, &err)) {
            res.myDatWritten = true;
            g.my.damaged = false;
        } else {
            res.errors.push_back(err.message);
        }
    }
    if (!files->write(PlayerFile::Record, BuildRecordFile(g.my), &err)) {
        res.errors.push_back(err.message);
    }
    return res;
}

}  // namespace kolmar
