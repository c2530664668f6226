#include "replay/chat_judge.h"

#include "duel/battle/battle_check.h"
#include "duel/battle/battle_number.h"

#include "data/json.h"
#include "duel/battle/battle_modes.h"
#include "duel/battle/game_set.h"
#include "duel/battle/roles.h"
#include "duel/battle/unit_pictures.h"
#include "duel/setup/verification.h"
#include "duel/present/options.h"
#include "duel/present/status_display.h"

#include <algorithm>
#include <map>

namespace kolmar::replay {
namespace {

using Kind = ChatPost::Kind;
using Entry = RecordingMessagePane::Entry;

constexpr Control kIconLabels[] = {Control::icon_l1, Control::icon_l2, Control::icon_l3, Control::icon_l4};

std::string lineRef(int line) { return std::to_string(line) + "行目"; }

PostedValue postedOf(const ChatPost& p) { return PostedValue{true, p.idShown, p.id, p.line, p.text, p.idText, p.check}; }

bool sameWarrior(const PartyNumbers& a, const PartyNumbers& b) { return a.cards == b.cards && a.icons == b.icons; }

// A number set aside that its player did not correct at once (with a played
// number for the same turn before the other player posted one): where a log
// can first go wrong.
struct Suspect {
    int line, turn, party;
    bool correctable = true;
    int later = 0;  // battle numbers posted since
};

// The duel being read, and what it needs until its replays start.
struct Work {
    JudgedDuel duel;
    std::array<std::unique_ptr<Replay>, 2> sides;  // the requester's, the acceptor's; null until the start
    std::vector<ChatParty> people;   // in order of appearance, at most two
    int requester = -1;              // index into people; -1 while unknown
    int challengeLine = 0;
    bool answered = false;
    bool started = false;
    bool unreadable = false;
    std::string unreadableWhy;
    std::vector<PostedValue> unnamedIds, unnamedSetIds;
    std::map<int, ChatPost> pending;       // turn -> a number posted early
    std::vector<ReplayBattleLine> playedLines;
    std::array<std::size_t, 2> cursor{};   // messages already given to a step
    std::vector<Suspect> suspects;
};

}  // namespace

struct ChatJudge::Impl {
    Impl(const Catalogue& c, ChatJudgeOptions o) : cat(c), options(std::move(o)) {}

    const Catalogue& cat;
    ChatJudgeOptions options;
    ChatJudge* judge = nullptr;
    ChatJudge::Sink sink;
    ChatLogReader* reader = nullptr;
    bool named = false;
    ChatLogPosition lineStart;   // of the post being handled
    int nextIndex = 0;
    bool done = false;           // the one duel asked for has ended

    std::optional<Work> cur;

    JudgedDuel& duel() { return cur->duel; }
    const JudgedDuel& duel() const { return cur->duel; }
    Replay& side(int k) const { return *cur->sides[static_cast<std::size_t>(k)]; }

    // ---- notes ----------------------------------------------------------
    void note(const ChatPost& p, std::string text, std::string detail = {}) {
        ChatNote n{p.line, p.text, std::move(text), std::move(detail)};
        (cur ? duel().notes : judge->notes_).add(std::move(n));
    }
    std::string speakerName(const std::string& s) const { return s.empty() ? std::string("（名前なし）") : "「" + s + "」"; }
    std::string who(int party) const {
        const std::string& n = duel().parties[static_cast<std::size_t>(party)].name;
        return n.empty() ? std::string(roleWord(roleOfParty(party))) : "「" + n + "」";
    }

    // ---- duels ----------------------------------------------------------
    void openDuel(int line) {
        cur.emplace();
        JudgedDuel& d = duel();
        d.index = nextIndex++;
        d.start = lineStart;
        d.firstLine = d.lastLine = line;
        d.hasSteps = options.only.has_value() || options.stepDuels < 0 || d.index < options.stepDuels;
    }
    bool over() const { return cur && cur->started && side(0).over(); }

    // In a log without names everyone is "": the people are told apart by
    // what they post.
    int personOf(const std::string& speaker) const {
        if (!named) return -1;
        for (std::size_t i = 0; i < cur->people.size(); ++i) {
            if (cur->people[i].name == speaker) return static_cast<int>(i);
        }
        return -1;
    }
    int addPerson(const std::string& speaker) {
        cur->people.push_back(ChatParty{});
        cur->people.back().name = speaker;
        return static_cast<int>(cur->people.size()) - 1;
    }
    // After the start: 0 requester, 1 acceptor, -1 someone else. Without
    // names every number is the acting player's.
    int partyOf(const std::string& speaker) const {
        if (!named) return actor();
        for (int k = 0; k < 2; ++k) {
            if (duel().parties[static_cast<std::size_t>(k)].name == speaker) return k;
        }
        return -1;
    }
    int actor() const { return side(0).ownTurn() ? 0 : 1; }

