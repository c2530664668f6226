#include "sim/simulator.h"

#include "duel/battle/action.h"
#include "duel/battle/battle_check.h"
#include "duel/battle/battle_number.h"
#include "duel/battle/battle_phase.h"
#include "duel/battle/game_end.h"
#include "duel/battle/skill_table.h"
#include "duel/battle/skills/registry.h"
#include "duel/battle/skills/tables.h"
#include "duel/setup/duel_request.h"
#include "duel/battle/game_set.h"
#include "duel/battle/go_back.h"
#include "duel/battle/icons.h"
#include "duel/battle/points.h"
#include "duel/battle/roles.h"
#include "duel/battle/turn_cycle.h"
#include "duel/setup/party_draw.h"
#include "duel/setup/start_tables.h"
#include "duel/setup/verification.h"
#include "replay/replay_input.h"

#include <algorithm>
#include <optional>
#include <sstream>

namespace kolmar::sim {

using replay::mixSeed;
using replay::parseWarriorNumber;

void Coverage::merge(const Coverage& o) {
    for (const auto& [k, v] : o.skills) skills[k] += v;
    for (std::size_t i = 0; i < modes.size(); ++i) modes[i] += o.modes[i];
    for (std::size_t i = 0; i < transformations.size(); ++i) transformations[i] += o.transformations[i];
    for (const auto& [k, v] : o.traps) traps[k] += v;
    for (const auto& [k, v] : o.ends) ends[k] += v;
    for (std::size_t i = 0; i < beings.size(); ++i) beings[i] += o.beings[i];
    for (std::size_t i = 0; i < spirits.size(); ++i) spirits[i] += o.spirits[i];
    moneyStolen += o.moneyStolen;
    moneyGuarded += o.moneyGuarded;
    iconsReturned += o.iconsReturned;
    savesChecked += o.savesChecked;
}

namespace {

using Entry = RecordingMessagePane::Entry;

constexpr int kMaxBattlePhases = 40;  // a duel ends at the ninth turn start at the latest
// The player's data the bookkeeping below follows (盗む, 波動).
constexpr unsigned kBooked = reaches::kMoney | reaches::kIconStock;

// What of the player's own data the skill of that number reaches.
unsigned reachOf(int skill) {
    const SkillRow* row = findSkill(skill);
    return row ? row->reaches : 0;
}

// FNV-1a over lengths and bytes, so "ab"+"c" and "a"+"bc" differ.
struct Hasher {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    void byte(unsigned char b) {
        h ^= b;
        h *= 0x100000001B3ULL;
    }
    void number(std::int64_t v) {
        for (int i = 0; i < 8; ++i) byte(static_cast<unsigned char>(static_cast<std::uint64_t>(v) >> (8 * i)));
    }
    void text(const std::string& s) {
        number(static_cast<std::int64_t>(s.size()));
        for (char c : s) byte(static_cast<unsigned char>(c));
    }
};

// What the two programs must agree on at a check, seen from one of them.
struct Snapshot {
    bool taken = false;
    std::array<tchar, 7> units{};
    int phase = 0, turn = 0, mode = 0;
    std::array<int, 2> own{}, opponent{};
    std::int32_t money = 0;  // the player's own data, not mirrored
    std::array<std::int32_t, kCatalogueSize> stock{};
};

// withData: also the player's money and icon stock (the upkeep marks).
Snapshot snapshotOf(const Program& p, bool withData = false) {
    Snapshot s;
    s.taken = true;
    if (withData) {
        s.money = p.my.money;
        s.stock = p.my.icon_count;
    }
    s.units = p.duel.units;
    s.phase = p.duel.st.phase;
    s.turn = p.duel.st.turn;
    s.mode = p.duel.st.mode;
    s.own = {p.my.icon_equip1, p.my.icon_equip2};
    s.opponent = {p.duel.st.opponentIcons[0], p.duel.st.opponentIcons[1]};
    return s;
}

std::string unitText(const tchar& u) {
    std::ostringstream o;
    o << (u.name.empty() ? "\"\"" : u.name) << " #" << u.card << " " << elementTag(u.element) << " HP"
      << u.hp << " MP" << u.mp;
    if (u.badStatus) o << " " << badStatusTag(u.badStatus) << "(" << u.badStatus << ")";
    if (u.goodStatus) o << " " << goodStatusTag(u.goodStatus) << "(" << u.goodStatus << ")";
    return o.str();
}

// "" when b is a's mirror image; otherwise each difference on a line.
std::string mirrorDifference(const Snapshot& a, const Snapshot& b, bool icons) {
    std::ostringstream o;
    for (int k : kAllUnits) {
        const tchar& x = a.units[static_cast<std::size_t>(k)];
        const tchar& y = b.units[static_cast<std::size_t>(mirrorIndex(k))];
        if (!(x == y))
            o << "  unit " << k << " (acceptor's " << mirrorIndex(k) << "): " << unitText(x) << "  <>  "
              << unitText(y) << "\n";
    }
    if (a.turn != b.turn) o << "  turn " << a.turn << " <> " << b.turn << "\n";
    if (a.mode != b.mode) o << "  mode " << a.mode << " <> " << b.mode << "\n";
    if (icons && (a.own != b.opponent || a.opponent != b.own))
        o << "  icons: requester " << a.own[0] << " " << a.own[1] << " / " << a.opponent[0] << " " << a.opponent[1]
          << ", acceptor " << b.opponent[0] << " " << b.opponent[1] << " / " << b.own[0] << " " << b.own[1]
          << " (own / opponent, requester's numbering)\n";
    return o.str();
}

bool phasesFit(int a, int b) {
    return (a == phase::kChooseActor && b == phase::kOpponentTurn) ||
           (a == phase::kOpponentTurn && b == phase::kChooseActor) ||
           (a == phase::kGameSet && b == phase::kGameSet);
}

// Cards whose names the rules look at, besides the transformations and the
// cards that offer random skills.
const char* const kNamedCards[] = {
    "ライトネス", "結界術士", "ウイルス", "医師", "ｶｶｯﾃｺﾝｶｲ", "訓練生", "訓練生２年", "訓練生３年",
    "訓練卒業生", "暗殺訓練生", "ﾌﾟﾚﾘｭｰﾀﾞ", "巫女", "ルナステッパー", "ｼｭｰﾃｨﾝｸﾞ･ｽﾀｰ", "占い士",
    "タキオニアン", "ｵｸﾀﾋﾞｱﾝ妃", "堕ちるｶﾙﾛ", "閻魔", "Ｖ・Ｂ・Ｓ", "死霊", "ｷﾞｬﾝﾌﾞﾗｰ",
    "弓矢狼", "魔矢", "ドラゴン使い", "ﾄﾞﾗｺﾞﾝﾅｲﾄ", "ﾄﾞﾗｺﾞﾝﾊﾞｽﾀｰ",
};

// Cards a random deck draws more often than the rest of 0..173.
const std::vector<int>& specialCards(const Catalogue& cat) {
    thread_local const Catalogue* cachedFor = nullptr;
    thread_local std::vector<int> cards;
    if (cachedFor != &cat) {
        cachedFor = &cat;
        cards = {82, 90, 91, 105, 101, 164, 171};
        for (const Transformation& t : transformations()) cards.push_back(t.card);
        for (int k = 0; k < kListedCards; ++k) {
            const tcard& c = cat.card(k);
            bool special = c.hp == 0 || c.mp == 0;
            for (const char* name : kNamedCards) special = special || c.name == name;
            if (special) cards.push_back(k);
        }
    }
    return cards;
}

// The trap icons each skill can set off.
std::vector<int> trapsOfSkill(int skill) {
    switch (skill) {
        case 10: return {icon::kDekopinTrap, icon::kCockatriceTrap};
        case 20: return {icon::kAstrologyTrap, icon::kMagicTrap};
        case 30: return {icon::kSylviaTrap};
        case 31: return {icon::kSelfDestructTrap};
        case 40: return {icon::kVampireTrap};
        case 50: return {icon::kRedWindTrap};
        case 52: return {icon::kDragonTrap};
        case 54: return {icon::kAstrologyTrap, icon::kVampireTrap, icon::kMagicTrap};  // through ほしくず and インプ
        case 72: return {icon::kPassTrap};
        case 80: return {icon::kRosaryTrap};
        case 90: return {icon::kOnionTrap};
        default: return {};
    }
}


std::string fullWidthDigits(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            out += "\xEF\xBC";
            out.push_back(static_cast<char>(0x90 + (c - '0')));
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// The decimal that ends just before `at` in `text` (-1 for none).
std::int64_t numberBefore(const std::string& text, std::size_t at) {
    std::size_t from = at;
    while (from > 0 && text[from - 1] >= '0' && text[from - 1] <= '9') --from;
    if (from == at || at - from > 12) return -1;
    return std::stoll(text.substr(from, at - from));
}
// The decimal that starts at `at` (-1 for none).
std::int64_t numberAt(const std::string& text, std::size_t at) {
    std::size_t to = at;
    while (to < text.size() && text[to] >= '0' && text[to] <= '9') ++to;
    if (to == at || to - at > 12) return -1;
    return std::stoll(text.substr(at, to - at));
}

// The money a line shows as the player's own, after "（所持金：" (-1 for none).
constexpr std::string_view kMoneyShown = "（所持金：";
std::int64_t moneyShown(const std::string& text) {
    const std::size_t at = text.find(kMoneyShown);
    return at == std::string::npos ? -1 : numberAt(text, at + kMoneyShown.size());
}

}  // namespace

struct DuelSim::Impl {
    Impl(const Catalogue& c, std::uint64_t seed, SimSettings s)
        : cat(c),
          settings(s),
          players(mixSeed(seed, 0)),
          requester(std::make_unique<Program>(c, mixSeed(seed, 1))),
          acceptor(std::make_unique<Program>(c, mixSeed(seed, 2))),
          randomSeeds{mixSeed(seed, 1), mixSeed(seed, 2)} {}

