#pragma once
// Fonts and colours shared by the main window, its screens and the duel window.
#include "duel/present/look.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace kolmar {

// The game's face, "ＭＳ Ｐゴシック", with the free Gothic faces standing in.
QFont gameFont(int pixelSize, bool bold = true, bool italic = true);
inline QColor gameTextColour() { return QColor::fromRgb(layout::kTextColour); }
inline QString qs(const std::string& s) { return QString::fromStdString(s); }
// Multi-line captions are joined with "\r"; Qt labels break on "\n".
QString captionText(const std::string& s);

}  // namespace kolmar