    void onChallenge(const ChatPost& p) {
        if (cur && over()) closeDuel();
        if (cur && cur->started) {
            if (named && partyOf(p.speaker) < 0) {
                note(p, speakerName(p.speaker) + "の申しこみですが、このルームではデュエルが進行中です（同時に２つは進行できません）。無視しました");
                return;
            }
            note(p, "対戦者が新しく申しこんだので、このデュエルはここで終わったものとします");
            closeDuel();
        }
        if (!named) {
            // Nobody is named: the challenge says a duel begins, not whose
            // warrior number is whose (the IDs tell that).
            if (cur && cur->challengeLine) {
                note(p, "申しこみの繰り返しです");
                return;
            }
            if (!cur) openDuel(p.line);
            cur->challengeLine = p.line;
            return;
        }
        if (cur) {
            const int who = personOf(p.speaker);
            if (cur->requester >= 0 && who == cur->requester) {
                note(p, "申しこみの繰り返しです");
                return;
            }
            if (cur->requester >= 0) {
                note(p, speakerName(p.speaker) + "も申しこんでいます：最初に申しこんだ" +
                            speakerName(cur->people[static_cast<std::size_t>(cur->requester)].name) +
                            "を申しこみ側とします（両方が申しこんだのなら検証ＩＤは合いません）");
                if (who < 0 && cur->people.size() < 2) addPerson(p.speaker);
                return;
            }
            if (who >= 0 || cur->people.size() < 2) {
                cur->requester = who >= 0 ? who : addPerson(p.speaker);
                cur->challengeLine = p.line;
                return;
            }
            note(p, speakerName(p.speaker) + "は対戦者の二人ではありません。無視しました");
            return;
        }
        openDuel(p.line);
        cur->requester = addPerson(p.speaker);
        cur->challengeLine = p.line;
    }

    void onAnswer(const ChatPost& p) {
        if (!cur || cur->started || !cur->challengeLine) {
            note(p, cur && cur->started ? "デュエルが始まった後の受諾です。無視しました" : "受ける申しこみがありません。無視しました");
            return;
        }
        const int who = personOf(p.speaker);
        if (named && who == cur->requester) {
            note(p, "申しこんだ本人の受諾です。無視しました");
            return;
        }
        if (cur->answered) {
            note(p, "受諾の繰り返しです");
            return;
        }
        if (named && who < 0 && cur->people.size() >= 2) {
            note(p, speakerName(p.speaker) + "は対戦者の二人ではありません。無視しました");
            return;
        }
        if (named && who < 0) addPerson(p.speaker);
        cur->answered = true;
    }

    void onRefusal(const ChatPost& p) {
        if (!cur || cur->started || !cur->challengeLine || cur->answered ||
            (named && personOf(p.speaker) == cur->requester)) {
            note(p, "断る申しこみがありません。無視しました");
            return;
        }
        note(p, speakerName(p.speaker) + "が申しこみを断りました");
        // The refused challenge holds no duel; its notes stay with the log.
        for (ChatNote& n : duel().notes.kept) judge->notes_.add(std::move(n));
        --nextIndex;
        cur.reset();
    }

    void onWarrior(const ChatPost& p) {
        if (cur && over()) closeDuel();
        if (!cur) openDuel(p.line);
        if (cur->started) {
            note(p, "デュエルが始まった後の戦士ナンバーです。無視しました");
            return;
        }
        int who = -1;
        if (named) {
            who = personOf(p.speaker);
        } else {
            for (std::size_t i = 0; i < cur->people.size(); ++i) {
                if (cur->people[i].hasWarrior && sameWarrior(cur->people[i].warrior, p.warrior)) who = static_cast<int>(i);
            }
            if (who < 0) {
                for (std::size_t i = 0; i < cur->people.size() && who < 0; ++i) {
                    if (!cur->people[i].hasWarrior) who = static_cast<int>(i);
                }
            }
        }
        if (who < 0) {
            if (cur->people.size() >= 2) {
                note(p, named ? speakerName(p.speaker) + "は対戦者の二人ではありません。無視しました"
                                   : "三つ目の戦士ナンバーです（名前のないログでは誰のものか分かりません）。無視しました");
                return;
            }
            who = addPerson(p.speaker);
            if (named && cur->challengeLine && !cur->answered)
                note(p, speakerName(p.speaker) + "を受け側とします（受諾の言葉はありませんが、戦士ナンバーを出しています）");
        }
        ChatParty& person = cur->people[static_cast<std::size_t>(who)];
        if (person.hasWarrior) {
            if (sameWarrior(person.warrior, p.warrior)) {
                note(p, lineRef(person.warriorLine) + "と同じ戦士ナンバーの繰り返しです");
                return;
            }
            note(p, lineRef(person.warriorLine) + "の戦士ナンバーを、この新しいものに置き換えます");
        }
        person.hasWarrior = true;
        person.warrior = p.warrior;
        person.warriorLine = p.line;
        person.warriorText = p.text;
    }