    const Catalogue& cat;
    SimSettings settings;
    SeededRandom players;  // the two players' hands: what they click and how they copy
    std::unique_ptr<Program> requester, acceptor;
    std::array<std::uint64_t, 2> randomSeeds;
    std::array<std::string, 2> startSaves;        // my.dat as each duel began
    std::vector<std::string> pressed;             // the acting player's presses in this turn
    std::vector<std::vector<std::string>> presses;  // per battle phase
    std::vector<std::string> shownNumbers;          // per battle phase, as the acting window showed it
    std::vector<std::array<std::array<tchar, 6>, 2>> unitsAfter;  // per battle phase
    Hasher hash;
    std::array<std::vector<Entry>, 2> transcripts;
    std::array<std::string, 2> warrior;  // the warrior number each window showed
    std::array<std::int32_t, 2> moneyAtStart{};  // each player's money when the duel began
    std::vector<std::string> typed;      // every battle number as its receiver typed it
    std::vector<int> senders;            // who posted each: 0 the requester, 1 the acceptor
    std::array<std::string, 2> idShown, setIdShown;  // as each window showed them
    std::string lastNumber;              // the battle number in play, for reports
    std::string report;
    int battlePhases = 0;
    int typosMade = 0;
    int goBacks = 0;
    bool lost = false;
    Coverage coverage;
    std::array<Snapshot, 2> marks;       // taken by the hooks below
    std::array<Control, 2> lastHidden{Control::Count, Control::Count};
    bool watchUpkeep = false;
    std::array<std::array<std::int32_t, kCatalogueSize>, 2> countsBefore{};
    // What each player's money and icon stock must be, from the duel start
    // on: only 盗む and 波動 change them before the end of the duel.
    struct Ledger {
        std::int32_t money = 0;
        std::array<std::int32_t, kCatalogueSize> stock{};
    };
    std::array<Ledger, 2> ledger;
    // What the end of the duel said it gave: each sum with the money it left,
    // and the consolation icon with its count.
    struct Settlement {
        bool read = false;
        bool fallen = false;
        std::vector<std::pair<std::int64_t, std::int64_t>> money;
        std::string icon;
        std::int64_t iconCount = -1;
    };
    std::array<Settlement, 2> settlement;
    std::array<tmy, 2> lastSave;
    std::array<int, 2> saves{};

    Program& of(int idx) { return idx == 0 ? *requester : *acceptor; }
    // The players mistype numbers (and may find out by the checks).
    bool typing() const { return settings.typos > 0 || !settings.checks; }
    static std::array<tchar, 6> unitsOfProgram(Program& p) {
        std::array<tchar, 6> u{};
        for (int k = 1; k <= 6; ++k) u[static_cast<std::size_t>(k - 1)] = p.duel.unit(k);
        return u;
    }
    int pick(int n) { return players.below(n); }

    void setUpPlayer(Program& p) {
        tmy& my = p.my;
        ResetToInitial(my);
        const auto& special = specialCards(cat);
        if (pick(7) == 0) {
            // Three equal cards, often with the icon that turns them.
            const Transformation& t = transformations()[static_cast<std::size_t>(pick(9))];
            my.deck.fill(t.card);
            if (t.icon != -1 && pick(3) != 0) my.icon_equip1 = t.icon;
        } else {
            for (std::int32_t& slot : my.deck)
                slot = pick(4) == 0 ? special[static_cast<std::size_t>(pick(static_cast<int>(special.size())))]
                                    : pick(kListedCards);
        }
        auto randomIcon = [&] { return pick(10) < 3 ? -1 : pick(kListedIcons); };
        if (my.icon_equip1 == -1) my.icon_equip1 = randomIcon();
        my.icon_equip2 = my.icon_equip1 != -1 && pick(8) == 0 ? my.icon_equip1 : randomIcon();
        if (pick(2) == 0) std::swap(my.icon_equip1, my.icon_equip2);
        for (int k = 0; k < 12; ++k) my.card_count[static_cast<std::size_t>(pick(kListedCards))] += 1 + pick(3);
        for (int k = 0; k < 4; ++k) my.icon_count[static_cast<std::size_t>(pick(kListedIcons))] += 1 + pick(99);
        my.money = pick(400);
        my.wins = pick(60);
        my.losses = pick(4) == 0 ? 95 + pick(10) : pick(60);
        my.duels = my.wins + my.losses + pick(5);
        my.last_won = pick(2);
        my.checksum = ComputeChecksum(my);
        p.duel.lossStreak = pick(12);
        p.pane.keepLog = settings.keepLog;
    }

