#include "duel/battle/skill_table.h"

#include "data/catalogue.h"
#include "duel/battle/cards.h"

#include <charconv>

namespace kolmar {
namespace {

using C = Control;

constexpr std::array<SkillButton, kSkillButtonCount> kButtons{{
    {3, C::m30, "盗む", "7 136 159"},
    {4, C::m40, "自殺", "164"},
    {5, C::m50, "ナイチンゲール", "23 34 62 172"},
    {10, C::m1, "でこぴん",
     "0-4 6 16 17 19 28 37 38 45 46 49 52 56 57 63 65 68 70-72 75 78-81 83 86 97 103 106 107 "
     "111-115 117 120-122 126 131 132 135 138 143 147 158"},
    {11, C::m10, "弓矢狼", "29 30 42 98 118 137 144 152"},
    {12, C::m19, "妖精王ミディール", "23 67 101 126 133"},
    {13, C::m31, "テンプテーション", "137 154 157 161"},
    {14, C::m41, "ドラゴンバスター", "165"},
    {15, C::m51, "イルネス", "19 127"},
    {20, C::m2, "占星術",
     "4 10 38 43 44 46 54 62 69 72 75 78 80 81 115 129 134 135 146 167"},
    {21, C::m11, "ドッペルゲンガー", "15 77 89 93 131 148 149 156"},
    {22, C::m20, "エリス", "34 62 107 134 135"},
    {23, C::m32, "召喚", "14 66 169"},
    {24, C::m42, "バーサーカー", "57 163"},
    {25, C::m52, "時限爆弾", "50"},
    {30, C::m3, "シルヴィア剣", "18 32 41 49 59 68 71 74 75 80 81 85 87 145 173"},
    {31, C::m12, "自爆", "40 47 52 70 77 84 85 95 103 108 132 148 159"},
    {32, C::m21, "パルテナ鏡", "36 43 65 128 132 133 140 147 155"},
    {33, C::m33, "暗黒剣", "39 141 150 152"},
    {34, C::m43, "セイントダンス", "58 67 94 116"},
    {35, C::m53, "魔方陣", "22 43 166"},
    {40, C::m4, "吸血", "21 24 37 39 44 47 51 68 69 78 80 81 92 96 100 127 130 143"},
    {41, C::m13, "ﾎﾟｲｽﾞﾝ･ﾊﾞﾀﾌﾗｲ", "6 21 117 156"},
    {42, C::m22, "オールト雲", "65 128 133 147 155"},
    {43, C::m34, "憑依", "142 149"},
    {44, C::m44, "青い風", "172"},
    {45, C::m54, "審判", "52 168"},
    {50, C::m5, "赤い風", "35 36 41 42 50 51 63 69 72 75 80 81 99 129 139"},
    {51, C::m14, "ユージュアル", "31 62 109 133 134"},
    {52, C::m23, "龍言語魔法", "12 18 109 144"},
    {53, C::m35, "時間剣", "140 145 150 151"},
    {54, C::m45, "魔剣", "8 87 119 169 170"},
    {55, C::m55, "解放", "86 141 167"},
    {60, C::m6, "いたずら", "25 54 76 77 80 81 92 101 104 130 142 156"},
    {61, C::m15, "人魚の歌", "11 55 83 123 133 157"},
    {62, C::m24, "約束", "60 84 124 134 135 153"},
    {63, C::m36, "ダンス", "58 67 139 146 166"},
    {64, C::m46, "集中", "30 45 173"},
    {70, C::m7, "Ｍ法", "26 53 71 73 74 80 81 128 155"},
    {71, C::m16, "八ノ地経文", "9 20 39"},
    {73, C::m37, "ヴァイスクロイツ", "64 153 154"},
    {74, C::m47, "波動", "167"},
    {80, C::m8, "数珠", "5 13 16 31 34 38 41 72-74 76 78 80 81 94 116"},
    {81, C::m17, "癒しの風", "110 125 133 138"},
    {82, C::m25, "ビンタ", "27 48 158"},
    {83, C::m38, "食べる", "160"},
    {84, C::m48, "弱さは強さ", "60 171"},
    {90, C::m9, "タマネギ斬り", "33 46 49 54 61 77 88 102 141 151"},
    {91, C::m18, "獣神イリューガー", "17 22 67 102 126 133"},
    {93, C::m39, "凍結", "40 162 170"},
    {94, C::m49, "メテオ", "51 168"},
}};

// "0-4 6 70-72" -> the set of those card numbers.
std::bitset<kCatalogueSize> parseCards(std::string_view list) {
    std::bitset<kCatalogueSize> set;
    std::size_t i = 0;
    auto number = [&](int& out) {
        auto [p, ec] = std::from_chars(list.data() + i, list.data() + list.size(), out);
        i = static_cast<std::size_t>(p - list.data());
        return ec == std::errc();
    };
    while (i < list.size()) {
        if (list[i] == ' ') {
            ++i;
            continue;
        }
        int lo = 0, hi = 0;
        if (!number(lo)) break;
        hi = lo;
        if (i < list.size() && list[i] == '-') {
            ++i;
            if (!number(hi)) break;
        }
        for (int k = lo; k <= hi && k < kCatalogueSize; ++k) set.set(static_cast<std::size_t>(k));
    }
    return set;
}

const std::array<std::bitset<kCatalogueSize>, kSkillButtonCount>& cardSets() {
    static const auto sets = [] {
        std::array<std::bitset<kCatalogueSize>, kSkillButtonCount> s;
        for (std::size_t i = 0; i < kButtons.size(); ++i) s[i] = parseCards(kButtons[i].cards);
        return s;
    }();
    return sets;
}

}  // namespace

const std::array<SkillButton, kSkillButtonCount>& skillButtons() { return kButtons; }

const SkillButton* skillButtonFor(Control button) {
    for (const SkillButton& b : kButtons) {
        if (b.button == button) return &b;
    }
    return nullptr;
}

Control randomPoolButton(int index0) {
    if (index0 < 0 || index0 >= kRandomButtonCount) return Control::m1;
    return static_cast<Control>(static_cast<int>(Control::m1) + index0);
}

bool cardHasRandomSkills(int c) {
    for (int r : card::kRandomSkillCards) {
        if (r == c) return true;
    }
    return false;
}

std::vector<Control> buttonsOfCard(int card) {
    std::vector<Control> out;
    if (card < 0 || card >= kCatalogueSize) return out;
    const auto& sets = cardSets();
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        if (sets[i].test(static_cast<std::size_t>(card))) out.push_back(kButtons[i].button);
    }
    return out;
}

}  // namespace kolmar
