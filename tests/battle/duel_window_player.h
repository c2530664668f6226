#pragma once
// One player's program in a real duel window, for the window tests: its
// data, recording services and the window, with the presses and typing of
// a player.
#include "data/catalogue.h"
#include "data/player_data.h"
#include "data/random_source.h"
#include "duel/battle/duel_host.h"
#include "duel/ui/duel_window.h"
#include "sound/sound_service.h"

#include <QLineEdit>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kolmar::test {

struct Player {
    tmy my;
    Catalogue cat;
    RecordingSoundService sound;
    SeededRandom random;
    RecordingDuelHost host;
    std::unique_ptr<DuelWindow> window;

    explicit Player(std::uint64_t seed) : random(seed) {
        cat.installBuiltins();
        my.icon_equip1 = -1;
        my.icon_equip2 = -1;
        DuelWindowServices s;
        s.my = &my;
        s.cat = &cat;
        s.sound = &sound;
        s.random = &random;
        s.host = &host;
        s.root = KOLMAR_RUNTIME_DIR;
        s.yesNo = [](const std::string&) { return true; };
        s.notice = [this](const std::string& t) { notices.push_back(t); };
        s.openUrl = [](const QUrl&) {};
        window = std::make_unique<DuelWindow>(s);
        window->pane().setPace(0, 5);
    }
    int playedCount(int channel, const char* file) const {
        return static_cast<int>(std::count(sound.calls.begin(), sound.calls.end(),
                                           std::pair<int, std::string>(channel, file)));
    }
    Duel& duel() { return window->duel(); }
    QWidget* control(Control c) { return window->control(c); }
    QLineEdit* field() { return qobject_cast<QLineEdit*>(control(Control::battle_num_l)); }
    void press(Control c) {
        QWidget* w = control(c);
        ASSERT_TRUE(w && w->isVisible()) << controlName(c);
        QTest::mouseClick(w, Qt::LeftButton);
    }
    // Typed key by key when it is plain ASCII, else pasted (as a player
    // pastes from the chat).
    void enter(const QString& text) {
        QLineEdit* f = field();
        ASSERT_TRUE(f->isVisible() && !f->isReadOnly());
        f->setFocus();
        f->selectAll();
        bool ascii = true;
        for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            QTest::keyClicks(f, text);
        } else {
            f->insert(text);
        }
    }
    std::vector<std::string> notices;
};

}  // namespace kolmar::test