    // A being's call ("召喚＞" + name) or a spirit's title, as both programs show it.
    void countSummonOrSpirit(const std::string& text) {
        static constexpr std::string_view kCall = "召喚＞";
        if (text.starts_with(kCall)) {
            for (std::size_t i = 0; i < kSummonTable.size(); ++i) {
                if (text.substr(kCall.size()) == kSummonTable[i].name) ++coverage.beings[i];
            }
            return;
        }
        for (std::size_t i = 0; i < kSpiritTable.size(); ++i) {
            if (text == kSpiritTable[i].title) ++coverage.spirits[i];
        }
    }

    // Folds what a program said, played and flashed into the hash.
    // Returns how many trap announcements it made.
    int fold(int idx) {
        Program& p = of(idx);
        int traps = 0;
        hash.number(idx);
        for (const Entry& e : p.pane.log) {
            hash.number(e.kind);
            hash.text(e.text);
            if (e.kind == Entry::Show && e.text == "<トラップ!!>") ++traps;
            if (idx == 0 && e.kind == Entry::Add && e.text.ends_with("達が融合した！！")) ++coverage.transformations[0];
            if (idx == 0 && e.kind == Entry::Show) countSummonOrSpirit(e.text);
        }
        for (const auto& [channel, file] : p.sound.calls) {
            hash.number(channel);
            hash.text(file);
        }
        for (const auto& f : p.view.flashes) {
            hash.number(f.unit);
            hash.number(static_cast<int>(f.colour));
        }
        for (std::size_t i = 0; i < p.view.animations.size(); ++i) {
            hash.number(static_cast<int>(p.view.animations[i]));
            hash.text(p.view.animationPictures[i]);
        }
        for (const std::string& n : p.view.notices) hash.text(n);
        for (const std::string& q : p.view.questions) hash.text(q);
        if (settings.keepTranscript) {
            auto& t = transcripts[static_cast<std::size_t>(idx)];
            t.insert(t.end(), p.pane.log.begin(), p.pane.log.end());
        }
        p.pane.log.clear();
        p.sound.calls.clear();
        p.view.flashes.clear();
        p.view.animations.clear();
        p.view.animationPictures.clear();
        p.view.notices.clear();
        p.view.questions.clear();
        return traps;
    }
    void foldBoth() {
        fold(0);
        fold(1);
    }

    std::string stateText(int idx) {
        Program& p = of(idx);
        const Duel& d = p.duel;
        std::ostringstream o;
        o << "  " << roleKey(roleOfParty(idx)) << " (role " << d.st.role << "): phase " << d.st.phase
          << ", turn " << d.st.turn << ", mode " << d.st.mode << ", icons own " << p.my.icon_equip1 << " "
          << p.my.icon_equip2 << ", opponent " << d.st.opponentIcons[0] << " " << d.st.opponentIcons[1] << "\n";
        for (int k : kAllUnits) o << "    " << k << ": " << unitText(d.unit(k)) << "\n";
        return o.str();
    }
    std::string transcriptTail(int idx) {
        const auto& log = of(idx).pane.log;
        std::ostringstream o;
        o << "  " << roleKey(roleOfParty(idx)) << " said in this step:\n";
        const std::size_t from = log.size() > 60 ? log.size() - 60 : 0;
        for (std::size_t i = from; i < log.size(); ++i) {
            if (log[i].kind == Entry::Wait) continue;
            std::string t = log[i].text;
            std::replace(t.begin(), t.end(), '\r', '|');
            o << "    " << (log[i].kind == Entry::Show ? "show " : "add  ") << t << "\n";
        }
        return o.str();
    }

    bool fail(std::uint64_t seed, const std::string& where, const std::string& detail) {
        std::ostringstream o;
        o << "DIVERGENCE seed " << seed << ", turn " << requester->duel.st.turn << " / "
          << acceptor->duel.st.turn;
        if (!lastNumber.empty()) o << ", battle number " << lastNumber;
        o << "\n  " << where << "\n" << detail << stateText(0) << stateText(1);
        if (settings.keepLog) o << transcriptTail(0) << transcriptTail(1);
        o << "  replay input of the requester's side:\n";
        std::istringstream chat(chatLog(kRequesterRole));
        for (std::string line; std::getline(chat, line);) o << "    " << line << "\n";
        report = o.str();
        foldBoth();
        return false;
    }

    std::string chatLog(int role) const {
        const int self = partyOfRole(role);
        std::ostringstream o;
        o << "role " << role << "\n";
        o << "own " << warrior[static_cast<std::size_t>(self)] << "\n";
        o << "opponent " << warrior[static_cast<std::size_t>(1 - self)] << "\n";
        o << "money " << moneyAtStart[static_cast<std::size_t>(self)] << "\n";
        // With typing mistakes: what this side's window played, the numbers
        // taken wrongly and the way back included.
        for (const std::string& n : typing() ? history[static_cast<std::size_t>(self)] : typed) o << n << "\n";
        return o.str();
    }

    // The player copies a warrior number into the spin edits (which clamp).
    void typeWarrior(Program& into, const std::string& shown) {
        PartyNumbers n;
        std::string why;
        if (!parseWarriorNumber(shown, &n, &why)) return;  // the check below reports it
        const Control spins[] = {Control::num1, Control::num2, Control::num3, Control::num4, Control::num5};
        const int values[] = {n.cards[0], n.cards[1], n.cards[2], n.icons[0], n.icons[1]};
        for (int i = 0; i < 5; ++i) into.view.setValue(spins[i], std::clamp(values[i], i < 3 ? 0 : -1, 199));
    }

    // What a player pastes of a shown ID: the whole text or its number part.
    std::string copyId(const std::string& shown, const char* prefix) {
        if (pick(2) == 0) return shown;
        const std::string p = prefix;
        return shown.starts_with(p) ? shown.substr(p.size()) : shown;
    }

    // The forms in which players post and type a battle number: the whole
    // line with its check, the number with its check, or the number alone
    // (as a player who types by hand sends it).
    std::string typedForm(const std::string& shown) {
        const BattleNumberEntry e = parseBattleNumberEntry(shown);
        const std::string digits = e.number;
        const std::string checked = e.check ? digits + "／照合：" + checkDigits(*e.check) : digits;
        switch (pick(20)) {
            case 0: case 1: case 2: case 3: case 4: return shown;
            case 5: case 6: return "【" + shown + "】";
            case 7: return " " + digits + " ";
            case 8: return fullWidthDigits(digits);
            case 9: case 10: return checked;
            default: return digits;
        }
    }

