#include "app/ui_style.h"

#include <QStringList>

namespace kolmar {

QFont gameFont(int pixelSize, bool bold, bool italic) {
    QFont f;
    f.setFamilies(QStringList{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                              QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QString captionText(const std::string& s) {
    QString q = QString::fromStdString(s);
    q.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return q;
}

}  // namespace kolmar
