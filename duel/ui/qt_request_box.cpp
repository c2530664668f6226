#include "duel/ui/qt_request_box.h"

#include "duel/setup/duel_request.h"
#include "duel/ui/qt_style.h"

#include <QLabel>
#include <QPushButton>

namespace kolmar {
namespace {

QLabel* label(QWidget* parent, const char* name, const char* text, int y, int h, bool grey,
              int px = 12) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(8, y, 337, h);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setFont(duelFont(px));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, grey ? QColor(0xB0, 0xB0, 0xB0) : duelTextColour());
    l->setPalette(pal);
    return l;
}

SelectAllLineEdit* field(QWidget* parent, const char* name, int y, const char* accessible) {
    auto* e = new SelectAllLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(8, y, 291, 22);
    e->setReadOnly(true);
    e->setAccessibleName(QString::fromUtf8(accessible));
    makeCopyButton(e, parent, (std::string(name) + "_copy_b").c_str(), 303, y, 42, 22);
    return e;
}

}  // namespace

DuelRequestBox::DuelRequestBox(QWidget* parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("duel_box1"));
    setGeometry(0, 0, 353, 405);
    setFont(duelFont(12));
    setAutoFillBackground(true);  // covers the title picture and the panel
    label(this, "Label2", "１、次の言葉を詠唱して下さい。", 18, 18, false);
    phrase_ = field(this, "duel_text", 38, "詠唱する言葉");
    explanation_ = label(this, "start_l2", "", 66, 48, false);
    label(this, "Label12",
          "（デュエルを断る場合は「風はやんだ」と答えることでも、対戦拒絶と判断されます。対戦の準備が整っていない時などに、このワードをご使用ください。）",
          116, 62, true, 11);
    label(this, "Label13",
          "(3)、相手があなたのデュエルランクを知りたがっていれば、以下の称号を相手に教えてあげてください。",
          180, 34, false, 11);
    rank_ = field(this, "rank_l", 216, "デュエルランク");
    label(this, "Label15",
          "複数人がチャットルームに存在している時は、一番最初に「詠唱」し、一番最初にそれに答えた者同士２人が、そのルームでのデュエル権限を持ちます。同じチャットルームでは、同時に２つ以上のデュエルは進行できません。",
          244, 58, true, 11);
    label(this, "Label16", "また、複数人いる場合は、なるべく１デュエルずつ交代するなどし、良識あるプレーを心がけてください。",
          302, 30, true, 11);
    label(this, "Label3", "※ＫＯＬＭＡＲ１を使用したプレイヤーとの対戦はできません", 332, 16, true, 11)
        ->setWordWrap(false);
    label(this, "Label17",
          "※スタートすると、途中で中断するとペナルティとなります。自分が申し込み側か受け側かを間違わないようご注意下さい",
          348, 28, true, 10);
    start_ = new QPushButton(QStringLiteral("スタート"), this);
    start_->setObjectName(QStringLiteral("Button4"));
    start_->setGeometry(8, 377, 160, 24);
    cancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel_->setObjectName(QStringLiteral("Button3"));
    cancel_->setGeometry(185, 377, 160, 24);
    setRole(kRequesterRole);
}

void DuelRequestBox::setRole(int role) {
    const RequestScreenTexts t = requestScreenTexts(role);
    setTitle(QString::fromUtf8(t.caption));
    phrase_->setText(QString::fromUtf8(t.phrase));
    explanation_->setText(QString::fromUtf8(t.explanation));
}

void DuelRequestBox::setRankText(const std::string& text) { rank_->setText(QString::fromStdString(text)); }

}  // namespace kolmar