    // The acting player's turn: a unit, a target and a shown skill button, or
    // the pass. Returns false (with the report) if the window refused.
    bool choose(std::uint64_t seed, Program& x) {
        Duel& d = x.duel;
        // Now and then a player presses around first: on any own unit (the
        // window refuses one that may not act), again on an own unit, on an
        // enemy. A refused press changes nothing; the player goes on from
        // whatever the accepted ones chose.
        pressed.clear();
        auto actor = [&](int k) {
            pressed.push_back("my_cg" + std::to_string(k));
            chooseActingUnit(d, k);
        };
        auto target = [&](int k) {
            pressed.push_back("e_cg" + std::to_string(k - 3));
            chooseTarget(d, k);
        };
        if (pick(8) == 0) {
            actor(1 + pick(3));
            actor(1 + pick(3));
            if (pick(2) == 0) target(4 + pick(3));
        }
        bool pass = false;
        if (d.st.phase == phase::kChooseActor) {
            std::vector<int> actors;
            for (int k : unitsOf(Side::Own)) {
                const tchar& u = d.unit(k);
                if (!d.isAlive(k) || u.badStatus == status::kSleep || u.badStatus == status::kStone ||
                    u.badStatus == status::kJail || u.goodStatus == status::kBerserk)
                    continue;
                actors.push_back(k);
            }
            pass = actors.empty() || pick(14) == 0;
            if (!pass) {
                const int a = actors[static_cast<std::size_t>(pick(static_cast<int>(actors.size())))];
                actor(a);
                if (d.st.phase != phase::kChooseTarget)
                    return fail(seed, "the window refused its own unit " + std::to_string(a), "");
            }
        }
        if (!pass && d.st.phase == phase::kChooseTarget) {
            std::vector<int> targets;
            for (int k : unitsOf(Side::Opponent)) {
                if (d.isAlive(k)) targets.push_back(k);
            }
            if (targets.empty()) return fail(seed, "no living enemy on the acting side's turn", "");
            target(targets[static_cast<std::size_t>(pick(static_cast<int>(targets.size())))]);
            if (d.st.phase != phase::kChooseSkill) return fail(seed, "the window refused a living target", "");
        }
        if (!pass) {
            std::vector<Control> shown;
            if (x.view.isVisible(Control::waza_box2)) {
                for (const SkillButton& b : skillButtons()) {
                    if (x.view.isVisible(b.button)) shown.push_back(b.button);
                }
            }
            if (shown.empty() || pick(40) == 0) {
                pass = true;
            } else {
                const Control b = shown[static_cast<std::size_t>(pick(static_cast<int>(shown.size())))];
                pressed.emplace_back(controlName(b));
                skillButtonClick(d, b);
            }
        }
        if (pass) {
            if (!x.view.isVisible(Control::pass_b)) return fail(seed, "the pass button is not shown", "");
            pressed.emplace_back("pass_b");
            passTurn(d);
        }
        if (!x.view.isVisible(Control::ba_b) || d.st.phase != phase::kChooseSkill)
            return fail(seed, "no battle number after the choice", "");
        return true;
    }

    void countTraps(int traps, int skill, const std::array<int, 2>& defending) {
        if (traps == 0) return;
        std::vector<int> candidates;
        for (int icon : trapsOfSkill(skill)) {
            if (std::find(defending.begin(), defending.end(), icon) != defending.end()) candidates.push_back(icon);
        }
        if (static_cast<int>(candidates.size()) == traps) {
            for (int icon : candidates) ++coverage.traps[icon];
            return;
        }
        std::vector<int> held;
        for (int icon : defending) {
            if (isConcealedTrap(icon) && std::find(held.begin(), held.end(), icon) == held.end()) held.push_back(icon);
        }
        if (traps == 1 && held.size() == 1) {
            ++coverage.traps[held[0]];
            return;
        }
        coverage.traps[0] += static_cast<std::uint64_t>(traps);
    }

    void countTransformations() {
        const Duel& d = requester->duel;
        for (Side s : {Side::Own, Side::Opponent}) {
            const auto k = unitsOf(s);
            for (std::size_t i = 0; i < transformations().size(); ++i) {
                const Transformation& t = transformations()[i];
                if (d.unit(k[0]).name == t.name && d.unit(k[0]).card == t.card) ++coverage.transformations[i + 1];
            }
        }
    }

    // The hooks that take the mid-handler snapshots of a program.
    void watch(int idx) {
        Program& p = of(idx);
        const auto i = static_cast<std::size_t>(idx);
        p.host.onSave = [this, i, &p] {
            lastSave[i] = p.my;
            ++saves[i];
        };
        p.sound.onMusic = [this, i, &p](const std::string& name) {
            // The duel's music starts the duel start, right after the mode draw.
            if (!marks[i].taken && name.ends_with(".mid")) marks[i] = snapshotOf(p);
        };
        p.view.onVisible = [this, i, &p](Control c, bool visible) {
            // The upkeep begins by hiding both frames in a row; nothing else does.
            if (watchUpkeep && !visible && c == Control::squea_l2 && lastHidden[i] == Control::squea_l &&
                p.duel.battleRunning && !marks[i].taken)
                marks[i] = snapshotOf(p, true);
            lastHidden[i] = visible ? Control::Count : c;
        };
    }

    static std::string who(std::size_t i) { return std::string("the ") + roleKey(roleOfParty(static_cast<int>(i))); }

    // At the start of a battle phase's upkeep: each program holds the money
    // and icon stock its bookkeeping says (盗む: the acting player gains the
    // amount, the defending player loses it down to 0; 波動: the defending
    // player's icons go back to its stock), and the steal shows its own money.
    bool checkPlayerData(std::uint64_t seed, int xi, int skill, int digit, const std::array<int, 2>& defending) {
        const auto x = static_cast<std::size_t>(xi), y = 1 - x;
        bool stolen = false;
        const unsigned reached = reachOf(skill);
        if (reached & reaches::kMoney) {
            if (std::find(defending.begin(), defending.end(), icon::kProtector) != defending.end()) {
                ++coverage.moneyGuarded;
            } else {
                const std::int32_t amount = digit / 2 + 1;
                ledger[x].money = wrapAdd(ledger[x].money, amount);
                ledger[y].money = clampAtZero(wrapSub(ledger[y].money, amount));
                stolen = true;
                ++coverage.moneyStolen;
            }
        }
        if (reached & reaches::kIconStock) {
            for (int icon : defending) {
                if (icon < 0 || icon >= kSavedCounts) continue;
                ++ledger[y].stock[static_cast<std::size_t>(icon)];
                ++coverage.iconsReturned;
            }
            const std::array<int, 2> empty{-1, -1};
            if (marks[x].opponent != empty || marks[y].own != empty)
                return fail(seed, "after 波動 a view of the defending side's slots still holds an icon", "");
        }
        for (std::size_t i = 0; i < 2; ++i) {
            const Snapshot& m = marks[i];
            if (m.money != ledger[i].money)
                return fail(seed, who(i) + " holds " + std::to_string(m.money) + "円 where its bookkeeping says " +
                                      std::to_string(ledger[i].money) + "円", "");
            if (m.stock != ledger[i].stock) {
                std::ostringstream o;
                for (int k = 0; k < kCatalogueSize; ++k) {
                    const auto u = static_cast<std::size_t>(k);
                    if (m.stock[u] != ledger[i].stock[u])
                        o << "  icon " << k << ": " << m.stock[u] << " held, " << ledger[i].stock[u] << " booked\n";
                }
                return fail(seed, who(i) + "'s icon stock differs from its bookkeeping", o.str());
            }
            // With typing mistakes a battle's messages may come long before the
            // partner plays it alike; only the data are held then.
            if (!settings.keepLog || typing()) continue;
            int told = 0;
            for (const Entry& e : of(static_cast<int>(i)).pane.log) {
                if (!e.text.starts_with("お金を") || moneyShown(e.text) < 0) continue;
                ++told;
                if (moneyShown(e.text) != m.money)
                    return fail(seed, who(i) + " showed \"" + e.text + "\" holding " + std::to_string(m.money) + "円", "");
            }
            if (told != (stolen ? 1 : 0))
                return fail(seed, who(i) + " told of " + std::to_string(told) + " steals", "");
        }
        return true;
    }

