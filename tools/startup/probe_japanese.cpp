// The yardstick: a bare Qt window showing one line of Japanese in the game's
// font, exiting once it has painted. The family list is given as it stands,
// as a program with no font handling of its own would.
#include "tools/startup/exit_on_paint.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.resize(354, 413);
    QLabel line(QStringLiteral("ＫＯＬＭＡＲを開始します"), &w);
    QFont f;
    f.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                   QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    f.setPixelSize(13);
    f.setBold(true);
    f.setItalic(true);
    line.setFont(f);
    line.setGeometry(10, 18, 230, 20);
    ExitOnPaint filter;
    line.installEventFilter(&filter);
    w.show();
    return app.exec();
}
