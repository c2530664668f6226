// Writes the desktop's duel window as the page draws it: every box, label,
// button and field with its place, caption, font, colours and whether it
// starts hidden, read from the window itself, so the page's duel window
// looks like the desktop's without a second copy of its layout.
//
//   kolmar-duel-layout OUT.js
#include "data/catalogue.h"
#include "data/json.h"
#include "data/player_data.h"
#include "data/random_source.h"
#include "duel/battle/duel_host.h"
#include "duel/present/window_input.h"
#include "duel/ui/duel_window.h"
#include "duel/ui/qt_message_pane.h"
#include "duel/ui/qt_style.h"
#include "sound/sound_service.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <cstdio>

using namespace kolmar;
using kolmar::JsonWriter;

namespace {

std::string colourOf(const QColor& c) { return c.name().toStdString(); }

const char* kindOf(QWidget* w) {
    if (dynamic_cast<WaitMarker*>(w)) return "marker";
    if (qobject_cast<QGroupBox*>(w)) return "box";
    if (qobject_cast<QLabel*>(w)) return "label";
    if (qobject_cast<QPushButton*>(w)) return "button";
    if (qobject_cast<QSpinBox*>(w)) return "spin";
    if (qobject_cast<QLineEdit*>(w)) return "edit";
    if (qobject_cast<QFrame*>(w)) return "frame";
    return "rect";
}

std::string align(Qt::Alignment a) {
    std::string h = a & Qt::AlignRight ? "right" : a & Qt::AlignHCenter ? "centre" : "left";
    std::string v = a & Qt::AlignBottom ? "bottom" : a & Qt::AlignVCenter ? "middle" : "top";
    return h + " " + v;
}

void writeWidget(JsonWriter& j, QWidget* w, const std::string& parent) {
    const std::string name = w->objectName().toStdString();
    j.beginObject().key("name").value(name).key("parent").value(parent).key("kind").value(kindOf(w));
    const QRect g = w->geometry();
    j.key("rect").beginArray().value(g.x()).value(g.y()).value(g.width()).value(g.height()).endArray();
    const QFont f = w->font();
    j.key("font").beginObject().key("px").value(f.pixelSize()).key("bold").value(f.bold()).key("italic").value(f.italic()).endObject();
    j.key("colour").value(colourOf(w->palette().color(QPalette::WindowText)));
    j.key("paper").value(w->autoFillBackground() ? colourOf(w->palette().color(QPalette::Window)) : std::string());
    j.key("hidden").value(w->isHidden());
    j.key("accessibleName").value(w->accessibleName().toStdString());
    j.key("tip").value(w->toolTip().toStdString());
    std::string text;
    if (auto* l = qobject_cast<QLabel*>(w)) {
        text = fromLabelText(l->text());
        j.key("align").value(align(l->alignment())).key("wrap").value(l->wordWrap());
        j.key("scaled").value(l->hasScaledContents());
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) text = b->text().toStdString();
    if (auto* b = qobject_cast<QGroupBox*>(w)) text = b->title().toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        text = e->text().toStdString();
        j.key("readOnly").value(e->isReadOnly());
    }
    if (auto* s = qobject_cast<QSpinBox*>(w)) j.key("min").value(s->minimum()).key("max").value(s->maximum());
    if (auto* fr = qobject_cast<QFrame*>(w); fr && !qobject_cast<QLabel*>(w) && !qobject_cast<QGroupBox*>(w)) {
        j.key("line").value(fr->frameShape() == QFrame::NoFrame ? 0 : fr->lineWidth());
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        j.key("line").value(l->frameShape() == QFrame::NoFrame ? 0 : 1);
        if (l->frameShape() != QFrame::NoFrame) j.key("lineColour").value(colourOf(l->palette().color(QPalette::WindowText)));
    }
    j.key("text").value(text).endObject();
    // A box's parts; a field's or a spin edit's own parts are the browser's.
    if (!qobject_cast<QGroupBox*>(w) && parent != "") return;
    for (QObject* o : w->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (c && !c->isWindow()) writeWidget(j, c, name);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kolmar-duel-layout OUT.js\n");
        return 2;
    }
    tmy my;
    Catalogue cat;
    RecordingSoundService sound;
    SeededRandom random(1);
    RecordingDuelHost host;
    DuelWindow window(DuelWindowServices{.my = &my, .cat = &cat, .sound = &sound, .random = &random, .host = &host});
    JsonWriter j;
    j.beginObject().key("size").beginArray().value(window.width()).value(window.height()).endArray();
    j.key("frameHeight").value(QtDuelView::kFrameHeight).key("font").value(window.font().family().toStdString());
    j.key("controls").beginArray();
    writeWidget(j, &window, "");
    j.endArray().endObject();
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "kolmar-duel-layout: cannot write %s\n", argv[1]);
        return 1;
    }
    const std::string js = "// Written by kolmar-duel-layout from the desktop's duel window.\nwindow.KOLMAR_DUEL_LAYOUT = " + j.str() + ";\n";
    return out.write(js.data(), static_cast<qint64>(js.size())) == static_cast<qint64>(js.size()) ? 0 : 1;
}