    // What the end of the duel told each player it gave (before the logs go).
    void readSettlement() {
        for (std::size_t i = 0; i < 2; ++i) readSettlementOf(i);
    }
    void readSettlementOf(std::size_t i) {
        static constexpr std::string_view kGained = "円を入手した！";
        static constexpr std::string_view kIconGained = "なんとアイコン【";
        {
            Settlement& st = settlement[i];
            const Program& p = of(static_cast<int>(i));
            st = Settlement{};
            st.read = settings.keepLog;
            st.fallen = sideHpSum(p.duel, Side::Own) <= 0;
            const auto& log = p.pane.log;
            for (std::size_t e = 0; e < log.size(); ++e) {
                const std::string& t = log[e].text;
                if (const std::size_t at = t.find(kGained); at != std::string::npos)
                    st.money.emplace_back(numberBefore(t, at), moneyShown(t));
                if (t.starts_with(kIconGained)) {
                    const std::size_t end = t.find("】");
                    st.icon = t.substr(kIconGained.size(), end == std::string::npos ? 0 : end - kIconGained.size());
                    for (std::size_t n = e + 1; n < log.size() && st.iconCount < 0; ++n) {
                        if (log[n].text.starts_with("所持：")) st.iconCount = numberAt(log[n].text, std::string("所持：").size());
                    }
                }
            }
        }
    }

    // The last save of each program holds what its bookkeeping and the end
    // of the duel add up to: the money after the steals, less the one the
    // fallen pay, plus each sum it was told of; the icon stock after 波動,
    // plus the consolation icon. (The slots are held against the partner's
    // view above.)
    bool checkSaves(std::uint64_t seed, const std::array<int, 2>& savesBefore) {
        for (std::size_t i = 0; i < 2; ++i) {
            const std::string w = who(i);
            if (saves[i] <= savesBefore[i]) return fail(seed, w + " did not save at the end of the duel", "");
            const tmy& saved = lastSave[i];
            const Settlement& st = settlement[i];
            std::int64_t money = ledger[i].money;
            if (st.fallen && money > 0) --money;
            for (const auto& [gain, total] : st.money) {
                if (gain < 0 || total != money + gain)
                    return fail(seed, w + " told of " + std::to_string(gain) + "円 and " + std::to_string(total) +
                                          "円 in hand, after " + std::to_string(money) + "円", "");
                money = total;
            }
            if (st.read ? saved.money != money : saved.money < money)
                return fail(seed, w + " saved " + std::to_string(saved.money) + "円 where its bookkeeping says " +
                                      std::to_string(money) + "円", "");
            int changed = 0;
            for (int k = 0; k < kCatalogueSize; ++k) {
                const auto u = static_cast<std::size_t>(k);
                const std::int32_t got = saved.icon_count[u], booked = ledger[i].stock[u];
                if (got == booked) continue;
                ++changed;
                const bool consolation = got == booked + 1 && (!st.read || (cat.icon(k).name == st.icon && got == st.iconCount));
                if (!consolation)
                    return fail(seed, w + " saved " + std::to_string(got) + " of icon " + std::to_string(k) +
                                          " where its bookkeeping says " + std::to_string(booked), "");
            }
            if (changed > 1) return fail(seed, w + " saved " + std::to_string(changed) + " icons more than it booked", "");
            ++coverage.savesChecked;
        }
        return true;
    }

    // Both programs have played one battle phase (its sender xi, skill and
    // digit, the defending side's icons): the marks at the upkeep and the
    // tables after it are mirror images, and the player data as booked.
    bool battleChecked(std::uint64_t seed, int xi, int skill, int digit, const std::array<int, 2>& defending) {
        Program& a = *requester;
        Program& b = *acceptor;
        if (marks[0].taken != marks[1].taken) return fail(seed, "only one program reached the upkeep", "");
        if (marks[0].taken) {
            const std::string diff = mirrorDifference(marks[0], marks[1], true);
            if (!diff.empty()) return fail(seed, "after the battle phase, before the upkeep", diff);
        }
        const bool over = a.duel.st.phase == phase::kGameSet;
        const std::string diff = mirrorDifference(snapshotOf(a), snapshotOf(b), !over);
        if (!diff.empty() || !phasesFit(a.duel.st.phase, b.duel.st.phase))
            return fail(seed, "after the battle phase and the upkeep", diff);
        if (marks[0].taken) return checkPlayerData(seed, xi, skill, digit, defending);
        if (reachOf(skill) & kBooked) return fail(seed, "no upkeep after a skill that changes the player's data", "");
        return true;
    }