    void onId(const ChatPost& p) {
        if (!cur || cur->started) {
            note(p, cur ? "デュエルが始まった後の検証ＩＤです。無視しました" : "デュエルの外の検証ＩＤです。無視しました");
            return;
        }
        const PostedValue v = postedOf(p);
        if (!named) {
            cur->unnamedIds.push_back(v);
            return;
        }
        const int who = personOf(p.speaker);
        if (who < 0) {
            note(p, speakerName(p.speaker) + "は対戦者の二人ではありません。無視しました");
            return;
        }
        keepLast(cur->people[static_cast<std::size_t>(who)].id, p, "検証ＩＤ", "（入力し直した後のＩＤ）");
    }

    // The last one posted counts; the note says what it repeats or replaces.
    void keepLast(PostedValue& slot, const ChatPost& p, const char* what, const char* why = "") {
        if (slot.posted)
            note(p, slot.number == p.idText || (p.idShown && slot.is(p.id))
                        ? lineRef(slot.line) + "と同じ" + what + "の繰り返しです"
                        : lineRef(slot.line) + "の" + what + "を、この新しいものに置き換えます" + why);
        slot = postedOf(p);
    }

    void onSetId(const ChatPost& p) {
        if (!cur || !cur->started) {
            note(p, "始まったデュエルのないセットIDです。無視しました");
            return;
        }
        const PostedValue v = postedOf(p);
        if (!named) {
            cur->unnamedSetIds.push_back(v);
            return;
        }
        const int k = partyOf(p.speaker);
        if (k < 0) {
            note(p, speakerName(p.speaker) + "は対戦者の二人ではありません。無視しました");
            return;
        }
        keepLast(duel().parties[static_cast<std::size_t>(k)].setId, p, "セットID");
        duel().lastLine = std::max(duel().lastLine, p.line);
    }

    // ---- the start ------------------------------------------------------
    // Roles from the challenge, else --requester, else the one way round in
    // which the posted IDs fit the warrior numbers.
    bool decideRoles() {
        JudgedDuel& d = duel();
        if (cur->requester >= 0) {
            d.rolesFrom = cur->challengeLine ? "申しこみの言葉（" + lineRef(cur->challengeLine) + "）"
                                             : std::string("--requester");
            return true;
        }
        if (!options.requester.empty() && named) {
            for (std::size_t i = 0; i < cur->people.size(); ++i) {
                if (cur->people[i].name == options.requester) {
                    cur->requester = static_cast<int>(i);
                    d.rolesFrom = "--requester";
                    return true;
                }
            }
        }
        int fitting = -1, fits = 0;
        for (int a = 0; a < 2; ++a) {
            const ChatParty& r = cur->people[static_cast<std::size_t>(a)];
            const ChatParty& q = cur->people[static_cast<std::size_t>(1 - a)];
            const std::int32_t idR = VerificationId(kRequesterRole, r.warrior, q.warrior, cat);
            const std::int32_t idQ = VerificationId(kAcceptorRole, q.warrior, r.warrior, cat);
            bool fit = false;
            if (named) {
                fit = r.id.is(idR) || q.id.is(idQ);
            } else {
                for (const PostedValue& v : cur->unnamedIds) fit = fit || v.is(idR) || v.is(idQ);
            }
            if (fit) {
                fitting = a;
                ++fits;
            }
        }
        if (fits == 1) {
            cur->requester = fitting;
            d.rolesFrom = "検証ＩＤ（どちら向きなら戦士ナンバーに合うか）";
            return true;
        }
        if (!named) {
            cur->requester = 0;
            d.rolesFrom = "先に出た戦士ナンバー（申しこみの言葉も合う検証ＩＤもないので仮定）";
            return true;
        }
        cur->unreadableWhy = options.requester.empty()
                                 ? "申しこみの言葉がなく、どちらが申しこんだか分かりません（--requester 名前 で指定して下さい）"
                                 : "--requester の「" + options.requester + "」は対戦者の二人にいません";
        return false;
    }

