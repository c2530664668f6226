#include "duel/present/options.h"

#include "duel/battle/duel.h"
#include "duel/present/status_display.h"

namespace kolmar {

void SpectatorText(Duel& d) {
    d.view.setText(Control::jyoukyou1, spectatorLine(d, true));
    d.view.setText(Control::jyoukyou2, spectatorLine(d, false));
}

void music_lClick(Duel& d) {
    d.sound.PlayWaveCh0("3.wav");
    if (d.host.bgmOn()) {
        d.view.setText(Control::music_l, "ＢＧＭ　on");
        d.host.setBgmOn(false);
        d.sound.PlayMusic("not");
    } else {
        d.view.setText(Control::music_l, "ＢＧＭ　off");
        d.host.setBgmOn(true);
        d.sound.PlayMusic(std::to_string(d.track) + ".mid");
    }
}

void toggleSpectatorArea(Duel& d) {
    d.sound.PlayWaveCh0("3.wav");
    d.view.setWindowHeight(d.view.windowHeight() == 431 ? 501 : 431);
}

bool isWebAddress(std::string_view a) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    auto hasScheme = [&](std::string_view scheme) {
        if (a.size() < scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i) {
            if (lower(a[i]) != scheme[i]) return false;
        }
        return true;
    };
    std::size_t hostStart;
    if (hasScheme("https://")) {
        hostStart = 8;
    } else if (hasScheme("http://")) {
        hostStart = 7;
    } else {
        return false;
    }
    for (char c : a) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || c == '"' || c == '\\' || c == '<' || c == '>' || c == '`')
            return false;
    }
    std::size_t hostEnd = a.find_first_of("/?#", hostStart);
    std::string_view host = a.substr(hostStart, hostEnd == std::string_view::npos
                                                    ? std::string_view::npos
                                                    : hostEnd - hostStart);
    return !host.empty() && host.front() != '@' && host.front() != ':';
}

std::string chatPageAddress(Duel& d, const std::string& configuredAddress, std::string_view unsetNotice,
                            std::string_view wrongNotice) {
    d.sound.PlayWaveCh0("3.wav");
    // The chat room is the players' own: no address comes with the game.
    if (configuredAddress.empty()) {
        d.view.notice(!unsetNotice.empty() ? std::string(unsetNotice)
                                           : "チャットページのアドレスが設定されていません。\r"
                                             "dat/kolmar.ini の [chat] に url=https://… の行でチャットルームのアドレスを書いて下さい。");
        return std::string();
    }
    if (!isWebAddress(configuredAddress)) {
        d.view.notice(!wrongNotice.empty() ? std::string(wrongNotice)
                                           : "チャットページのアドレスが正しくありません。\r"
                                             "dat/kolmar.ini の [chat] url に http:// か https:// で始まるアドレスを書いて下さい。");
        return std::string();
    }
    return configuredAddress;
}

void playSparkle(Duel& d) { d.view.playAnimation(Animation::Sparkle); }

void resetExpectedId(Duel& d) { d.expectedId = 0; }

}  // namespace kolmar