    bool run(std::uint64_t seed) {
        Program& a = *requester;
        Program& b = *acceptor;
        setUpPlayer(a);
        setUpPlayer(b);
        startSaves = {BuildMyDat(a.my), BuildMyDat(b.my)};
        watch(0);
        watch(1);

        // The requests, the party draw and the warrior numbers.
        for (int i = 0; i < 2; ++i) {
            Program& p = of(i);
            const std::string refusal = duelRequestRefusal(p.my, cat);
            if (!refusal.empty()) return fail(seed, "the duel request was refused: " + refusal, "");
            prepareDuelRequest(p.duel, roleOfParty(i));
            BeginDuelSetup(p.duel);
            if (!p.view.isVisible(Control::number_box) || !p.view.isVisible(Control::num_l2))
                return fail(seed, "the number entry did not open", "");
            warrior[static_cast<std::size_t>(i)] = p.view.text(Control::num_l2);
            countsBefore[static_cast<std::size_t>(i)] = p.my.card_count;
            moneyAtStart[static_cast<std::size_t>(i)] = p.my.money;
        }
        typeWarrior(b, warrior[0]);
        typeWarrior(a, warrior[1]);
        enterOpponentNumbers(a.duel);
        enterOpponentNumbers(b.duel);
        foldBoth();

        // The verification IDs, the mode draw and the duel start.
        idShown = {a.view.text(Control::kensyou_l), b.view.text(Control::kensyou_l)};
        a.view.setText(Control::kensyou_l2, copyId(b.view.text(Control::kensyou_l), "検証ＩＤ："));
        b.view.setText(Control::kensyou_l2, copyId(a.view.text(Control::kensyou_l), "検証ＩＤ："));
        marks = {};
        input_bClick(a.duel);
        input_bClick(b.duel);
        if (a.duel.ownId != b.duel.expectedId || b.duel.ownId != a.duel.expectedId)
            return fail(seed, "the verification IDs do not match", "");
        if (marks[0].taken != marks[1].taken)
            return fail(seed, "only one program started the duel's music", "");
        if (marks[0].taken) {
            const std::string diff = mirrorDifference(marks[0], marks[1], true);
            if (!diff.empty()) return fail(seed, "after the mode draw", diff);
        }
        const std::string started = mirrorDifference(snapshotOf(a), snapshotOf(b), true);
        if (!started.empty() || !phasesFit(a.duel.st.phase, b.duel.st.phase))
            return fail(seed, "after the duel start", started);
        for (std::size_t i = 0; i < 2; ++i) ledger[i] = {of(static_cast<int>(i)).my.money, of(static_cast<int>(i)).my.icon_count};
        ++coverage.modes[static_cast<std::size_t>(std::clamp(a.duel.st.mode, battle_mode::kNone, battle_mode::kCount))];
        countTransformations();
        foldBoth();

        if (typing()) {
            a.duel.checksOn = b.duel.checksOn = settings.checks;
            if (!typoTurns(seed)) return false;
            // A duel the mistakes split is counted as lost or, when its set
            // IDs happened to agree, as played; either way not a divergence.
            if (lost || diverged) return true;
            lastNumber.clear();
            return gameSet(seed);
        }

        // The turns.
        while (a.duel.st.phase != phase::kGameSet) {
            if (battlePhases >= kMaxBattlePhases)
                return fail(seed, "no game set after " + std::to_string(battlePhases) + " battle phases", "");
            const int xi = a.duel.st.phase == phase::kChooseActor ? 0 : 1;
            Program& x = of(xi);
            Program& y = of(1 - xi);
            if (!choose(seed, x)) return false;
            const std::string shown = x.view.text(Control::battle_num_l);
            lastNumber = shown + " from " + who(static_cast<std::size_t>(xi));
            const int skill = x.duel.st.skillNumber();
            ++coverage.skills[skill];
            const std::array<int, 2> defending = xi == 0 ? std::array<int, 2>{a.duel.st.opponentIcons[0], a.duel.st.opponentIcons[1]}
                                                          : std::array<int, 2>{a.my.icon_equip1, a.my.icon_equip2};
            const std::string typedText = typedForm(shown);
            typed.push_back(typedText);
            senders.push_back(xi);
            presses.push_back(pressed);
            shownNumbers.push_back(shown);

            if (settings.beforeBattlePhase) settings.beforeBattlePhase(a, b);
            marks = {};
            lastHidden = {Control::Count, Control::Count};
            watchUpkeep = true;
            const int turnBefore = x.duel.st.turn;
            const int digit = x.duel.st.randomDigit;
            ba_bClick(x.duel);
            if (x.duel.st.phase == phase::kChooseSkill) return fail(seed, "the acting program ran no battle phase", "");
            if (pick(12) == 0) {
                // A slip the window catches (the target digit 0 names no
                // unit); the player then types the number again.
                const std::string digits = senderNumber(x.duel.st).digits();
                y.view.setText(Control::battle_num_l, digits.substr(0, 1) + "0" + digits.substr(2));
                ba_bClick(y.duel);
                if (y.duel.st.phase != phase::kOpponentTurn || y.duel.battleRunning)
                    return fail(seed, "the receiving program took a number whose target digit is 0", "");
            }
            y.view.setText(Control::battle_num_l, typedText);
            ba_bClick(y.duel);
            watchUpkeep = false;
            if (y.duel.st.phase == phase::kOpponentTurn && y.duel.st.turn == turnBefore)
                return fail(seed, "the receiving program refused the number \"" + typedText + "\"", "");
            ++battlePhases;
            unitsAfter.push_back({unitsOfProgram(a), unitsOfProgram(b)});
            if (!battleChecked(seed, xi, skill, digit, defending)) return false;
            if (a.duel.st.phase == phase::kGameSet) readSettlement();
            countTraps(fold(0), skill, defending);
            fold(1);
        }
        lastNumber.clear();
        return gameSet(seed);
    }

    // --- Typing mistakes -----------------------------------------------------------

    // One digit typed wrongly, kept in the range its place takes.
    std::string mistype(const std::string& digits) {
        static constexpr int lo[] = {1, 4, 0, 0, 0};
        static constexpr int hi[] = {3, 6, 9, 9, 5};
        std::string out = digits;
        if (out.size() != 5) return out;
        const int at = pick(5);
        const int was = out[static_cast<std::size_t>(at)] - '0';
        int v = lo[at] + pick(hi[at] - lo[at]);  // one of the other values
        if (v >= was) ++v;
        out[static_cast<std::size_t>(at)] = static_cast<char>('0' + v);
        return out;
    }

    // What a receiving player pastes: the line with its check, as the copy
    // button gives it (now and then trimmed to the number and its check),
    // with one digit wrong at the settings' chance.
    std::string typedWithCheck(const std::string& shown, bool* wrong) {
        const BattleNumberEntry e = parseBattleNumberEntry(shown);
        std::string digits = e.number;
        *wrong = pick(1000000) < static_cast<int>(settings.typos * 1000000);
        if (*wrong) {
            digits = mistype(digits);
            ++typosMade;
        }
        const std::string check = e.check ? "／照合：" + checkDigits(*e.check) : std::string();
        const std::string line = "ターン" + std::to_string(e.turn.value_or(0)) + "／ＢＮ：" + digits + check;
        switch (pick(4)) {
            case 0: return "【" + line + "】";
            case 1: return digits + check;
            default: return line;
        }
    }

    enum class Took { Played, CheckRefused, Refused };

    // The receiver pastes the number and presses BATTLE PHASE; a number its
    // window refuses outright is pasted again.
    Took typeNumber(int ri, const std::string& shown, bool* wrong, std::string* text) {
        Program& r = of(ri);
        for (int attempt = 0; attempt < 20; ++attempt) {
            *text = typedWithCheck(shown, wrong);
            const int turnBefore = r.duel.st.turn;
            const std::size_t noticesBefore = r.view.notices.size();
            marks[static_cast<std::size_t>(ri)] = Snapshot{};
            r.view.setText(Control::battle_num_l, *text);
            ba_bClick(r.duel);
            PlayedSide::Step s{.kind = PlayedSide::Step::Typed, .text = *text};
            if (r.duel.st.phase != phase::kOpponentTurn || r.duel.st.turn != turnBefore) {
                history[static_cast<std::size_t>(ri)].push_back(*text);
                step(ri, s);
                return Took::Played;
            }
            if (r.view.notices.size() > noticesBefore && r.view.notices.back().starts_with(kCheckMismatchText)) {
                s.result = PlayedSide::Step::CheckRefused;
                step(ri, s);
                return Took::CheckRefused;
            }
            s.result = PlayedSide::Step::Refused;
            step(ri, s);
        }
        return Took::Refused;
    }

    // The turn a posted request names ("照合ちがい：ターンN から..."), 0 for none.
    static int requestedTurn(const std::string& notice) {
        const std::string key = "照合ちがい：ターン";
        const std::size_t at = notice.rfind(key);
        if (at == std::string::npos) return 0;
        const std::int64_t t = numberAt(notice, at + key.size());
        return t < 0 ? 0 : static_cast<int>(t);
    }