    bool start(int line) {
        JudgedDuel& d = duel();
        if (cur->people.size() < 2 || !cur->people[0].hasWarrior || !cur->people[1].hasWarrior) return false;
        if (!decideRoles()) {
            cur->unreadable = true;
            return false;
        }
        d.parties[0] = cur->people[static_cast<std::size_t>(cur->requester)];
        d.parties[1] = cur->people[static_cast<std::size_t>(1 - cur->requester)];
        for (int k = 0; k < 2; ++k) {
            auto& side = cur->sides[static_cast<std::size_t>(k)];
            side = newSide();
            const ChatParty& self = d.parties[static_cast<std::size_t>(k)];
            const ChatParty& other = d.parties[static_cast<std::size_t>(1 - k)];
            if (!side->begin(roleOfParty(k), self.warrior, other.warrior, line)) {
                cur->unreadable = true;
                cur->unreadableWhy = "デュエルが始まりません（" + side->refusal() + "）";
                return false;
            }
        }
        cur->started = true;
        if (!named) assignUnnamed(cur->unnamedIds, [](ChatParty& p) -> PostedValue& { return p.id; },
                                       [&](int k) { return side(k).verificationId(); });
        for (int k = 0; k < 2; ++k) {
            const PostedValue& id = d.parties[static_cast<std::size_t>(k)].id;
            const std::int32_t shown = side(k).verificationId();
            if (!id.posted) {
                d.missing.push_back(who(k) + "の検証ＩＤ");
            } else if (!id.is(shown)) {
                d.findings.push_back({id.line, id.text,
                                      who(k) + (id.shownForm ? "の検証ＩＤが二つの戦士ナンバーに合いません"
                                                             : "の検証ＩＤは画面が出さない形の数字です") +
                                          "（その画面は " + VerificationIdText(shown) + " を出すはずです）",
                                      {}});
            }
        }
        snapshot(ChatStep{});
        return true;
    }

    // A replay that records the messages only for the duels that keep steps.
    std::unique_ptr<Replay> newSide() const {
        auto r = std::make_unique<Replay>(cat, options.seed);
        r->program().pane.keepLog = duel().hasSteps;
        return r;
    }

    // Without names a posted ID belongs to the side whose program shows it;
    // one that no side shows is a finding.
    template <class Field, class Shown>
    void assignUnnamed(const std::vector<PostedValue>& posted, Field field, Shown shown) {
        JudgedDuel& d = duel();
        for (const PostedValue& v : posted) {
            bool used = false;
            for (int k = 0; k < 2; ++k) {
                PostedValue& slot = field(d.parties[static_cast<std::size_t>(k)]);
                if (v.is(shown(k)) && !slot.posted) {
                    slot = v;
                    used = true;
                }
            }
            if (!used) {
                bool repeat = false;
                for (int k = 0; k < 2; ++k) {
                    const PostedValue& slot = field(d.parties[static_cast<std::size_t>(k)]);
                    repeat = repeat || (slot.posted && slot.text == v.text);
                }
                if (!repeat)
                    d.findings.push_back({v.line, v.text,
                                          v.shownForm ? "どちらの画面も出さないはずの値です" : "画面が出さない形の数字です", {}});
            }
        }
    }

    // ---- battle numbers -------------------------------------------------
    const JudgedDuel::Played* playedAt(int turn) const {
        for (const auto& p : duel().played) {
            if (p.turn == turn) return &p;
        }
        return nullptr;
    }
    const JudgedDuel::Played* latestSame(const std::string& number, int party) const {
        const JudgedDuel::Played* found = nullptr;
        for (const auto& p : duel().played) {
            if (p.number == number && (party < 0 || p.party == party)) found = &p;
        }
        return found;
    }
    // Whether the same player posts another battle number before the other
    // one posts any. Without names: whether any battle number follows.
    bool postsAgainFirst(int party) const {
        ChatLogReader ahead = *reader;
        for (ChatPost q; ahead.next(&q);) {
            if (q.kind == Kind::Challenge) return false;
            if (q.kind != Kind::BattleNumber) continue;
            if (!named) return true;
            const int k = partyOf(q.speaker);
            if (k == party) return true;
            if (k >= 0) return false;
        }
        return false;
    }

