#pragma once
// The icon numbers the duel rules look for. A rule names an icon by its
// number (icon::k...) or, for a few, by its catalogue name (icon_name::k...),
// and the two must not be mixed up: a player's own icon.dat may give any
// name to the numbers below 43.
#include <string_view>

namespace kolmar {

namespace icon {
inline constexpr int kNone = -1;  // an empty slot

// Element charms: HP or MP of one element.
inline constexpr int kFireCharm = 0;         // 炎の護符
inline constexpr int kWaterCharm = 1;        // 水の護符
inline constexpr int kLightCharm = 2;        // 光の護符
inline constexpr int kDarkCharm = 3;         // 闇の護符
inline constexpr int kCounterStance = 4;     // 無心の構え: counter +1 for a unit of no element
inline constexpr int kCounterEye = 5;        // 無心の瞳: MP counter +1 for a unit of no element
inline constexpr int kFireOrb = 6;           // 炎の宝珠
inline constexpr int kWaterOrb = 7;          // 水の宝珠
inline constexpr int kLightOrb = 8;          // 光の宝珠
inline constexpr int kDarkOrb = 9;           // 闇の宝珠
inline constexpr int kVoidCrest = 10;        // 無の紋章
inline constexpr int kFireScale = 11;        // 火竜の鱗
inline constexpr int kSeaScale = 12;         // 海竜の鱗
inline constexpr int kAngelWing = 13;        // 天使の羽
inline constexpr int kDemonHorn = 14;        // 悪魔の角
inline constexpr int kFireEye = 15;          // 火竜の瞳
inline constexpr int kSeaEye = 16;           // 海竜の瞳
inline constexpr int kAngelTear = 17;        // 天使の涙
inline constexpr int kDemonTear = 18;        // 悪魔の涙
inline constexpr int kRedDye = 19;           // 紅の染料
inline constexpr int kBlueDye = 20;          // 蒼の染料
inline constexpr int kWhiteDye = 21;         // 白の染料
inline constexpr int kBlackDye = 22;         // 黒の染料
inline constexpr int kClearDye = 23;         // 透明の染料
inline constexpr int kFirstMove = 24;        // 先手必勝
inline constexpr int kGasMask = 25;          // 防毒マスク: ﾎﾟｲｽﾞﾝ･ﾊﾞﾀﾌﾗｲ misses
inline constexpr int kEarplugs = 26;         // 耳栓: 人魚の歌 misses
inline constexpr int kAmulet = 27;           // お守り: 八ノ地経文 misses
inline constexpr int kFireFlag = 28;         // 炎の旗
inline constexpr int kSpringFlag = 29;       // 泉の旗
inline constexpr int kOathFlag = 30;         // 誓いの旗
inline constexpr int kMistFlag = 31;         // 霧の旗
inline constexpr int kShieldFlag = 32;       // 盾の旗
inline constexpr int kRod = 33;              // しつけ棒: いたずら fails
inline constexpr int kGarlic = 34;           // ニンニク: 吸血 fails
inline constexpr int kBookOfM = 35;          // Ｍの書: Ｍ法 divides by one more
inline constexpr int kWolfFang = 36;         // 狼の牙: 弓矢狼 +1
inline constexpr int kBloodRing = 37;        // 吸血の指輪: でこぴん heals 1
inline constexpr int kGauntlet = 38;         // 鉄の手甲: counter -1
inline constexpr int kNunchaku = 39;         // ヌンチャク
inline constexpr int kDragonWrath = 40;      // 龍の逆鱗: 龍言語魔法 strikes twice
inline constexpr int kTriplets = 41;         // 三つ子の魂
inline constexpr int kElixir = 42;           // 蘇生の秘薬: エリス revives without the zombie

// Built-in icons.
inline constexpr int kTraineeBadge = 43;     // 訓練生バッチ
inline constexpr int kStigma = 47;           // 聖痕
inline constexpr int kCurseCross = 48;       // 呪十字
inline constexpr int kStoneStart = 49;       // ｶﾞﾆｭﾒｰﾄ･ｽﾚﾄｽ
inline constexpr int kDeathPromise = 50;     // 死の約束
inline constexpr int kSeal = 54;             // 印籠
inline constexpr int kDarkness1 = 56;        // ダークネス１
inline constexpr int kDarkness2 = 57;        // ダークネス２
inline constexpr int kDnD = 58;              // Ｄ＆Ｄ
inline constexpr int kLR = 59;               // Ｌ．Ｒ．: first units change places
inline constexpr int kElemental = 60;        // エレメンタル
inline constexpr int kBlackCat = 61;         // クロネコ
inline constexpr int kAllLost = 62;          // 全敗
inline constexpr int kLR2 = 63;              // Ｌ．Ｒ．２: second units
inline constexpr int kDnD2 = 64;             // Ｄ＆Ｄ２
inline constexpr int kYuji = 65;             // ユージ
inline constexpr int kReversedJudgement = 66;  // 逃亡士ゲーリング
inline constexpr int kClosedEye = 67;        // クローズアイ
inline constexpr int kTrapping = 68;         // トラッピング
inline constexpr int kDekopinTrap = 69;      // でこぴんﾄﾗｯﾌﾟ
inline constexpr int kAstrologyTrap = 70;    // 占星術ﾄﾗｯﾌﾟ
inline constexpr int kRedWindTrap = 71;      // 赤い風ﾄﾗｯﾌﾟ
inline constexpr int kSylviaTrap = 72;       // ｼﾙｳﾞｨｱﾄﾗｯﾌﾟ
inline constexpr int kVampireTrap = 73;      // 吸血ﾄﾗｯﾌﾟ
inline constexpr int kSelfDestructTrap = 74;  // 自爆ﾄﾗｯﾌﾟ
inline constexpr int kRosaryTrap = 75;       // 数珠ﾄﾗｯﾌﾟ
inline constexpr int kPassTrap = 76;         // パスﾄﾗｯﾌﾟ
inline constexpr int kAntiTrap = 77;         // アンチトラップ
inline constexpr int kAntiDarkness = 78;     // アンチダークネス
inline constexpr int kFullHouse = 79;        // フルハウス
inline constexpr int kRandomize = 80;        // ランダマイズ
inline constexpr int kProtector = 81;        // プロテクター: guards units and money
inline constexpr int kFusion = 82;           // フュージョン
inline constexpr int kCockatriceTrap = 83;   // ｺｶﾄﾘｽﾄﾗｯﾌﾟ
inline constexpr int kMagicTrap = 84;        // ﾏｼﾞｯｸﾄﾗｯﾌﾟ
inline constexpr int kDragonTrap = 85;       // ﾄﾞﾗｺﾞﾝﾄﾗｯﾌﾟ
inline constexpr int kOnionTrap = 86;        // ｵﾆｵﾝﾄﾗｯﾌﾟ
inline constexpr int kClairvoyance = 87;     // 透視
inline constexpr int kMagicMind = 88;        // 魔導の心得
inline constexpr int kScore = 89;            // 楽譜
inline constexpr int kReverseDoppel = 90;    // 裏ドッペルゲンガー
inline constexpr int kDimensionShift = 91;   // 次元転換
inline constexpr int kAchilles = 92;         // アキレス: stronger <盾>
inline constexpr int kArkanoid = 93;         // アルカノイド: stronger <雲>
inline constexpr int kMermaida = 94;         // マーメイダ
inline constexpr int kAllLost2 = 95;         // 全敗２
inline constexpr int kCrop = 96;             // crop
inline constexpr int kDnD3 = 97;             // Ｄ＆Ｄ３
inline constexpr int kAaaa = 98;             // ああああ
inline constexpr int kMetalFish = 106;       // メタルサカナ: パルテナ鏡 for the group
inline constexpr int kPlanetMemory = 107;    // PLANET MEMORY: オールト雲 for the group
inline constexpr int kIlia = 108;            // ＩＬＩＡ: でこぴん poisons
inline constexpr int kBookOfJudgement = 109;  // 裁きの書
inline constexpr int kLow = 110;             // ＬＯＷ
inline constexpr int kChaos = 111;           // ＣＨＡＯＳ
inline constexpr int kStickBread = 112;      // ｽﾃｨｯｸﾊﾟﾝ
inline constexpr int kFirefly = 113;         // 蛍草
inline constexpr int kNuratama = 114;        // ぬらたま
inline constexpr int kRiceBall = 115;        // 林ライス
inline constexpr int kHeartPoison = 116;     // ﾊｰﾄ･ﾎﾟｲｽﾞﾝ
inline constexpr int kSorrowOfM = 117;       // Ｍの哀しみ
inline constexpr int kUnlured = 120;         // 惑無し: テンプテーション misses
inline constexpr int kHolyRobe = 121;        // 聖なる衣: 暗黒剣 fails
inline constexpr int kTimeScroll = 122;      // 時間文書: 時間剣 for the group
inline constexpr int kBlackRobe = 123;       // 黒の衣: ヴァイスクロイツ fails
inline constexpr int kFlameRobe = 124;       // 炎の衣: 凍結 misses
inline constexpr int kIconProtector = 146;   // ｱｲｺﾝﾌﾟﾛﾃｸﾀｰ: icons never break
inline constexpr int kOsageTrial = 147;      // おさげ入団試験
inline constexpr int kBlueWind = 148;        // 青い風: the skill button
inline constexpr int kWeakHeart = 149;       // 弱い心: ウィークネス・ボム
inline constexpr int kLastStand = 153;       // 背水の陣
inline constexpr int kEquality = 167;        // 平等
}  // namespace icon

// Icons that some rules recognise by their catalogue name.
namespace icon_name {
inline constexpr std::string_view kDekopinLicence = "でこぴん免許";
inline constexpr std::string_view kDekopinMaster = "でこぴんマスター";
inline constexpr std::string_view kDekopinRival = "でこぴんライバル";
inline constexpr std::string_view kGanymedeChain = "ｶﾞﾆｭﾒｰﾄの鎖";
inline constexpr std::string_view kKijitsu = "キジーツ";
inline constexpr std::string_view kHeavens = "ヘブンズ";
inline constexpr std::string_view kAbsoluteZero = "絶対零度";
inline constexpr std::string_view kNoReason = "理性欠如";
inline constexpr std::string_view kFirstAidKit = "救急箱";
inline constexpr std::string_view kDangerVirus = "危険ウイルス";
inline constexpr std::string_view kInstantBomb = "即席爆弾";
inline constexpr std::string_view kDarkness1 = "ダークネス１";
inline constexpr std::string_view kDarkness2 = "ダークネス２";
}  // namespace icon_name

// Trap icons whose names stay hidden on the status display.
constexpr bool isConcealedTrap(int n) {
    return (n >= icon::kDekopinTrap && n <= icon::kPassTrap) ||
           (n >= icon::kCockatriceTrap && n <= icon::kClairvoyance);
}
// Icons that アンチトラップ counts on the other side.
constexpr bool isAntiTrapTarget(int n) {
    return (n >= icon::kTrapping && n <= icon::kAntiTrap) ||
           (n >= icon::kCockatriceTrap && n <= icon::kClairvoyance);
}

}  // namespace kolmar