    // A battle as the two programs are to play it; its checks wait until the
    // receiver has played it as posted.
    struct Battle {
        int xi = 0;  // the sender
        int skill = 0, digit = 0;
        std::array<int, 2> defending{};
        Snapshot senderMark;
        std::vector<std::string> presses;
        std::string shown;
    };
    std::map<int, Battle> posted;  // per turn, the battle last posted
    // The room as the players wrote in it: every number posted, a refused
    // one and its repost included, and the requests to go back.
    std::vector<std::pair<int, std::string>> chatPosts;
    // Per program, what its window played: its own numbers as shown, the
    // received ones as typed, and "ひとつ前に戻る" where it went back.
    std::array<std::vector<std::string>, 2> history;
    std::array<std::vector<PlayedSide::Step>, 2> steps;  // see PlayedSide::Step
    void step(int i, PlayedSide::Step s) {
        const auto u = unitsOfProgram(of(i));
        for (std::size_t k = 0; k < 6; ++k) s.units[k] = u[k];
        steps[static_cast<std::size_t>(i)].push_back(std::move(s));
    }

    // Both programs have played `battle` alike: the checks the plain run
    // makes after every battle phase.
    bool battleAgreed(std::uint64_t seed, const Battle& battle, const std::string& text) {
        Program& a = *requester;
        Program& b = *acceptor;
        const auto x = static_cast<std::size_t>(battle.xi);
        typed.push_back(text);
        senders.push_back(battle.xi);
        presses.push_back(battle.presses);
        shownNumbers.push_back(battle.shown);
        ++battlePhases;
        unitsAfter.push_back({unitsOfProgram(a), unitsOfProgram(b)});
        if (diverged) return true;
        marks[x] = battle.senderMark;
        return battleChecked(seed, battle.xi, battle.skill, battle.digit, battle.defending);
    }

    // Program pi goes one battle back and pastes again the number it last
    // received, as its partner posted it.
    bool goBackAndPaste(std::uint64_t seed, int pi) {
        Program& p = of(pi);
        const int turn = turnToEnterAgain(p.duel);
        if (!canGoBack(p.duel)) return fail(seed, "the " + std::string(roleKey(roleOfParty(pi))) + " cannot go back", "");
        goBackClick(p.duel);
        ++goBacks;
        history[static_cast<std::size_t>(pi)].push_back(replay::kGoBackLine);
        step(pi, {.kind = PlayedSide::Step::Back});
        if (p.duel.st.phase != phase::kOpponentTurn || p.duel.st.turn != turn || p.duel.backup)
            return fail(seed, "going back did not return to the opponent's turn " + std::to_string(turn), "");
        if (!posted.count(turn)) return fail(seed, "nothing was posted on turn " + std::to_string(turn), "");
        fold(pi);  // what the undone battles said is gone with them
        return paste(seed, pi, turn);
    }

    // The receiver ri pastes the battle number posted on `turn`.
    bool paste(std::uint64_t seed, int ri, int turn) {
        const Battle battle = posted.at(turn);
        if (battle.xi != 1 - ri) return fail(seed, "a program was to paste its own number", "");
        bool wrong = false;
        std::string text;
        marks[static_cast<std::size_t>(ri)] = Snapshot{};
        watchUpkeep = true;
        const Took took = typeNumber(ri, battle.shown, &wrong, &text);
        watchUpkeep = false;
        if (took == Took::Refused) {
            if (!settings.checks) return loseDuel();
            return fail(seed, "the receiving program refuses the number \"" + battle.shown + "\" however it is pasted", "");
        }
        if (took == Took::CheckRefused) {
            // The receiver posts the request; its partner took the number
            // before this one wrongly and goes back.
            const int asked = requestedTurn(of(ri).view.notices.back());
            chatPosts.emplace_back(ri, goBackRequest(asked));
            if (asked == 0 || turnToEnterAgain(of(1 - ri).duel) != asked)
                return fail(seed, "the check refused a number, but the request names turn " + std::to_string(asked) +
                                      " where the partner would enter turn " +
                                      std::to_string(turnToEnterAgain(of(1 - ri).duel)) + " again", "");
            return goBackAndPaste(seed, 1 - ri);
        }
        if (wrong) {
            // The partner's next check catches it; without checks the two
            // duels go their own ways from here.
            if (!settings.checks) diverged = true;
            return true;
        }
        if (of(ri).duel.st.phase == phase::kGameSet) readSettlementOf(static_cast<std::size_t>(ri));
        return battleAgreed(seed, battle, text);
    }

    bool diverged = false;  // without checks: a number was taken wrongly

    bool loseDuel() {
        lost = true;
        return true;
    }

    // What the players find when they type each other's set IDs with their checks.
    bool setIdsMatch() const {
        const Duel& a = requester->duel;
        const Duel& b = acceptor->duel;
        return ownSetId(a) == b.expectedId && ownSetId(b) == a.expectedId &&
               battleCheck(a.checkBase) == battleCheck(b.checkBase);
    }

    // The turns, with typing mistakes and the players' way back from them.
    bool typoTurns(std::uint64_t seed) {
        Program& a = *requester;
        Program& b = *acceptor;
        for (int actions = 0;; ++actions) {
            if (lost) return true;
            if (actions >= 8 * kMaxBattlePhases)
                return fail(seed, "no game set after " + std::to_string(actions) + " numbers", "");
            const bool overA = a.duel.st.phase == phase::kGameSet;
            const bool overB = b.duel.st.phase == phase::kGameSet;
            if (overA || overB) {
                if (overA && overB && setIdsMatch()) return true;
                // Without checks only the set IDs are compared, as by a program without them.
                if (!settings.checks) {
                    const bool units = ownSetId(a.duel) == b.duel.expectedId && ownSetId(b.duel) == a.duel.expectedId;
                    return overA && overB && units ? true : loseDuel();
                }
                // The set IDs differ, or one duel has ended and the other not:
                // the program that received the last number goes back (the
                // game set says so in both windows).
                const int over = overA ? 0 : 1;
                const int ri = of(over).duel.checkBase.received ? over : 1 - over;
                if (!goBackAndPaste(seed, ri)) return false;
                continue;
            }
            const int xi = a.duel.st.phase == phase::kChooseActor ? 0 : 1;
            Program& x = of(xi);
            Program& y = of(1 - xi);
            if (x.duel.st.phase != phase::kChooseActor || y.duel.st.phase != phase::kOpponentTurn)
                return fail(seed, "neither program's turn (phases " + std::to_string(a.duel.st.phase) + " and " +
                                      std::to_string(b.duel.st.phase) + ")", "");
            if (!choose(seed, x)) return false;
            Battle battle;
            battle.xi = xi;
            battle.shown = x.view.text(Control::battle_num_l);
            battle.presses = pressed;
            battle.skill = x.duel.st.skillNumber();
            battle.digit = x.duel.st.randomDigit;
            battle.defending = xi == 0 ? std::array<int, 2>{a.duel.st.opponentIcons[0], a.duel.st.opponentIcons[1]}
                                       : std::array<int, 2>{a.my.icon_equip1, a.my.icon_equip2};
            lastNumber = battle.shown + " from " + who(static_cast<std::size_t>(xi));
            ++coverage.skills[battle.skill];
            const int turn = x.duel.st.turn;
            history[static_cast<std::size_t>(xi)].push_back(battle.shown);
            marks = {};
            lastHidden = {Control::Count, Control::Count};
            watchUpkeep = true;
            ba_bClick(x.duel);
            watchUpkeep = false;
            if (x.duel.st.phase == phase::kChooseSkill) return fail(seed, "the acting program ran no battle phase", "");
            step(xi, {.kind = PlayedSide::Step::Own, .presses = battle.presses, .text = battle.shown});
            if (x.duel.st.phase == phase::kGameSet) readSettlementOf(static_cast<std::size_t>(xi));
            battle.senderMark = marks[static_cast<std::size_t>(xi)];
            // Posted again after going back, it takes the place of the first post.
            posted[turn] = battle;
            chatPosts.emplace_back(xi, battle.shown);
            if (!paste(seed, 1 - xi, turn)) return false;
            foldBoth();
        }
    }