    void onBattleNumber(const ChatPost& p) {
        if (!cur) {
            note(p, "デュエルの外のバトルナンバーです。無視しました");
            return;
        }
        if (cur->unreadable) return;
        if (!cur->started) {
            if (named && personOf(p.speaker) < 0) {
                note(p, speakerName(p.speaker) + "は対戦者の二人ではありません。無視しました");
                return;
            }
            if (!start(p.line)) {
                if (cur->unreadable) return;
                note(p, "二人の戦士ナンバーがそろう前のバトルナンバーです。無視しました");
                return;
            }
        }
        duel().lastLine = std::max(duel().lastLine, p.line);
        if (over()) {
            const auto* same = latestSame(p.number, -1);
            note(p, same ? lineRef(same->line) + "の数字の貼り直しです（ゲームセットの後）。無視しました"
                         : "ゲームセットの後のバトルナンバーです。無視しました");
            return;
        }
        const int k = partyOf(p.speaker);
        if (k < 0) {
            note(p, speakerName(p.speaker) + "は対戦者の二人ではありません。無視しました");
            return;
        }
        // The other player moving on ends the chance to correct a number;
        // without names, any number after the next one does.
        for (Suspect& x : cur->suspects)
            x.correctable = x.correctable && (named ? x.party == k : ++x.later <= 1);
        const int turn = side(0).turn();
        const int mover = actor();
        if (p.turn) {
            const int n = *p.turn;
            if (n < turn) {
                const auto* before = playedAt(n);
                if (before && before->number == p.number)
                    note(p, before->party == k ? lineRef(before->line) + "の繰り返しです"
                                               : lineRef(before->line) + "の相手の数字の引用です。無視しました");
                else
                    note(p, "ターン" + std::to_string(n) + "はすでに" + (before ? lineRef(before->line) + "で" : std::string()) +
                                "進んでいます（受け側の画面は別のターンの文字を受け付けません）。無視しました");
                return;
            }
            if (n > turn) {
                const int owner = (n - turn) % 2 == 0 ? mover : 1 - mover;
                if (named && owner != k) {
                    note(p, "ターン" + std::to_string(n) + "は" + who(k) + "の手番ではありません。無視しました");
                } else if (cur->pending.count(n)) {
                    note(p, "ターン" + std::to_string(n) + "の数字はすでに" + lineRef(cur->pending[n].line) +
                                "にあります。無視しました");
                } else {
                    cur->pending[n] = p;
                }
                return;
            }
            if (k != mover) {
                note(p, who(k) + "の手番ではありません（相手の数字の引用）。無視しました");
                return;
            }
        } else if (k != mover) {
            const auto* same = latestSame(p.number, -1);
            note(p, same ? lineRef(same->line) + "の数字の繰り返しです（" + who(k) + "の手番ではありません）。無視しました"
                         : who(k) + "の手番ではありません。無視しました");
            return;
        } else if (const auto* same = latestSame(p.number, -1); same && postsAgainFirst(k)) {
            if (!named) {
                note(p, lineRef(same->line) + "と同じ数字で、後に別の数字が続きます（名前のないログ）：繰り返しとして無視しました");
                return;
            }
            note(p, lineRef(same->line) + (same->party == k ? "と同じ数字で、" : "の相手の数字と同じで、") + who(k) +
                        "は相手より先に別の数字を出しています：" + (same->party == k ? "古い数字の貼り直し" : "相手の数字の引用") +
                        "として無視しました");
            return;
        }
        play(p);
    }

    void play(const ChatPost& p) {
        JudgedDuel& d = duel();
        const int s = actor(), r = 1 - s;
        const int turn = side(0).turn();
        ReplayBattleLine b;
        b.line = p.line;
        b.text = p.message;
        b.number = p.number;
        b.turn = p.turn;
        b.check = p.check;
        if (const auto why = side(r).receivingRefusal(b)) {
            note(p, "受け側の画面が受け付けない数字です。無視しました", *why);
            cur->suspects.push_back({p.line, turn, s});
            return;
        }
        Replay& sender = side(s);
        const CheckBase base = sender.program().duel.checkBase;
        if (!sender.play(b)) {
            if (sender.refusal().starts_with(kCheckMismatchText)) {
                // Made by a window that had parted from the duel: its player
                // goes back and posts this turn again, which takes its place.
                note(p, std::string(kCheckMismatchText) +
                            (base.played ? who(s) + "の画面が、ターン" + std::to_string(base.turn) + "の" + who(r) +
                                               "の数字を正しく受け取っていません"
                                         : who(s) + "の画面は、デュエルの始めから食いちがっています") +
                            "。無視しました",
                     sender.refusal());
            } else {
                note(p, who(s) + "の画面はこの数字を出せません。無視しました", sender.refusal());
            }
            cur->suspects.push_back({p.line, turn, s});
            rebuild(s);
            return;
        }
        Replay& receiver = side(r);
        if (!receiver.play(b)) {
            d.findings.push_back({p.line, p.text, "受け側の画面がこの数字を受け付けません", receiver.refusal()});
            return;
        }
        d.played.push_back({turn, s, p.line, p.number, p.text});
        std::erase_if(cur->suspects,
                      [&](const Suspect& x) { return x.correctable && x.turn == turn && x.party == s; });
        cur->playedLines.push_back(b);
        ChatStep step;
        step.line = p.line;
        step.text = p.text;
        step.party = s;
        step.turn = turn;
        step.number = p.number;
        snapshot(std::move(step));
        // A number posted early for the turn that now begins.
        if (!over()) {
            const auto early = cur->pending.find(side(0).turn());
            if (early != cur->pending.end()) {
                const ChatPost q = std::move(early->second);
                cur->pending.erase(early);
                const int k = partyOf(q.speaker);
                if (k == actor()) {
                    note(q, "ターン" + std::to_string(*q.turn) + "が来たところでこの数字を使いました（先に出ていた数字）");
                    play(q);
                } else {
                    note(q, who(k) + "の手番ではありません。無視しました");
                }
            }
        }
    }

