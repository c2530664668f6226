// A process that saves over and over is killed (SIGKILL) at random moments;
// every time, dat/my.dat must load whole with a matching checksum and hold
// exactly one of the two states it was saving, never a mix, and 記録.txt
// must be one of the two whole record files. A process that plays duel after
// duel is killed the same way: the record of its drawn cards is either
// absent or whole, and with my.dat it always holds every card exactly once.
#include "../data/temp_game_dir.h"
#include "data/drawn_cards.h"
#include "data/player_data.h"
#include "data/rank.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

namespace kolmar {
namespace {

using test::TempGameDir;

// Two records that differ on lines all over the file.
tmy stateA() {
    tmy m;
    ResetToInitial(m);
    m.wins = 3;
    m.duels = 8;
    m.losses = 5;
    m.money = 120;
    m.reserved_text1 = "一つ目の記録";
    for (int s = 0; s < kDeckSlots; ++s) m.deck[static_cast<std::size_t>(s)] = s;
    for (int k = 0; k < kSavedCounts; ++k) m.card_count[static_cast<std::size_t>(k)] = k % 7;
    for (int i = 0; i < kSavedCounts; ++i) m.icon_count[static_cast<std::size_t>(i)] = i % 5;
    m.pass_used[3] = 1;
    m.icon_equip1 = 43;
    m.icon_equip2 = 44;
    return m;
}

tmy stateB() {
    tmy m;
    ResetToInitial(m);
    m.wins = 40;
    m.duels = 61;
    m.losses = 21;
    m.money = 250;
    m.reserved_text1 = "二つ目";
    for (int s = 0; s < kDeckSlots; ++s) m.deck[static_cast<std::size_t>(s)] = 100 + s;
    for (int k = 0; k < kSavedCounts; ++k) m.card_count[static_cast<std::size_t>(k)] = (k * 3) % 11 + 1;
    for (int i = 0; i < kSavedCounts; ++i) m.icon_count[static_cast<std::size_t>(i)] = (i * 7) % 13 + 1;
    m.pass_used[17] = 1;
    m.icon_equip1 = 60;
    m.icon_equip2 = -1;
    return m;
}

bool sameRecord(const tmy& a, const tmy& b) {
    return a.wins == b.wins && a.duels == b.duels && a.losses == b.losses && a.money == b.money &&
           a.reserved_text1 == b.reserved_text1 && a.deck == b.deck && a.card_count == b.card_count &&
           a.icon_count == b.icon_count && a.pass_used == b.pass_used && a.icon_equip1 == b.icon_equip1 &&
           a.icon_equip2 == b.icon_equip2;
}

// Runs `work` in a child process until it is killed (SIGKILL) at a random
// moment within about two cycles, `kills` times; `check(n)` looks at what
// each kill left. `work` signals through `ready` once it has begun.
template <class Work, class Check>
void killAtRandomMoments(int kills, std::chrono::nanoseconds cycle, Work work, Check check) {
    const long spreadUs =
        std::max<long>(50, std::chrono::duration_cast<std::chrono::microseconds>(2 * cycle).count());
    std::mt19937 rng(20240607);
    std::uniform_int_distribution<long> delay(0, spreadUs);
    for (int n = 0; n < kills; ++n) {
        int pipeFd[2];
        ASSERT_EQ(pipe(pipeFd), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipeFd[0]);
            work(pipeFd[1]);
            _exit(4);
        }
        close(pipeFd[1]);
        char c = 0;
        ASSERT_EQ(read(pipeFd[0], &c, 1), 1) << "the working process did not start";
        close(pipeFd[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << n;
        check(n);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

void signalReady(int ready) {
    if (write(ready, "r", 1) != 1) _exit(3);
}

// Saves a, b, a, b, ... until killed.
[[noreturn]] void saveForever(const GamePaths& paths, const tmy& a, const tmy& b, int ready) {
    GameData g;
    g.paths = paths;
    for (unsigned i = 0;; ++i) {
        g.my = i % 2 ? b : a;
        SaveData(g);
        if (i == 0) signalReady(ready);
    }
}

TEST(CrashSafety, AKilledSaveLeavesTheOldOrTheNewRecordNeverAMix) {
    TempGameDir dir;
    dir.installFixtures();
    GameData first;
    first.paths.root = dir.root();
    const tmy a = stateA(), b = stateB();
    first.my = a;
    ASSERT_TRUE(SaveData(first).errors.empty());
    const std::string recordA = BuildRecordFile(a), recordB = BuildRecordFile(b);

    // How long one save takes here: the kills are spread over about two.
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) SaveData(first);
    const auto perSave = (std::chrono::steady_clock::now() - t0) / 5;

    constexpr int kKills = 300;
    int seenA = 0, seenB = 0, killedMidWrite = 0;
    killAtRandomMoments(
        kKills, perSave, [&](int ready) { saveForever(first.paths, a, b, ready); },
        [&](int n) {
            if (std::filesystem::exists(dir.dat("my.dat.tmp"))) ++killedMidWrite;
            GameData g;
            g.paths.root = dir.root();
            const LoadResult r = LoadData(g);
            ASSERT_TRUE(r.ok && r.myDatComplete) << "kill " << n << ": " << r.error;
            ASSERT_TRUE(r.replaced.empty()) << "kill " << n;
            ASSERT_TRUE(ChecksumMatches(g.my)) << "kill " << n;
            const bool isA = sameRecord(g.my, a), isB = sameRecord(g.my, b);
            ASSERT_TRUE(isA || isB) << "kill " << n << ": a mix of both records";
            seenA += isA;
            seenB += isB;
            const std::string record = dir.read(g.paths.recordFile());
            ASSERT_TRUE(record == recordA || record == recordB) << "kill " << n << ": 記録.txt is not whole";
        });
    // The kills did land inside saves, and on both sides of a rename.
    EXPECT_GT(killedMidWrite, 0);
    EXPECT_GT(seenA, 0);
    EXPECT_GT(seenB, 0);
    std::printf("%d kills, one save %ld us: %d inside a write; then A %d times, B %d times\n", kKills,
                static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(perSave).count()),
                killedMidWrite, seenA, seenB);
}

// One duel after another as the game keeps them: three cards drawn (the
// record written), the duel start saved, the cards put back and saved (the
// record removed).
void duelCycle(GameData& g, DrawnCardsKeeper& keeper, unsigned i) {
    const tmy full = g.my;
    DrawnCards d;
    const unsigned offsets[] = {0, 3, 7};
    for (std::size_t p = 0; p < 3; ++p) {
        const int slot = static_cast<int>((i + offsets[p]) % kDeckSlots);
        d.deckSlots[p] = slot;
        d.cards[p] = full.deck[static_cast<std::size_t>(slot)];
        g.my.deck[static_cast<std::size_t>(slot)] = -1;
    }
    keeper.cardsOut(g, d);
    keeper.beforeSave(g);
    SaveData(g);
    keeper.afterSave(g);
    g.my.deck = full.deck;
    ++g.my.duels;
    keeper.cardsBack();
    keeper.beforeSave(g);
    SaveData(g);
    keeper.afterSave(g);
}

TEST(CrashSafety, AKillInADuelLeavesNoRecordOrAWholeOneAndNoCardLost) {
    TempGameDir dir;
    dir.installFixtures();
    GameData g;
    g.paths.root = dir.root();
    g.my = stateA();
    ASSERT_TRUE(SaveData(g).errors.empty());
    const auto deck = g.my.deck;

    DrawnCardsKeeper timing;
    const auto t0 = std::chrono::steady_clock::now();
    for (unsigned i = 0; i < 5; ++i) duelCycle(g, timing, i);
    const auto perCycle = (std::chrono::steady_clock::now() - t0) / 5;

    constexpr int kKills = 300;
    int counted = 0, stale = 0, midRecordWrite = 0;
    killAtRandomMoments(
        kKills, perCycle,
        [&](int ready) {
            DrawnCardsKeeper keeper;
            for (unsigned i = 0;; ++i) {
                duelCycle(g, keeper, i);
                if (i == 0) signalReady(ready);
            }
        },
        [&](int n) {
            if (std::filesystem::exists(dir.dat("duel_cards.dat.tmp"))) ++midRecordWrite;
            const bool present = std::filesystem::exists(g.paths.drawnCardsRecord());
            const DrawnCardsFile f = readDrawnCardsRecord(*PlayerFiles(g));
            ASSERT_NE(f.state, DrawnCardsFile::State::Damaged) << "kill " << n << ": a record cut short";
            // What the next start does: a record that names my.dat puts its
            // cards back; any other is only removed. Either way the deck is whole.
            tmy saved;
            ASSERT_TRUE(ParseMyDat(dir.read(g.paths.myDat()), saved, nullptr, nullptr)) << "kill " << n;
            if (present && recordNamesSave(f.record, dir.read(g.paths.myDat()))) {
                ++counted;
                for (std::size_t p = 0; p < 3; ++p) {
                    std::int32_t& slot = saved.deck[static_cast<std::size_t>(f.record.drawn.deckSlots[p])];
                    ASSERT_EQ(slot, -1) << "kill " << n;
                    slot = f.record.drawn.cards[p];
                }
            } else if (present) {
                ++stale;
            }
            ASSERT_EQ(saved.deck, deck) << "kill " << n << ": a card lost or doubled";
            std::filesystem::remove(g.paths.drawnCardsRecord());
        });
    // The kills landed in every part of the cycle.
    EXPECT_GT(counted, 0);
    EXPECT_GT(stale, 0);
    EXPECT_GT(midRecordWrite, 0);
    std::printf("%d kills, one duel %ld us: record counted %d, stale %d, inside its write %d\n", kKills,
                static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(perCycle).count()),
                counted, stale, midRecordWrite);
}

}  // namespace
}  // namespace kolmar
