// The main window as it was designed, control by control.
#include "game/layout.h"

#include <array>

namespace kolmar::layout {
namespace {

constexpr Font kBox{13};
constexpr Font kInfo{12};
constexpr Font kHint{11};
constexpr std::uint32_t kLightGrey = 0xB0B0B0;

constexpr std::array<std::string_view, 6> kPanelTexts{
    "このゲームのポイント",
    "このゲームは、チャットを利用し、このソフトを持つ者同士２人で対戦するゲームです。互いの状況を数字化したナンバーを表示し合う事で、お互いに進行させていきます。",
    "また、このゲームはプレイヤー個人の自己申告と、信頼性の上に成り立つゲームです。プレーは全て、チャット上で、対戦相手とデュエルをスタートさせ、最後まで終わらせた時のみ、行われなくてはなりません。",
    "このゲームに１人プレーや、コンピューター対戦などはありません。デュエルを行う時は必ずチャット上で、対戦相手を見つけてから行ってください。",
    "※注意事項",
    "このゲームはプレイヤー個人の良識の元に成立するゲームです。データの改竄や、解析、ＩＤ類の意図的な改竄などは御止め下さい",
};

Control button(std::string_view name, std::string_view caption, Rect r, std::string_view accessible = {}) {
    return {.name = name, .kind = Kind::Button, .rect = r, .text = caption, .accessibleName = accessible};
}

Control list(std::string_view name, Rect r, int rowHeight, Font f, std::string_view accessible) {
    return {.name = name, .kind = Kind::List, .rect = r, .font = f, .accessibleName = accessible,
            .rowHeight = rowHeight};
}

// A text the session writes, or a fixed hint.
Control info(std::string_view name, Rect r, Font f, std::string_view text = {}, Align a = Align::TopLeft) {
    return {.name = name, .kind = Kind::Label, .rect = r, .text = text, .font = f, .align = a};
}

Control picture(std::string_view name, Rect r, std::string_view accessible) {
    return {.name = name, .kind = Kind::Picture, .rect = r, .accessibleName = accessible};
}

// A read-only field for text to post, with its copy button.
void postField(std::vector<Control>& c, std::string_view name, std::string_view copy, int y,
               std::string_view accessible) {
    c.push_back({.name = name, .kind = Kind::Edit, .rect = {8, y, 291, 22}, .font = {12},
                 .accessibleName = accessible, .readOnly = true});
    c.push_back({.name = copy, .kind = Kind::CopyButton, .rect = {303, y, 42, 22}, .text = "コピー",
                 .font = {11, true, false}, .accessibleName = "コピー", .target = name});
}

Control requestLabel(std::string_view name, std::string_view text, int y, int h, bool grey, int px = 12) {
    return {.name = name, .kind = Kind::Label, .rect = {8, y, 337, h}, .text = text, .font = {px},
            .colour = grey ? kLightGrey : kTextColour};
}

Screen makeWindow() {
    Screen s{.name = "Form1", .caption = "KOLMAR・5th ver1.1 ◇ちゃっとでゅえる工房", .rect = kClient, .font = kBox};
    s.controls = {
        {.name = "pic", .kind = Kind::Picture, .rect = {256, 4, 97, 145}, .accessibleName = "タイトル画像",
         .picture = "cg/title.bmp"},
        {.name = "Panel1", .kind = Kind::Panel, .rect = {4, 152, 349, 253}, .font = kInfo, .paper = 0xF0F0F0},
        // Never shown: the number of cards in the catalogue.
        {.name = "Button15", .kind = Kind::Button, .rect = {620, 470, 75, 25}, .text = "Button15", .hidden = true},
    };
    return s;
}

Screen makeStart() {
    Screen s{.name = "start_box", .caption = "START", .rect = {0, 0, 253, 149}, .font = kBox};
    s.controls = {
        {.name = "Label1", .kind = Kind::Label, .rect = {10, 18, 230, 20}, .text = "ＫＯＬＭＡＲを開始します",
         .wrap = false, .align = Align::CentreLeft},
        button("Button1", "デュエルを申しこむ", {10, 44, 140, 25}),
        button("Button2", "デュエルを受ける", {10, 76, 140, 25}),
        button("Button6", "デッキ構築", {10, 108, 140, 25}),
        button("Button13", "HELP", {164, 108, 80, 25}),
        // One visit each; the end of a duel may offer them.
        {.name = "shop_b", .kind = Kind::Button, .rect = {164, 76, 80, 25}, .text = "SHOP", .hidden = true},
        {.name = "gousei_b", .kind = Kind::Button, .rect = {164, 44, 80, 25}, .text = "合成", .hidden = true},
        {.name = "Button5", .kind = Kind::Button, .rect = {164, 20, 40, 20}, .text = "初期化", .hidden = true,
         .disabled = true},
        {.name = "Button16", .kind = Kind::Button, .rect = {206, 20, 40, 20}, .text = "最強化", .hidden = true,
         .disabled = true},
    };
    return s;
}

Screen makeHelp() {
    Screen s{.name = "help_box", .caption = "HELP", .rect = {0, 0, 353, 405}, .font = kBox, .covers = true};
    s.controls = {
        {.name = "Memo1", .kind = Kind::Memo, .rect = {4, 14, 345, 365}, .font = {11, false, false},
         .accessibleName = "HELP", .readOnly = true, .colour = 0x3A3A3A},
        button("Button14", "BACK", {268, 380, 75, 22}),
    };
    return s;
}

Screen makeRequest() {
    // The caption and the texts of the role are the session's.
    Screen s{.name = "duel_box1", .caption = "デュエルを申しこむ", .rect = {0, 0, 353, 405}, .font = {12},
             .covers = true};
    auto& c = s.controls;
    c.push_back(requestLabel("Label2", "１、次の言葉を詠唱して下さい。", 18, 18, false));
    postField(c, "duel_text", "duel_text_copy_b", 38, "詠唱する言葉");
    c.push_back(requestLabel("start_l2", "", 66, 48, false));
    c.push_back(requestLabel("Label12",
                             "（デュエルを断る場合は「風はやんだ」と答えることでも、対戦拒絶と判断されます。対戦の準備が整っていない時などに、このワードをご使用ください。）",
                             116, 62, true, 11));
    c.push_back(requestLabel("Label13",
                             "(3)、相手があなたのデュエルランクを知りたがっていれば、以下の称号を相手に教えてあげてください。",
                             180, 34, false, 11));
    postField(c, "rank_l", "rank_l_copy_b", 216, "デュエルランク");
    c.push_back(requestLabel("Label15",
                             "複数人がチャットルームに存在している時は、一番最初に「詠唱」し、一番最初にそれに答えた者同士２人が、そのルームでのデュエル権限を持ちます。同じチャットルームでは、同時に２つ以上のデュエルは進行できません。",
                             244, 58, true, 11));
    c.push_back(requestLabel("Label16",
                             "また、複数人いる場合は、なるべく１デュエルずつ交代するなどし、良識あるプレーを心がけてください。",
                             302, 30, true, 11));
    Control kolmar1 = requestLabel("Label3", "※ＫＯＬＭＡＲ１を使用したプレイヤーとの対戦はできません", 332, 16, true, 11);
    kolmar1.wrap = false;
    c.push_back(kolmar1);
    c.push_back(requestLabel("Label17",
                             "※スタートすると、途中で中断するとペナルティとなります。自分が申し込み側か受け側かを間違わないようご注意下さい",
                             348, 28, true, 10));
    for (Control b : {button("Button4", "スタート", {8, 377, 160, 24}), button("Button3", "キャンセル", {185, 377, 160, 24})}) {
        b.font = {12};
        c.push_back(b);
    }
    return s;
}

Screen makeDeck() {
    Screen s{.name = "dekki_box2", .caption = "デッキ構築", .rect = {0, 0, 353, 413}, .font = kBox, .covers = true};
    Control deck = list("dekki_list", {196, 18, 149, 274}, 27, {16}, "デッキ");
    deck.scrollBar = false;
    s.controls = {
        list("card_list", {8, 18, 150, 274}, 13, kBox, "所持カード"),
        deck,
        button("Button8", "→", {162, 110, 30, 25}, "デッキに入れる"),
        button("Button7", "←", {162, 145, 30, 25}, "デッキから外す"),
        picture("dekki_cg", {8, 298, 64, 64}, "カードの絵"),
        info("dekki_l", {76, 298, 169, 65}, kInfo),
        button("Button17", "ICON", {252, 298, 93, 22}),
        button("Button20", "ＳＥＬＬ", {252, 322, 93, 22}),
        {.name = "Button10", .kind = Kind::Button, .rect = {252, 346, 93, 22}, .text = "PASSWORD", .hidden = true},
        button("Button9", "BACK", {252, 380, 93, 25}),
        info("Label2", {8, 368, 240, 40}, kHint,
             "※１０枚のカードを選択して下さい。その内３枚が、開始時にランダムにドローされます。"),
    };
    return s;
}

Screen makeIcon() {
    Screen s{.name = "icon_box", .caption = "ＩＣＯＮ装備", .rect = {0, 0, 353, 413}, .font = kBox, .covers = true};
    Control slots = list("icon_list2", {196, 18, 149, 58}, 27, {16}, "装備中のアイコン");
    slots.scrollBar = false;
    s.controls = {
        list("icon_list", {8, 18, 150, 274}, 13, kBox, "所持アイコン"),
        slots,
        button("Button19", "→", {162, 110, 30, 25}, "装備する"),
        button("Button18", "←", {162, 145, 30, 25}, "装備を外す"),
        info("Label3", {196, 84, 149, 48}, kHint, "※装備したアイコンは戦闘中に効果が反映されます。"),
        // Part of the layout; nothing puts a picture into it.
        picture("icon_cg", {8, 298, 64, 64}, "アイコンの絵"),
        info("icon_l", {76, 298, 269, 65}, kInfo),
        button("Button21", "BACK", {252, 380, 93, 25}),
    };
    return s;
}

Screen makeShop() {
    Screen s{.name = "shop_box", .caption = "SHOP", .rect = {0, 0, 353, 413}, .font = kBox, .covers = true};
    s.controls = {
        info("Label4", {8, 18, 337, 16}, kBox, "※どのカードを購入しますか？"),
        list("shop_list", {8, 38, 160, 340}, 13, kBox, "品物"),
        picture("shop_cg", {176, 38, 64, 64}, "カードの絵"),
        info("shop_l", {176, 106, 169, 117}, kInfo),
        info("shop_l2", {176, 226, 169, 17}, kBox, {}, Align::CentreRight),
        button("Button25", "買う", {176, 250, 169, 25}),
        button("Button23", "BACK", {252, 380, 93, 25}),
    };
    return s;
}

Screen makeSynthesis() {
    Screen s{.name = "gousei_box", .caption = "GOUSEI", .rect = {0, 0, 353, 413}, .font = kBox, .covers = true};
    s.controls = {
        info("Label5", {8, 18, 337, 16}, kBox, "※どのカードを合成しますか？"),
        list("gousei_list", {8, 38, 160, 340}, 13, kBox, "合成できるカード"),
        picture("gousei_cg", {176, 38, 64, 64}, "カードの絵"),
        info("gousei_l", {176, 106, 169, 121}, kInfo),
        info("gousei_l2", {176, 230, 169, 17}, kBox, {}, Align::CentreRight),
        button("Button24", "合成", {176, 254, 169, 25}),
        button("Button22", "BACK", {252, 380, 93, 25}),
    };
    return s;
}

Screen makePassword() {
    Screen s{.name = "pass_box", .caption = "ICON装備", .rect = {0, 0, 353, 133}, .font = kBox};
    s.controls = {
        info("Label6", {8, 20, 337, 34}, kBox, "なんらかの方法で、パスワードを入手した方は、ここへ入力してね"),
        {.name = "pass_l", .kind = Kind::Edit, .rect = {8, 62, 200, 26}, .font = {17, false, false},
         .accessibleName = "パスワード"},
        button("Button11", "OK", {214, 62, 60, 26}),
        button("Button12", "BACK", {280, 62, 60, 26}),
    };
    return s;
}

}  // namespace

std::span<const std::string_view> panelTexts() { return kPanelTexts; }

const Screen& window() {
    static const Screen s = makeWindow();
    return s;
}

const Screen& screen(MainBox b) {
    static const std::array<Screen, kMainBoxCount> screens = [] {
        std::array<Screen, kMainBoxCount> a;
        a[static_cast<int>(MainBox::Start)] = makeStart();
        a[static_cast<int>(MainBox::Duel)] = makeRequest();
        a[static_cast<int>(MainBox::Deck)] = makeDeck();
        a[static_cast<int>(MainBox::Icon)] = makeIcon();
        a[static_cast<int>(MainBox::Shop)] = makeShop();
        a[static_cast<int>(MainBox::Synthesis)] = makeSynthesis();
        a[static_cast<int>(MainBox::Password)] = makePassword();
        a[static_cast<int>(MainBox::Help)] = makeHelp();
        return a;
    }();
    return screens[static_cast<std::size_t>(b)];
}

const Control* find(const Screen& s, std::string_view name) {
    for (const Control& c : s.controls) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

}  // namespace kolmar::layout