    // A number the acting window refused left it mid-choice: the side is
    // played again from the start.
    void rebuild(int s) {
        JudgedDuel& d = duel();
        auto& side = cur->sides[static_cast<std::size_t>(s)];
        side = newSide();
        const ChatParty& self = d.parties[static_cast<std::size_t>(s)];
        const ChatParty& other = d.parties[static_cast<std::size_t>(1 - s)];
        side->begin(roleOfParty(s), self.warrior, other.warrior, 0);
        for (const ReplayBattleLine& b : cur->playedLines) side->play(b);
        cur->cursor[static_cast<std::size_t>(s)] = side->program().pane.log.size();
    }

    void snapshot(ChatStep step) {
        JudgedDuel& d = duel();
        if (!d.hasSteps) return;
        for (int k = 0; k < 2; ++k) {
            Program& p = side(k).program();
            Duel& duel = p.duel;
            refreshStatusDisplay(duel);
            SpectatorText(duel);
            ProgramView& v = step.views[static_cast<std::size_t>(k)];
            v.mode = side(k).mode();
            v.turn = duel.st.turn;
            v.phase = duel.st.phase;
            const char* label = battleModeLabel(v.mode);
            v.modeLabel = label ? label : "";
            v.turnLabel = p.view.text(Control::turn_l);
            v.music = p.view.text(Control::music_l2);
            for (int k : kAllUnits) {
                ProgramView::Unit& unit = v.units[static_cast<std::size_t>(k - 1)];
                unit.unit = duel.unit(k);
                unit.label = p.view.text(unitStatusControl(k));
                unit.picture = p.view.state(unitPictureControl(k)).picture;
            }
            for (int i = 0; i < 4; ++i) v.iconLabels[static_cast<std::size_t>(i)] = p.view.text(kIconLabels[i]);
            v.spectator = {p.view.text(Control::jyoukyou1), p.view.text(Control::jyoukyou2)};
            const auto& log = p.pane.log;
            for (std::size_t i = cur->cursor[static_cast<std::size_t>(k)]; i < log.size(); ++i) {
                if (log[i].kind == Entry::Wait || log[i].text.empty()) continue;
                v.messages.push_back({log[i].kind == Entry::Show, log[i].text});
            }
            cur->cursor[static_cast<std::size_t>(k)] = log.size();
        }
        d.steps.push_back(std::move(step));
    }

