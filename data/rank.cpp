#include "rank.h"

#include "text_file.h"
#include "wrap.h"

namespace kolmar {

const char* RankTitle(std::int32_t d) {
    struct Band {
        std::int32_t from, to;
        const char* title;
    };
    static const Band bands[] = {
        {-9999, 10, "≪ビギナー≫"},       {11, 20, "≪ユーザー≫"},
        {21, 30, "≪ニューフェイス≫"},   {31, 40, "≪ウィーク≫"},
        {41, 50, "≪ノーマル≫"},         {51, 60, "≪ストロンガー≫"},
        {61, 70, "≪フューチャー≫"},     {71, 80, "≪リスペクト≫"},
        {81, 90, "≪マニア≫"},           {91, 100, "≪コルマー≫"},
        {101, 110, "≪ゴート≫"},         {111, 120, "≪カードマスター≫"},
        {121, 130, "≪ロード≫"},         {131, 140, "≪レイディ≫"},
        {141, 150, "≪メンテナー≫"},     {151, 999, "≪さよなら≫"},
        {1000, 1999, "≪はいじん≫"},     {2000, 2999, "≪こるまーじゃっく≫"},
        {3000, 3999, "≪こるまーくいーん≫"}, {4000, 4999, "≪こるまーきんぐ≫"},
        {5000, 9998, "≪こるまーじょーか≫"}, {9999, 9999, "≪こるまーえーす≫"},
    };
    for (const Band& b : bands) {
        if (d >= b.from && d <= b.to) return b.title;
    }
    return "";
}

std::string RankText(const tmy& m) {
    std::int32_t d = wrapSub(m.duels, m.losses);
    return std::to_string(m.duels) + "戦" + std::to_string(m.wins) + "勝・" + RankTitle(d) +
           " お金" + std::to_string(m.money) + "円";
}

std::int32_t CardTotal(const tmy& m) {
    std::int32_t total = 0;
    for (std::int32_t c : m.card_count) {
        if (c > 0) total = wrapAdd(total, c);
    }
    for (std::int32_t slot : m.deck) {
        if (slot != -1) total = wrapAdd(total, 1);
    }
    return total;
}

std::string BuildRecordFile(const tmy& m) {
    TextWriter w;
    w.line("★ＫＯＬＭＡＲ５ｔｈデータver1.1");
    w.line(RankText(m));
    w.line("カード所持総数：" + std::to_string(CardTotal(m)) + "枚");
    return w.bytes();
}

}  // namespace kolmar
