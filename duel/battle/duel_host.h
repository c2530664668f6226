#pragma once
// The main window as the duel sees it: saving, the music switch, the one-shot
// buttons of the START screen, and coming back after the duel.
#include "data/drawn_cards.h"

#include <functional>
#include <string>

namespace kolmar {

class DuelHost {
public:
    virtual ~DuelHost() = default;
    // SaveData; errors are shown by the host and never stop the duel. True
    // when my.dat was written.
    virtual bool saveData() = 0;
    virtual bool bgmOn() const = 0;
    virtual void setBgmOn(bool on) = 0;
    virtual void showShopButton() = 0;
    virtual void showGouseiButton() = 0;
    // Going one battle back takes back the SHOP that battle's end offered.
    virtual bool shopOffered() const = 0;
    virtual void withdrawShopButton() = 0;
    // Hide the duel window, show the main window with its START screen.
    virtual void returnToMain() = 0;
    // The program ends (closing the duel window ends it).
    virtual void quitProgram() = 0;
    // The three drawn cards have left the deck; later they are back (in the
    // deck, handed over or burnt: the next save holds what became of them).
    // A host with a disk keeps them in a record beside the save meanwhile;
    // false when it cannot, for then a crash in the duel would lose them.
    virtual bool cardsDrawn(const DrawnCards& drawn) = 0;
    virtual void cardsBack() = 0;
    // The duel did not start after all: its cards are back in the deck and
    // nothing was shown to post. The duel window goes, the screen it was
    // started from comes back, and the host says why.
    virtual void duelNotStarted() = 0;
};

// For tests and tools: counts what was asked.
class RecordingDuelHost final : public DuelHost {
public:
    bool saveData() override {
        ++saves;
        if (onSave) onSave();
        return savesLand;
    }
    bool bgmOn() const override { return bgm; }
    void setBgmOn(bool on) override { bgm = on; }
    void showShopButton() override { shopShown = true; }
    bool shopOffered() const override { return shopShown; }
    void withdrawShopButton() override { shopShown = false; }
    void showGouseiButton() override { gouseiShown = true; }
    void returnToMain() override { ++returnsToMain; }
    void quitProgram() override { quit = true; }
    bool cardsDrawn(const DrawnCards& d) override {
        drawn = d;
        ++draws;
        return keepsCards;
    }
    void cardsBack() override { ++backs; }
    void duelNotStarted() override { ++notStarted; }

    int saves = 0;
    bool savesLand = true;  // false: as a host whose saves fail
    std::function<void()> onSave;  // sees each save as it happens
    bool bgm = true;
    bool shopShown = false;
    bool gouseiShown = false;
    int returnsToMain = 0;
    bool quit = false;
    DrawnCards drawn;
    int draws = 0;
    int backs = 0;
    bool keepsCards = true;  // false: as a host whose record cannot be written
    int notStarted = 0;
};

}  // namespace kolmar