    // ---- the end of a duel ----------------------------------------------
    void closeDuel() {
        JudgedDuel& d = duel();
        if (!cur->started && !cur->unreadable) start(d.lastLine);
        for (const auto& [turn, q] : cur->pending)
            d.notes.add(ChatNote{q.line, q.text, "ターン" + std::to_string(turn) + "まで進まなかったので使われませんでした", {}});
        if (!cur->started) {
            d.verdict = "unreadable";
            d.summary = cur->unreadable ? cur->unreadableWhy : std::string("二人の戦士ナンバーがそろっていません");
            if (!cur->unreadable) {
                d.parties[0] = cur->people.size() > 0 ? cur->people[0] : ChatParty{};
                d.parties[1] = cur->people.size() > 1 ? cur->people[1] : ChatParty{};
            }
            finish();
            return;
        }
        const bool ended = over();
        if (!named && ended)
            assignUnnamed(cur->unnamedSetIds, [](ChatParty& p) -> PostedValue& { return p.setId; },
                          [&](int k) { return ownSetId(side(k).program().duel); });
        for (int k = 0; k < 2; ++k) {
            const PostedValue& id = d.parties[static_cast<std::size_t>(k)].setId;
            if (!ended) continue;
            const std::int32_t shown = ownSetId(side(k).program().duel);
            if (!id.posted) {
                d.missing.push_back(who(k) + "のセットID");
            } else if (!id.is(shown)) {
                d.findings.push_back({id.line, id.text,
                                      who(k) + (id.shownForm ? "のセットIDがログの数字に合いません"
                                                             : "のセットIDは画面が出さない形の数字です") +
                                          "（その画面は セットID：" + std::to_string(shown) + " を出すはずです）",
                                      {}});
            } else if (const CheckBase& base = side(k).program().duel.checkBase;
                       id.check && *id.check != battleCheck(base)) {
                // The units agree, but the window took the last number
                // otherwise than it was posted.
                d.findings.push_back({id.line, id.text,
                                      std::string(kCheckMismatchText) + who(k) + "のセットIDの照合が合いません（その画面は 照合：" +
                                          checkDigits(battleCheck(base)) + " を出すはずです）：" +
                                          (base.received ? who(k) + "の画面が、ターン" + std::to_string(base.turn) + "の" +
                                                               who(1 - k) + "の数字を正しく受け取っていません"
                                                         : who(1 - k) + "の画面が、ターン" + std::to_string(base.turn) + "の" +
                                                               who(k) + "の数字を正しく受け取っていません"),
                                      {}});
            }
        }
        if (!ended) {
            std::vector<PostedValue> posted = cur->unnamedSetIds;
            for (const ChatParty& p : d.parties) {
                if (p.setId.posted) posted.push_back(p.setId);
            }
            std::sort(posted.begin(), posted.end(), [](const PostedValue& a, const PostedValue& b) { return a.line < b.line; });
            if (!posted.empty()) {
                d.findings.push_back({posted.front().line, posted.front().text,
                                      "セットIDが出ていますが、ログの数字ではデュエルが終わりません", {}});
            } else {
                d.missing.insert(d.missing.begin(), "ゲームセットまでのバトルナンバー（ターン" +
                                                        std::to_string(side(0).turn()) + "で止まっています）");
            }
        }
        std::sort(d.findings.begin(), d.findings.end(), [](const ChatNote& a, const ChatNote& b) { return a.line < b.line; });
        std::stable_sort(d.notes.kept.begin(), d.notes.kept.end(),
                         [](const ChatNote& a, const ChatNote& b) { return a.line < b.line; });
        if (!d.findings.empty()) {
            d.verdict = "contradiction";
            d.partsAt = d.findings.front();
            // A number set aside and never replaced, before the finding, is
            // where the log first went wrong.
            for (const ChatNote& n : d.notes.kept) {
                const bool suspect = std::any_of(cur->suspects.begin(), cur->suspects.end(),
                                                 [&](const Suspect& x) { return x.line == n.line; });
                if (suspect && n.line < d.partsAt->line) {
                    d.partsAt = n;
                    break;
                }
            }
            d.summary = "矛盾があります：" + lineRef(d.partsAt->line) + "で食い違っています（" + d.partsAt->note + "）";
        } else if (ended && std::none_of(d.missing.begin(), d.missing.end(),
                                         [](const std::string& m) { return m.ends_with("セットID"); })) {
            d.verdict = "clean";
            d.summary = "矛盾はありません：二人のセットIDはログの数字が示すとおりです";
        } else {
            d.verdict = "incomplete";
            std::string list;
            for (const std::string& m : d.missing) list += (list.empty() ? "" : "、") + m;
            d.summary = "証明できません：ログに" + list + "がありません";
        }
        finish();
    }

    // Where both programs ended goes with the duel; the programs do not.
    void finish() {
        JudgedDuel& d = duel();
        for (int k = 0; k < 2; ++k) {
            if (!cur->sides[static_cast<std::size_t>(k)] || !cur->started) continue;
            const Replay& r = side(k);
            const Duel& du = r.program().duel;
            ProgramEnd& e = d.ends[static_cast<std::size_t>(k)];
            e.started = true;
            e.over = r.over();
            e.verificationId = r.verificationId();
            e.setId = e.over ? ownSetId(du) : 0;
            e.result = r.result();
            e.mode = r.mode();
            e.turn = r.turn();
            for (int k : kAllUnits) e.units[static_cast<std::size_t>(k - 1)] = du.unit(k);
        }
        judge->count(d);
        if (sink) {
            sink(std::move(d));
        } else {
            judge->kept_.push_back(std::move(d));
        }
        cur.reset();
        done = options.only.has_value();
    }

