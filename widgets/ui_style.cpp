#include "widgets/ui_style.h"

#include <QFontDatabase>
#include <QStringList>

namespace kolmar {

namespace {

// Resolved once: asking for a family the machine lacks makes every font
// lookup search the fallbacks again, which shows in the start-up time.
const QStringList& gameFamilies() {
    static const QStringList families = [] {
        QStringList wanted;
        for (std::string_view f : layout::fontFamilies())
            wanted << QString::fromUtf8(f.data(), static_cast<qsizetype>(f.size()));
        const QStringList installed = QFontDatabase::families();
        QStringList found;
        for (const QString& w : wanted)
            if (installed.contains(w)) found << w;
        if (found.isEmpty()) found = wanted;
        return found;
    }();
    return families;
}

}  // namespace

QFont gameFont(int pixelSize, bool bold, bool italic) {
    QFont f;
    f.setFamilies(gameFamilies());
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
