#include "sim/room_log.h"

#include "data/random_source.h"
#include "replay/chat_log.h"

#include <array>
#include <cstdio>
#include <optional>

namespace kolmar::sim {
namespace {

using replay::ChatForm;
using replay::kAnswerPhrase;
using replay::kChallengePhrase;

constexpr const char* kNames[] = {"たろう", "はなこ", "ＫＥＮ", "みー", "Ryo", "ゆうき", "ぴょん吉", "ｶｲﾄ", "lunatic", "さくら"};
// Names as the apps allow them: spaces, brackets and colons where the form
// marks off the name; a Discord export names the account (no colon, an old
// one with its number); IRC nicks hold none of them.
constexpr const char* kAppNames[] = {"はな こ", "Ryo [JP]", "みー：JP", "[JP] さくら", "たろう 山田", "ＫＥＮ (JP)", "ぴょん吉: 2nd",
                                     "<ｶｲﾄ>", "lunatic", "ゆうき"};
constexpr const char* kExportNames[] = {"はな こ#1234", "Ryo [JP]#0042", "mii.jp", "[JP] さくら#7777", "たろう 山田#0420", "ken_",
                                        "ぴょん吉#3141", "<kaito>#0001", "lunatic", "yuuki"};
constexpr const char* kNicks[] = {"taro", "hanako", "Ryo[JP]", "ken^", "mii", "sakura_", "yuki|zz", "pyon", "kaito", "lunatic"};
constexpr const char* kOnlookers[] = {"観戦者A", "通りすがり", "moe"};
constexpr const char* kIrcOnlookers[] = {"kansen", "passerby", "moe"};
constexpr const char* kGreetings[] = {"こんばんは", "よろしくお願いします", "よろしく～", "はじめまして"};
constexpr const char* kDuringDuel[] = {"うわ", "いくよ", "それは痛い", "ちょっと待ってね", "24100でいい？", "あと3ターン",
                                       "ＢＮ間違えてない？", "了解", "ｗ"};
constexpr const char* kOnlookerTalk[] = {"がんばれー", "いい勝負", "12345", "観戦します"};
constexpr const char* kFarewells[] = {"ありがとうございました", "おつかれさまでした", "もう一戦どう？", "gg"};

template <std::size_t N>
const char* pickOf(SeededRandom& r, const char* const (&list)[N]) {
    return list[static_cast<std::size_t>(r.below(static_cast<int>(N)))];
}

bool irc(ChatForm app) {
    return app == ChatForm::Weechat || app == ChatForm::HexChat || app == ChatForm::Irssi || app == ChatForm::Mirc;
}

// ---- the calendar: the evening begins on Saturday 2 January 2027 --------

int daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Date {
    int y, m, d, weekday;  // weekday 0: Sunday
};

Date dateOf(int day) {
    int z = daysFromCivil(2027, 1, 2) + day;
    const int weekday = (z + 4) % 7;
    z += 719468;
    const int era = z / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp < 10 ? mp + 3 : mp - 9;
    return {yoe + era * 400 + (m <= 2), m, d, weekday};
}

constexpr const char* kWeekJa[] = {"日", "月", "火", "水", "木", "金", "土"};
constexpr const char* kWeekEn[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonthEn[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string two(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

struct When {
    int day = 0, minutes = 0, seconds = 0;
};

std::string clock24(const When& w) { return two(w.minutes / 60) + ":" + two(w.minutes % 60); }
std::string clockSeconds(const When& w) { return clock24(w) + ":" + two(w.seconds); }
std::string clock12(const When& w) {
    const int h = w.minutes / 60;
    return std::to_string(h % 12 == 0 ? 12 : h % 12) + ":" + two(w.minutes % 60) + (h < 12 ? " AM" : " PM");
}
std::string slashDate(const Date& d) { return std::to_string(d.y) + "/" + two(d.m) + "/" + two(d.d); }
// "Sat Jan 02 21:00:00 2027" (HexChat pads the day with a space).
std::string longStamp(const When& w, bool spacePadded) {
    const Date d = dateOf(w.day);
    const std::string day = spacePadded && d.d < 10 ? " " + std::to_string(d.d) : two(d.d);
    return std::string(kWeekEn[d.weekday]) + " " + kMonthEn[d.m - 1] + " " + day + " " + clockSeconds(w) + " " +
           std::to_string(d.y);
}

enum class Event { Join, Op, Action, Call, Quit };

struct Writer {
    SeededRandom& r;
    RoomLineForm form;
    int minutes;  // since midnight
    int seconds = 0;
    std::string out;
    // An app's form.
    ChatForm app = ChatForm::Lines;
    int day = 0;
    int locale = 0;            // which of the app's date styles
    std::string onlooker{}, op{};  // IRC: op is shown with "@" once opped
    bool opped = false;
    struct Message {
        std::string name;
        std::vector<std::string> lines;
        When at;
    };
    std::optional<Message> pending{};  // the forms with headers gather lines into one message
    std::string lastAuthor{};
    int messages = 0;
    int shownDay = -1;

    When now() const { return {day, minutes, seconds}; }
    void tick() {
        seconds += 5 + r.below(50);
        const int m = minutes + seconds / 60;
        day += m / (24 * 60);
        minutes = m % (24 * 60);
        seconds %= 60;
    }

    void line(const std::string& name, const std::string& text) {
        tick();
        if (app != ChatForm::Lines) {
            say(name, text);
            return;
        }
        const std::string clock = clock24(now());
        switch (form) {
            case RoomLineForm::Bracketed: out += "[" + clock + "] " + name + ": " + text; break;
            case RoomLineForm::Clock: out += clock + " " + name + ": " + text; break;
            case RoomLineForm::Arrow: out += name + "> " + text; break;
            case RoomLineForm::Angle: out += "<" + name + "> " + text; break;
            default: out += name + "：" + text; break;
        }
        out += "\n";
    }

    // ---- the apps -------------------------------------------------------
    bool gathers() const { return app == ChatForm::Line || app == ChatForm::DiscordExport || app == ChatForm::DiscordCopy; }

    void say(const std::string& name, const std::string& text) {
        // Two things said one after the other, sent as one message of several lines.
        if (gathers() && pending && pending->name == name && r.below(3) == 0) {
            pending->lines.push_back(text);
            return;
        }
        flush();
        pending = Message{name, {text}, now()};
    }

    void flush() {
        if (!pending) return;
        const Message m = std::move(*pending);
        pending.reset();
        ++messages;
        switch (app) {
            case ChatForm::Line: writeLine(m); break;
            case ChatForm::DiscordExport: writeExport(m); break;
            case ChatForm::DiscordCopy: writeCopy(m); break;
            default:
                for (const std::string& l : m.lines) ircLine(m.at, shownNick(m.name), l);
                break;
        }
        lastAuthor = m.name;
    }

    void lineDate(const When& w) {
        if (w.day == shownDay) return;
        const Date d = dateOf(w.day);
        out += std::string(shownDay >= 0 ? "\r\n" : "") + slashDate(d) + "(" + kWeekJa[d.weekday] + ")\r\n";
        shownDay = w.day;
    }
    void writeLine(const Message& m) {
        lineDate(m.at);
        out += clock24(m.at) + "\t" + m.name + "\t";
        if (m.lines.size() == 1) {
            out += m.lines[0];
        } else {
            // A message of several lines is quoted, a quote in it doubled.
            out += "\"";
            for (std::size_t i = 0; i < m.lines.size(); ++i) {
                if (i) out += "\r\n";
                for (char c : m.lines[i]) out += c == '"' ? std::string("\"\"") : std::string(1, c);
            }
            out += "\"";
        }
        out += "\r\n";
    }

    std::string exportStamp(const When& w) const {
        const Date d = dateOf(w.day);
        if (locale % 2 == 0)
            return std::to_string(d.m) + "/" + std::to_string(d.d) + "/" + std::to_string(d.y) + " " + clock12(w);
        return slashDate(d) + " " + std::to_string(w.minutes / 60) + ":" + two(w.minutes % 60);
    }
    void writeExport(const Message& m) {
        out += "[" + exportStamp(m.at) + "] " + m.name + (r.below(25) == 0 ? " (pinned)" : "") + "\n";
        for (const std::string& l : m.lines) out += l + "\n";
        out += "\n";
        // What the export lists after the words is no one's post.
        if (m.name == onlooker && r.below(3) == 0) out += "{Embed}\nhttps://example.com/kolmar\nKOLMAR 対戦の手引き\n\n";
        if (r.below(8) == 0) out += "{Reactions}\n\xF0\x9F\x91\x8D (2) \xF0\x9F\x8E\xAE\n";
        out += "\n";
    }

    std::string copyStamp(const When& w) const {
        const Date d = dateOf(w.day);
        switch (locale) {
            case 0: return "今日 " + clock24(w);
            case 1: return "Today at " + clock12(w);
            case 2: return slashDate(d) + " " + clock24(w);
            default: return two(d.m) + "/" + two(d.d) + "/" + std::to_string(d.y) + " " + clock12(w);
        }
    }
    void writeCopy(const Message& m) {
        // The window shows a header when the author changes, and now and
        // then between one author's messages.
        if (m.name != lastAuthor || r.below(2) == 0) out += m.name + " \u2014 " + copyStamp(m.at) + "\n";
        for (const std::string& l : m.lines) out += l + "\n";
    }

    std::string shownNick(const std::string& name) const { return opped && name == op ? "@" + name : name; }
    void ircLine(const When& w, const std::string& nick, const std::string& text) {
        const Date d = dateOf(w.day);
        switch (app) {
            case ChatForm::Weechat:
                out += std::to_string(d.y) + "-" + two(d.m) + "-" + two(d.d) + " " + clockSeconds(w) + "\t" +
                       (nick.empty() ? "" : nick + "\t") + text + "\n";
                break;
            case ChatForm::HexChat:
                out += std::string(kMonthEn[d.m - 1]) + " " + two(d.d) + " " + clockSeconds(w) + " " +
                       (nick.empty() ? "" : "<" + nick + ">\t") + text + "\n";
                break;
            case ChatForm::Irssi:
                if (w.day != shownDay && shownDay >= 0)
                    out += "--- Day changed " + std::string(kWeekEn[d.weekday]) + " " + kMonthEn[d.m - 1] + " " + two(d.d) + " " +
                           std::to_string(d.y) + "\n";
                shownDay = w.day;
                out += clock24(w) + " " + (nick.empty() ? "" : "<" + (nick[0] == '@' ? nick : " " + nick) + "> ") + text + "\n";
                break;
            default:
                out += "[" + clock24(w) + "] " + (nick.empty() ? "" : "<" + nick + "> ") + text + "\n";
                break;
        }
    }
    // A client's own line: no nick, the client's marks before it.
    void ircStatus(const std::string& weechat, const std::string& hexchat, const std::string& irssi, const std::string& mirc) {
        flush();
        tick();
        const std::string* text = app == ChatForm::Weechat ? &weechat : app == ChatForm::HexChat ? &hexchat
                                : app == ChatForm::Irssi ? &irssi : &mirc;
        ircLine(now(), "", *text);
    }

    void open() {
        const When w = now();
        switch (app) {
            case ChatForm::Line:
                out += "[LINE] KOLMAR対戦ルームのトーク履歴\r\n保存日時：" + slashDate(dateOf(1)) + " 05:00\r\n\r\n";
                break;
            case ChatForm::DiscordExport:
                out += std::string(62, '=') + "\nGuild: KOLMAR\nChannel: 対戦 / duel-room\nTopic: 一晩に何戦でも\n" +
                       std::string(62, '=') + "\n\n";
                break;
            case ChatForm::HexChat: out += "**** BEGIN LOGGING AT " + longStamp(w, true) + "\n\n"; break;
            case ChatForm::Irssi: out += "--- Log opened " + longStamp(w, false) + "\n"; shownDay = w.day; break;
            case ChatForm::Mirc: out += "Session Start: " + longStamp(w, false) + "\nSession Ident: #kolmar\n"; break;
            default: break;
        }
    }

    void event(Event e) {
        const std::string& who = e == Event::Op ? op : onlooker;
        const std::string host = " (~" + who + "@example.net)";
        if (irc(app)) {
            switch (e) {
                case Event::Join:
                    ircStatus("-->\t" + who + host + " has joined #kolmar", "-->\t" + who + host + " has joined #kolmar",
                              "-!- " + who + " [~" + who + "@example.net] has joined #kolmar", "* Joins: " + who + host);
                    break;
                case Event::Op:
                    ircStatus("--\tMode #kolmar [+o " + who + "] by ChanServ", "---\tChanServ gives channel operator status to " + who,
                              "-!- mode/#kolmar [+o " + who + "] by ChanServ", "* ChanServ sets mode: +o " + who);
                    opped = true;
                    break;
                case Event::Action:
                    ircStatus(" *\t" + who + " cheers", "*\t" + who + " cheers", " * " + who + " cheers", "* " + who + " cheers");
                    break;
                case Event::Quit:
                    ircStatus("<--\t" + who + host + " has quit (Quit: おやすみ)", "<--\t" + who + host + " has quit (Quit: おやすみ)",
                              "-!- " + who + " [~" + who + "@example.net] has quit [Quit: おやすみ]", "* Quits: " + who + host + " (Quit: おやすみ)");
                    break;
                case Event::Call: break;
            }
            return;
        }
        if (e == Event::Join && app == ChatForm::Line) {
            flush();
            tick();
            lineDate(now());
            out += clock24(now()) + "\t\t" + who + "がグループに参加しました。\r\n";
        } else if (e == Event::Join && app == ChatForm::DiscordExport) {
            line(who, "Joined the server.");
        } else if (e == Event::Call && app == ChatForm::DiscordCopy) {
            flush();
            tick();
            out += who + "\n started a call.\n \u2014 " + copyStamp(now()) + "\n";
            lastAuthor.clear();
        }
    }

    void close() {
        flush();
        tick();
        const When w = now();
        switch (app) {
            case ChatForm::DiscordExport: {
                std::string count = std::to_string(messages);
                for (int i = static_cast<int>(count.size()) - 3; i > 0; i -= 3) count.insert(static_cast<std::size_t>(i), ",");
                out += std::string(62, '=') + "\nExported " + count + " message(s)\n" + std::string(62, '=') + "\n";
                break;
            }
            case ChatForm::HexChat: out += "**** ENDING LOGGING AT " + longStamp(w, true) + "\n"; break;
            case ChatForm::Irssi: out += "--- Log closed " + longStamp(w, false) + "\n"; break;
            case ChatForm::Mirc: out += "Session Close: " + longStamp(w, false) + "\n"; break;
            default: break;
        }
    }
};

}  // namespace

std::string roomLog(const std::vector<DuelSim::Posts>& duels, std::uint64_t seed, ChatForm app,
                    std::array<std::string, 2>* names) {
    SeededRandom r(seed);
    const int first = r.below(10);
    const int second = (first + 1 + r.below(9)) % 10;
    const char* const* list = app == ChatForm::Lines           ? kNames
                              : app == ChatForm::DiscordExport ? kExportNames
                              : irc(app)                       ? kNicks
                                                               : kAppNames;
    const std::array<std::string, 2> people{list[first], list[second]};
    if (names) *names = people;
    const std::string onlooker = (irc(app) ? kIrcOnlookers : kOnlookers)[r.below(3)];
    Writer w{r, static_cast<RoomLineForm>(r.below(static_cast<int>(RoomLineForm::Count))), r.below(24 * 60), 0, {}};
    const bool inApp = app != ChatForm::Lines;
    if (inApp) {
        w.app = app;
        w.locale = r.below(4);
        w.onlooker = onlooker;
        w.op = people[static_cast<std::size_t>(r.below(2))];
        w.open();
        w.event(Event::Join);
    }

    w.line(people[0], pickOf(r, kGreetings));
    w.line(people[1], pickOf(r, kGreetings));
    if (inApp) {
        w.event(Event::Op);
        w.event(Event::Call);
    }
    for (const DuelSim::Posts& duel : duels) {
        // Who requests this duel.
        const int req = r.below(2);
        auto name = [&](int party) { return people[static_cast<std::size_t>(party == 0 ? req : 1 - req)]; };
        w.line(name(0), std::string(kChallengePhrase));
        if (r.below(4) == 0) w.line(onlooker, pickOf(r, kOnlookerTalk));
        w.line(name(1), std::string(kAnswerPhrase));
        const int firstPoster = r.below(2);
        for (int k : {firstPoster, 1 - firstPoster}) {
            w.line(name(k), duel.warrior[static_cast<std::size_t>(k)]);
            if (r.below(10) == 0) w.line(name(k), duel.warrior[static_cast<std::size_t>(k)]);
        }
        for (int k : {firstPoster, 1 - firstPoster}) w.line(name(k), duel.verificationId[static_cast<std::size_t>(k)]);

        std::array<std::string, 2> previous;  // each player's last number
        for (std::size_t i = 0; i < duel.battle.size(); ++i) {
            const auto& [sender, text] = duel.battle[i];
            const std::size_t s = static_cast<std::size_t>(sender);
            if (r.below(6) == 0) w.line(name(r.below(2)), pickOf(r, kDuringDuel));
            if (r.below(10) == 0) w.line(onlooker, pickOf(r, kOnlookerTalk));
            if (inApp && r.below(15) == 0) w.event(Event::Action);
            // An old number from the clipboard, pasted before the right one.
            if (!previous[s].empty() && r.below(12) == 0) w.line(name(sender), previous[s]);
            w.line(name(sender), text);
            if (r.below(10) == 0) w.line(name(sender), text);
            // The other one echoes it back (not after the last number, where
            // it would look like the first number of nothing).
            if (i + 1 < duel.battle.size() && r.below(12) == 0) w.line(name(1 - sender), text);
            previous[s] = text;
        }
        const int setFirst = r.below(2);
        for (int k : {setFirst, 1 - setFirst}) w.line(name(k), duel.setId[static_cast<std::size_t>(k)]);
        w.line(name(r.below(2)), pickOf(r, kFarewells));
    }
    if (inApp) {
        w.event(Event::Quit);
        w.close();
    }
    return w.out;
}

}  // namespace kolmar::sim