    void run() {
        for (ChatPost p;;) {
            lineStart = reader->position();
            if (done || !reader->next(&p)) break;
            ++judge->posts_;
            if (cur) duel().lastLine = std::max(duel().lastLine, p.line);
            switch (p.kind) {
                case Kind::Challenge: onChallenge(p); break;
                case Kind::Answer: onAnswer(p); break;
                case Kind::Refusal: onRefusal(p); break;
                case Kind::Warrior: onWarrior(p); break;
                case Kind::VerificationId: onId(p); break;
                case Kind::BattleNumber: onBattleNumber(p); break;
                case Kind::SetId: onSetId(p); break;
                case Kind::Unreadable:
                    note(p, "UTF-8 としても Shift_JIS としても読めない文字がある行です。読める所まで読み、書かれたことは使いませんでした");
                    break;
                case Kind::Malformed:
                    note(p, "画面が出す文字のようですが、その形になっていません。読まずにおきました");
                    break;
            }
            if (judge->progress_ && (judge->posts_ & 1023) == 0)
                judge->progress_(reader->done(), reader->size(), judge->duelCount_);
        }
        if (cur && !done) closeDuel();
    }
};

void ChatNotes::add(ChatNote n) {
    if (kept.size() < kKept) {
        kept.push_back(std::move(n));
    } else {
        ++leftOut;
    }
}

int JudgedDuel::winner() const {
    if (!ends[0].over) return -1;
    return ends[0].result.ends_with("won") ? 0 : 1;
}

ChatJudge::ChatJudge(const Catalogue& cat, ChatJudgeOptions options)
    : impl_(std::make_unique<Impl>(cat, std::move(options))) {}

ChatJudge::~ChatJudge() = default;

bool ChatJudge::judge(std::string_view bytes, std::string* error, Sink sink) {
    ChatLogReader reader;
    if (!reader.open(bytes, error)) return false;
    judge(reader, std::move(sink));
    return true;
}

void ChatJudge::judge(ChatLogReader& reader, Sink sink) {
    info_ = reader.info();
    Impl& m = *impl_;
    m.judge = this;
    m.sink = std::move(sink);
    m.reader = &reader;
    m.named = info_.named;
    m.nextIndex = m.options.firstIndex;
    if (m.options.only) reader.seek(*m.options.only);
    m.run();
    if (progress_) progress_(reader.size(), reader.size(), duelCount_);
}

void ChatJudge::count(const JudgedDuel& d) {
    if (duelCount_ == 0) {
        first_ = d;
        first_.steps.clear();
    }
    ++duelCount_;
    clean_ += d.verdict == "clean";
    const bool contradiction = d.verdict == "contradiction";
    contradictions_ += contradiction;
    if (d.verdict != "clean" && (flawed_ < 0 || (contradiction && !flawedIsContradiction_))) {
        flawed_ = d.index;
        flawedIsContradiction_ = contradiction;
        flawedSummary_ = d.summary;
    }
}

std::string ChatJudge::verdict() const {
    if (contradictions_ > 0) return "contradiction";
    return duelCount_ > 0 && clean_ == duelCount_ ? "clean" : "incomplete";
}

const char* verdictWord(const std::string& verdict) {
    if (verdict == "clean") return "矛盾なし";
    if (verdict == "contradiction") return "矛盾あり";
    if (verdict == "incomplete") return "証明できません";
    return "読めません";
}

const char* resultWord(const std::string& result) {
    if (result == "won") return "勝ち";
    if (result == "lost") return "負け";
    if (result == "mutual-won") return "勝ち（相打ち）";
    if (result == "mutual-lost") return "負け（相打ち）";
    return "—";
}

std::string tooLargeReason(std::size_t bytes) {
    return "ログが大きすぎます（" + std::to_string((bytes + (1 << 20) - 1) >> 20) + " MiB）。読めるのは " +
           std::to_string(kMaxChatLogBytes >> 20) + " MiB までです：一晩のルームのログはずっと小さいはずです";
}

std::string partyName(const JudgedDuel& d, int party) {
    const std::string& n = d.parties[static_cast<std::size_t>(party)].name;
    return n.empty() ? std::string(roleWord(roleOfParty(party))) : n;
}

std::string duelTitle(const JudgedDuel& d) { return "デュエル" + std::to_string(d.index + 1); }

std::string winnerText(const JudgedDuel& d) {
    const int w = d.winner();
    if (w < 0) return {};
    const bool mutual = d.ends[0].result.starts_with("mutual");
    const std::string& n = d.parties[static_cast<std::size_t>(w)].name;
    const std::string role = roleWord(roleOfParty(w));
    return (n.empty() ? role : n + "（" + role + "）") + "の勝ち" + (mutual ? "（相打ち）" : "");
}

std::string formText(const ChatLogInfo& info) {
    if (info.mixedForms) return "いくつかの形が混ざったログ（1行ずつ読みました）";
    return chatFormLabel(info.form);
}

std::string headline(const ChatJudge& j) {
    const int n = j.duelCount();
    if (n == 0) return "ログにデュエルが見つかりません";
    if (const JudgedDuel* d = j.single()) return d->summary;
    const std::string all = std::to_string(n) + "戦";
    if (j.verdict() == "clean") return all + "すべてに矛盾はありません";
    const std::string first = "デュエル" + std::to_string(j.firstFlawed() + 1) + "：" + j.flawedSummary();
    if (j.verdict() == "contradiction") return all + "のうち" + std::to_string(j.contradictionCount()) + "戦に矛盾があります。" + first;
    return all + "のうち" + std::to_string(n - j.cleanCount()) + "戦は証明できません。" + first;
}

int ChatJudge::exitStatus() const {
    const std::string v = verdict();
    return v == "clean" ? 0 : v == "contradiction" ? 1 : 2;
}

}  // namespace kolmar::replay