    bool gameSet(std::uint64_t seed) {
        Program& a = *requester;
        Program& b = *acceptor;
        const bool judged = a.duel.st.turn >= turnLimit(a.duel.finishedMode);
        const bool mutual = sideHpSum(a.duel, Side::Own) <= 0 && sideHpSum(a.duel, Side::Opponent) <= 0;
        const std::string shownA = a.view.text(Control::kensyou_l);
        const std::string shownB = b.view.text(Control::kensyou_l);
        setIdShown = {shownA, shownB};
        a.view.setText(Control::kensyou_l2, copyId(shownB, "セットID："));
        b.view.setText(Control::kensyou_l2, copyId(shownA, "セットID："));
        const int duelsA = a.my.duels, duelsB = b.my.duels;
        const std::array<int, 2> savesBefore = saves;
        input_bClick(a.duel);
        input_bClick(b.duel);
        if (!a.duel.newCardShown || !b.duel.newCardShown)
            return fail(seed, "the set IDs do not match: the requester shows \"" + shownA +
                                  "\", the acceptor \"" + shownB + "\"", "");
        if (a.my.duels != duelsA + 1 || b.my.duels != duelsB + 1)
            return fail(seed, "a program did not count the duel", "");
        if (a.my.last_won == b.my.last_won)
            return fail(seed, a.my.last_won ? "both programs won" : "both programs lost", "");

        // The winner holds what the loser gave up (nothing changes hands in
        // a mutual wipe-out).
        const int wi = a.my.last_won == 1 ? 0 : 1;
        if (!mutual) {
            Program& w = of(wi);
            std::map<int, int> won;
            ++won[w.duel.unit(4).card];
            if (w.duel.finishedMode == battle_mode::kHell) {
                ++won[w.duel.unit(5).card];
                ++won[w.duel.unit(6).card];
            }
            for (const auto& [card, n] : won) {
                const auto c = static_cast<std::size_t>(card);
                if (w.my.card_count[c] < countsBefore[static_cast<std::size_t>(wi)][c] + n)
                    return fail(seed, "the winner did not receive card " + std::to_string(card), "");
            }
        }
        end_bClick(a.duel);
        end_bClick(b.duel);
        if (a.host.returnsToMain != 1 || b.host.returnsToMain != 1)
            return fail(seed, "a program did not return to the main window", "");
        // Each save holds the equipment its partner last saw, with the icons
        // broken during the duel; only a loser (not in a mutual wipe-out) may
        // have lost more at the end, by its own draw.
        for (int i = 0; i < 2; ++i) {
            const Program& p = of(i);
            const Program& q = of(1 - i);
            const bool mayBreak = !mutual && p.my.last_won == 0;
            const std::array<int, 2> saved{p.my.icon_equip1, p.my.icon_equip2};
            for (std::size_t slot = 0; slot < 2; ++slot) {
                const int seen = q.duel.st.opponentIcons[slot];
                if (saved[slot] != seen && !(mayBreak && saved[slot] == -1))
                    return fail(seed, who(static_cast<std::size_t>(i)) + " saved icon " +
                                          std::to_string(saved[slot]) + " in slot " + std::to_string(slot + 1) +
                                          ", its partner saw " + std::to_string(seen), "");
            }
        }
        if (!checkSaves(seed, savesBefore)) return false;

        std::string end = judged ? (mutual ? "judgement, then mutual wipe-out" : "judgement")
                                 : (mutual ? "mutual wipe-out" : "wipe-out");
        ++coverage.ends[end];
        ++coverage.ends["won by " + who(static_cast<std::size_t>(wi))];
        foldBoth();
        for (const std::string& t : typed) hash.text(t);
        for (const std::string& w : warrior) hash.text(w);
        return true;
    }
};

DuelSim::DuelSim(const Catalogue& cat, std::uint64_t seed, SimSettings settings)
    : impl_(std::make_unique<Impl>(cat, seed, settings)), seed_(seed) {}

DuelSim::~DuelSim() = default;

bool DuelSim::run() {
    const bool ok = impl_->run(seed_);
    report_ = impl_->report;
    hash_ = impl_->hash.h;
    battlePhases_ = impl_->battlePhases;
    typosMade_ = impl_->typosMade;
    goBacks_ = impl_->goBacks;
    lost_ = impl_->lost;
    coverage_ = impl_->coverage;
    return ok;
}

Program& DuelSim::program(int role) { return impl_->of(partyOfRole(role)); }

std::string DuelSim::chatLog(int role) const { return impl_->chatLog(role); }

DuelSim::Posts DuelSim::posts() const {
    Posts p;
    p.warrior = impl_->warrior;
    p.verificationId = impl_->idShown;
    p.setId = impl_->setIdShown;
    if (impl_->typing()) {
        p.battle = impl_->chatPosts;
        return p;
    }
    for (std::size_t i = 0; i < impl_->typed.size(); ++i) p.battle.push_back({impl_->senders[i], impl_->typed[i]});
    return p;
}

DuelSim::PlayedSide DuelSim::side(int role) const {
    const auto self = static_cast<std::size_t>(partyOfRole(role));
    PlayedSide out;
    out.randomSeed = impl_->randomSeeds[self];
    out.save = impl_->startSaves[self];
    for (std::size_t i = 0; i < impl_->unitsAfter.size(); ++i) {
        PlayedSide::Phase ph;
        ph.own = static_cast<std::size_t>(impl_->senders[i]) == self;
        if (ph.own) {
            ph.presses = impl_->presses[i];
            ph.shown = impl_->shownNumbers[i];
        }
        ph.typed = impl_->typed[i];
        ph.units = impl_->unitsAfter[i][self];
        out.phases.push_back(std::move(ph));
    }
    out.steps = impl_->steps[self];
    return out;
}

const std::vector<RecordingMessagePane::Entry>& DuelSim::transcript(int role) const {
    return impl_->transcripts[static_cast<std::size_t>(partyOfRole(role))];
}

}  // namespace kolmar::sim
