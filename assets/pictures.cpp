#include "pictures.h"

#include "synth.h"

#include <QBuffer>
#include <QConicalGradient>
#include <QFile>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kolmar::assetgen {

namespace {

constexpr double kPi = std::numbers::pi;

QString gGothic = QStringLiteral("IPAGothic");
QString gPGothic = QStringLiteral("IPAPGothic");

QFont pixelFont(const QString& family, int px) {
    QFont f(family);
    f.setPixelSize(px);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QImage canvas(int w, int h, QColor fill = Qt::black) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

void setup(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

QColor withAlpha(QColor c, int a) {
    c.setAlpha(a);
    return c;
}

// Text as an outline path: sized by the font's em (so that a short mark
// stays small), narrowed to fit the box, and centred on it.
QPainterPath fittedText(const QString& text, const QString& family, const QRectF& box) {
    QPainterPath path;
    path.addText(0, 0, pixelFont(family, 100), text);
    const QRectF b = path.boundingRect();
    if (b.isEmpty()) return path;
    const double s = std::min(box.height() / 100.0, box.width() / b.width());
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(s, s);
    t.translate(-b.center().x(), -b.center().y());
    return t.map(path);
}

void drawOutlined(QPainter& p, const QPainterPath& path, const QBrush& fill, QColor outline, double width,
                  bool shadow = true) {
    if (shadow) {
        p.save();
        p.translate(1.2, 1.6);
        p.setPen(QPen(QColor(0, 0, 0, 110), width + 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0, 0, 0, 110));
        p.drawPath(path);
        p.restore();
    }
    p.setPen(QPen(outline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

QPainterPath starPath(QPointF c, double outer, double inner, int points = 5, double rot = -kPi / 2) {
    QPainterPath s;
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = rot + kPi * i / points;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0) s.moveTo(pt);
        else s.lineTo(pt);
    }
    s.closeSubpath();
    return s;
}

void radialBackground(QPainter& p, const QRectF& r, QColor inner, QColor outer, QPointF focus) {
    QRadialGradient g(focus, std::max(r.width(), r.height()) * 0.75);
    g.setColorAt(0, inner);
    g.setColorAt(1, outer);
    p.fillRect(r, g);
}

void rays(QPainter& p, QPointF c, double radius, int count, QColor color, double phase) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    for (int i = 0; i < count; ++i) {
        const double a0 = phase + 2 * kPi * i / count;
        const double a1 = a0 + kPi / count;
        QPainterPath w;
        w.moveTo(c);
        w.lineTo(c + QPointF(radius * std::cos(a0), radius * std::sin(a0)));
        w.lineTo(c + QPointF(radius * std::cos(a1), radius * std::sin(a1)));
        w.closeSubpath();
        p.drawPath(w);
    }
}

// A random width and height, each base + up to spread. The numbers are
// drawn one statement at a time, here and wherever a picture draws several:
// in one argument list their order would be the compiler's choice. The order
// kept (the height and y first) is the one the pictures were made with.
QSizeF randomSize(Rng& rng, double base, double spread) {
    const double h = base + rng.uniform() * spread;
    return QSizeF(base + rng.uniform() * spread, h);
}

void starField(QPainter& p, const QRectF& r, int count, Rng& rng, QColor color) {
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double y = r.top() + rng.uniform() * r.height();
        const QPointF c(r.left() + rng.uniform() * r.width(), y);
        const double s = 0.5 + rng.uniform() * 1.3;
        p.setBrush(withAlpha(color, 120 + rng.below(135)));
        if (s > 1.4) p.drawPath(starPath(c, s * 1.6, s * 0.5, 4, 0));
        else p.drawEllipse(c, s * 0.6, s * 0.6);
    }
}

void flames(QPainter& p, const QRectF& r, int count, Rng& rng, QColor outer, QColor inner) {
    p.setPen(Qt::NoPen);
    for (int layer = 0; layer < 2; ++layer) {
        p.setBrush(layer == 0 ? outer : inner);
        for (int i = 0; i < count; ++i) {
            const double w = r.width() / count * (layer == 0 ? 1.6 : 1.0);
            const double x = r.left() + (i + 0.5) * r.width() / count + (rng.uniform() - 0.5) * 4;
            const double h = r.height() * (0.45 + 0.55 * rng.uniform()) * (layer == 0 ? 1.0 : 0.6);
            QPainterPath f;
            f.moveTo(x - w / 2, r.bottom());
            f.cubicTo(x - w / 2, r.bottom() - h * 0.5, x + w * 0.1, r.bottom() - h * 0.7, x + (rng.uniform() - 0.5) * 3,
                      r.bottom() - h);
            f.cubicTo(x + w * 0.2, r.bottom() - h * 0.6, x + w / 2, r.bottom() - h * 0.4, x + w / 2, r.bottom());
            f.closeSubpath();
            p.drawPath(f);
        }
    }
}

void waves(QPainter& p, const QRectF& r, int lines, Rng& rng, QColor color, double width) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    for (int l = 0; l < lines; ++l) {
        const double y0 = r.top() + r.height() * (l + 0.5) / lines;
        const double amp = 1.5 + rng.uniform() * 2.0;
        const double ph = rng.uniform() * 2 * kPi;
        const double len = 14 + rng.uniform() * 8;
        QPainterPath w;
        for (double x = r.left(); x <= r.right(); x += 1.0) {
            const QPointF pt(x, y0 + amp * std::sin(ph + 2 * kPi * (x - r.left()) / len));
            if (x == r.left()) w.moveTo(pt);
            else w.lineTo(pt);
        }
        p.drawPath(w);
    }
}

// ---- cards -----------------------------------------------------------------

struct ElementLook {
    QColor inner, outer, motif, glyphFill, glyphLine;
};

ElementLook elementLook(int element) {
    switch (element) {
        case 1: return {QColor(255, 252, 232), QColor(226, 190, 70), QColor(255, 255, 255, 120), QColor(92, 60, 0),
                        QColor(255, 250, 225)};
        case 2: return {QColor(124, 60, 164), QColor(18, 6, 30), QColor(230, 200, 255), QColor(246, 236, 255),
                        QColor(40, 0, 60)};
        case 3: return {QColor(255, 184, 72), QColor(150, 16, 8), QColor(255, 120, 20, 150), QColor(255, 250, 232),
                        QColor(110, 10, 0)};
        case 4: return {QColor(170, 228, 255), QColor(14, 52, 150), QColor(220, 245, 255, 110), QColor(255, 255, 255),
                        QColor(8, 36, 110)};
        default: return {QColor(222, 222, 214), QColor(112, 112, 108), QColor(255, 255, 255, 60), QColor(255, 255, 255),
                         QColor(50, 50, 50)};
    }
}

void elementMotif(QPainter& p, int element, const QRectF& r, Rng& rng) {
    const ElementLook look = elementLook(element);
    switch (element) {
        case 1:
            rays(p, QPointF(r.center().x(), r.top() + 8), 70, 12, look.motif, rng.uniform());
            break;
        case 2:
            starField(p, r, 18, rng, look.motif);
            break;
        case 3:
            flames(p, QRectF(r.left(), r.bottom() - 30, r.width(), 30), 6, rng, QColor(255, 90, 10, 150),
                   QColor(255, 210, 60, 150));
            break;
        case 4: {
            waves(p, QRectF(r.left(), r.top() + r.height() * 0.55, r.width(), r.height() * 0.45), 3, rng, look.motif,
                  1.6);
            p.setPen(QPen(look.motif, 1.0));
            p.setBrush(Qt::NoBrush);
            for (int i = 0; i < 4; ++i) {
                const QSizeF d = randomSize(rng, 1.5, 2);
                const double y = r.top() + 6 + rng.uniform() * 24;
                p.drawEllipse(QPointF(r.left() + 6 + rng.uniform() * (r.width() - 12), y), d.width(), d.height());
            }
            break;
        }
        default: {
            p.setPen(QPen(look.motif, 1.0));
            p.setBrush(Qt::NoBrush);
            const double y = r.center().y() + (rng.uniform() - 0.5) * 10;
            const QPointF c(r.center().x() + (rng.uniform() - 0.5) * 10, y);
            for (int i = 1; i <= 5; ++i) p.drawEllipse(c, i * 7.0, i * 7.0);
            break;
        }
    }
}

struct FrameLook {
    QColor a, b;  // the frame's gradient
    QColor line;  // the thin inner line
    double width;
    bool rainbow;
};

FrameLook frameLook(int rarity) {
    switch (rarity) {
        case 0: return {QColor(130, 114, 96), QColor(98, 84, 70), QColor(170, 156, 140), 2, false};
        case 1: return {QColor(176, 118, 72), QColor(120, 74, 40), QColor(214, 164, 120), 2, false};
        case 2: return {QColor(196, 138, 86), QColor(132, 84, 44), QColor(240, 200, 150), 3, false};
        case 3: return {QColor(232, 236, 242), QColor(140, 148, 160), QColor(255, 255, 255), 3, false};
        case 4: return {QColor(232, 236, 242), QColor(140, 148, 160), QColor(220, 40, 40), 3, false};
        case 5: return {QColor(255, 224, 110), QColor(176, 124, 20), QColor(255, 246, 200), 3, false};
        case 6: return {QColor(255, 224, 110), QColor(176, 124, 20), QColor(170, 90, 230), 3, false};
        case 7: return {QColor(255, 240, 150), QColor(200, 140, 10), QColor(255, 255, 255), 4, false};
        case 8: return {QColor(250, 252, 255), QColor(150, 180, 220), QColor(120, 200, 255), 4, false};
        case 9: return {QColor(180, 110, 255), QColor(60, 200, 200), QColor(255, 200, 255), 4, true};
        case 10: return {QColor(255, 60, 60), QColor(60, 120, 255), QColor(255, 255, 255), 4, true};
        case 11: return {QColor(170, 10, 20), QColor(30, 0, 0), QColor(255, 70, 70), 3, false};
        case 12: return {QColor(70, 190, 190), QColor(20, 100, 110), QColor(190, 255, 250), 3, false};
        case 13: return {QColor(90, 200, 90), QColor(30, 110, 40), QColor(210, 255, 200), 3, false};
        case 14: return {QColor(236, 130, 50), QColor(140, 60, 16), QColor(255, 210, 150), 3, false};
        default: return {QColor(128, 128, 128), QColor(80, 80, 80), QColor(200, 200, 200), 2, false};
    }
}

QString badgeText(int rarity) {
    static const char* const glyphs[] = {"楽", "普", "中", "上", "激", "極", "幻", "神",
                                         "無", "フ", "？", "魔", "未", "売", "合"};
    if (rarity < 0 || rarity > 14) return QStringLiteral("？");
    return QString::fromUtf8(glyphs[rarity]);
}

void drawFrame(QPainter& p, const QRectF& r, const FrameLook& f, int cornerSpikes = 0) {
    QPainterPath ring;
    ring.addRect(r);
    ring.addRect(r.adjusted(f.width, f.width, -f.width, -f.width));
    ring.setFillRule(Qt::OddEvenFill);
    if (f.rainbow) {
        QConicalGradient g(r.center(), 45);
        const QColor stops[] = {f.a, QColor(255, 220, 60), QColor(80, 220, 120), f.b, QColor(230, 90, 220), f.a};
        for (int i = 0; i < 6; ++i) g.setColorAt(i / 5.0, stops[i]);
        p.fillPath(ring, g);
    } else {
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, f.a);
        g.setColorAt(0.5, f.b);
        g.setColorAt(1, f.a);
        p.fillPath(ring, g);
    }
    p.setPen(QPen(f.line, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(f.width + 0.5, f.width + 0.5, -f.width - 0.5, -f.width - 0.5));
    p.setPen(QPen(QColor(0, 0, 0, 140), 1.0));
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    if (cornerSpikes > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(f.b);
        const QPointF corners[] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
        for (QPointF c : corners) {
            const double sx = c.x() < r.center().x() ? 1 : -1, sy = c.y() < r.center().y() ? 1 : -1;
            QPainterPath t;
            t.moveTo(c);
            t.lineTo(c + QPointF(sx * cornerSpikes * 2.2, 0));
            t.lineTo(c + QPointF(0, sy * cornerSpikes * 2.2));
            t.closeSubpath();
            p.drawPath(t);
        }
    }
}

void drawBadge(QPainter& p, const QRectF& r, const QString& text, const FrameLook& f) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, f.a.darker(115));
    g.setColorAt(1, f.b.darker(150));
    p.setPen(QPen(QColor(0, 0, 0, 170), 1.0));
    p.setBrush(g);
    p.drawRoundedRect(r, 3, 3);
    const QPainterPath t = fittedText(text, gGothic, r.adjusted(2, 2, -2, -2));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(t);
}

void drawRarityStars(QPainter& p, int count, double y, double width) {
    const double pitch = std::min(6.4, (width - 6) / std::max(1, count));
    const double x0 = width / 2 - pitch * (count - 1) / 2;
    for (int i = 0; i < count; ++i) {
        const QPainterPath s = starPath(QPointF(x0 + pitch * i, y), 3.3, 1.4);
        p.setPen(QPen(QColor(60, 30, 0, 220), 1.0));
        p.setBrush(QColor(255, 214, 40));
        p.drawPath(s);
    }
}

// The first character as the reader sees it: a full grapheme (so ｳﾞ stays
// one), in its compatibility form (ｳﾞ becomes ヴ, Ｃ becomes C).
QString firstCharacter(const QString& name) {
    if (name.isEmpty()) return {};
    auto firstGrapheme = [](const QString& s) {
        QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, s);
        const qsizetype end = f.toNextBoundary();
        return s.left(end > 0 ? end : s.size());
    };
    // A form that expands (a ligature, say) is cut to its first character again.
    return firstGrapheme(firstGrapheme(name).normalized(QString::NormalizationForm_KC));
}

QImage cardBack(int k) {
    QImage img = canvas(64, 64);
    QPainter p(&img);
    setup(p);
    const QRectF r(0, 0, 64, 64);
    radialBackground(p, r, QColor(70, 80, 100), QColor(28, 32, 44), r.center());
    p.setPen(QPen(QColor(120, 132, 160, 90), 1.0));
    for (int i = -64; i < 128; i += 8) {
        p.drawLine(QPointF(i, 0), QPointF(i + 64, 64));
        p.drawLine(QPointF(i + 64, 0), QPointF(i, 64));
    }
    p.setPen(QPen(QColor(170, 180, 200), 1.5));
    p.setBrush(QColor(40, 46, 62));
    p.drawEllipse(r.center(), 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 180, 200));
    p.drawPath(starPath(r.center(), 8, 3.2, 4, (k % 2) * kPi / 4));
    drawFrame(p, r, frameLook(-1));
    return img;
}

// ---- special beings ----------------------------------------------------------

struct BeingLook {
    QColor inner, outer, glyphFill, glyphLine;
    FrameLook frame;
    const char* glyph;
    int decoration;  // 0 rays, 1 stars, 2 flames, 3 crown, 4 steel plates
};

void drawCrown(QPainter& p, QPointF c, double w, QColor gold) {
    QPainterPath cr;
    const double h = w * 0.55;
    cr.moveTo(c.x() - w / 2, c.y());
    cr.lineTo(c.x() - w / 2, c.y() - h * 0.55);
    cr.lineTo(c.x() - w / 4, c.y() - h * 0.2);
    cr.lineTo(c.x(), c.y() - h);
    cr.lineTo(c.x() + w / 4, c.y() - h * 0.2);
    cr.lineTo(c.x() + w / 2, c.y() - h * 0.55);
    cr.lineTo(c.x() + w / 2, c.y());
    cr.closeSubpath();
    p.setPen(QPen(QColor(90, 50, 0), 1.0));
    p.setBrush(gold);
    p.drawPath(cr);
    p.setBrush(QColor(220, 30, 50));
    p.drawEllipse(QPointF(c.x(), c.y() - h * 0.35), w * 0.07, w * 0.07);
}

QImage beingPicture(const BeingLook& b, std::uint32_t seed) {
    QImage img = canvas(64, 64);
    QPainter p(&img);
    setup(p);
    const QRectF r(0, 0, 64, 64);
    radialBackground(p, r, b.inner, b.outer, QPointF(32, 30));
    Rng rng(seed);
    switch (b.decoration) {
        case 0: rays(p, QPointF(32, 30), 60, 16, withAlpha(b.inner.lighter(130), 110), rng.uniform()); break;
        case 1: starField(p, r, 24, rng, QColor(255, 255, 255)); break;
        case 2:
            flames(p, QRectF(0, 30, 64, 34), 7, rng, QColor(255, 40, 0, 150), QColor(255, 170, 40, 130));
            break;
        case 3:
            rays(p, QPointF(32, 34), 60, 12, withAlpha(b.inner.lighter(120), 90), 0.1);
            drawCrown(p, QPointF(32, 17), 26, QColor(255, 210, 60));
            break;
        case 4: {
            p.setPen(QPen(QColor(200, 210, 220, 70), 1.0));
            for (int y = 6; y < 64; y += 9) p.drawLine(QPointF(4, y), QPointF(60, y));
            break;
        }
        default: break;
    }
    const QRectF glyphBox = b.decoration == 3 ? QRectF(8, 20, 48, 40) : QRectF(8, 10, 48, 44);
    drawOutlined(p, fittedText(QString::fromUtf8(b.glyph), gGothic, glyphBox), b.glyphFill, b.glyphLine, 3.0);
    drawFrame(p, r, b.frame);
    // Gems at the corners mark a transformed being.
    p.setPen(QPen(QColor(0, 0, 0, 160), 0.8));
    p.setBrush(b.frame.line);
    for (QPointF c : {QPointF(4, 4), QPointF(60, 4), QPointF(4, 60), QPointF(60, 60)})
        p.drawPath(starPath(c, 3.2, 1.3, 4, 0));
    return img;
}

const FrameLook kGoldFrame = {QColor(255, 232, 120), QColor(170, 112, 10), QColor(255, 255, 230), 4, false};
const FrameLook kSilverFrame = {QColor(245, 248, 255), QColor(120, 134, 156), QColor(200, 230, 255), 4, false};
const FrameLook kBlackFrame = {QColor(90, 20, 30), QColor(10, 0, 4), QColor(230, 40, 60), 4, false};

// ---- summons -----------------------------------------------------------------

struct SummonLook {
    const char* name;
    QColor inner, outer, accent;
};

const SummonLook kSummons[18] = {
    {"ジル", QColor(255, 200, 90), QColor(190, 60, 10), QColor(255, 240, 120)},
    {"メビウス", QColor(120, 240, 220), QColor(10, 80, 100), QColor(220, 255, 250)},
    {"Ｍｓ．ＸＸＸ", QColor(255, 90, 200), QColor(40, 0, 40), QColor(255, 200, 250)},
    {"猫殺し士ルナ", QColor(110, 110, 220), QColor(10, 10, 50), QColor(255, 240, 170)},
    {"器", QColor(230, 190, 120), QColor(80, 40, 10), QColor(255, 220, 110)},
    {"ダイナ・マウス", QColor(140, 190, 255), QColor(10, 40, 120), QColor(230, 240, 255)},
    {"精霊シー", QColor(220, 255, 220), QColor(40, 140, 90), QColor(255, 255, 255)},
    {"ヘルメティカ", QColor(170, 240, 80), QColor(50, 10, 70), QColor(200, 255, 120)},
    {"ケルベロス", QColor(200, 60, 40), QColor(30, 0, 0), QColor(255, 220, 40)},
    {"アン", QColor(255, 200, 230), QColor(200, 60, 120), QColor(255, 255, 255)},
    {"林", QColor(170, 230, 120), QColor(20, 70, 20), QColor(60, 140, 50)},
    {"大怪盗・加奈", QColor(90, 80, 120), QColor(5, 5, 15), QColor(255, 210, 60)},
    {"エンド・オブ・デイズ", QColor(200, 20, 10), QColor(10, 0, 0), QColor(255, 120, 40)},
    {"グーグー", QColor(60, 80, 170), QColor(5, 10, 40), QColor(255, 245, 190)},
    {"てててて", QColor(255, 250, 200), QColor(230, 200, 110), QColor(150, 110, 60)},
    {"Ｃ・ステフ", QColor(255, 235, 245), QColor(230, 120, 170), QColor(255, 90, 140)},
    {"エリス", QColor(255, 255, 250), QColor(220, 180, 80), QColor(255, 240, 150)},
    {"ビンティカ", QColor(255, 160, 130), QColor(170, 20, 20), QColor(255, 225, 200)},
};

void fist(QPainter& p, QPointF c, double s, QColor skin) {
    p.setPen(QPen(QColor(90, 40, 20), 2.0));
    p.setBrush(skin);
    p.drawRoundedRect(QRectF(c.x() - s * 0.5, c.y() - s * 0.3, s, s * 0.75), s * 0.2, s * 0.2);
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QRectF(c.x() - s * 0.5 + i * s * 0.25, c.y() - s * 0.5, s * 0.26, s * 0.34));
    p.drawRoundedRect(QRectF(c.x() - s * 0.62, c.y() - s * 0.05, s * 0.4, s * 0.25), s * 0.1, s * 0.1);
}

void openHand(QPainter& p, QPointF c, double s, QColor skin) {
    p.setPen(QPen(QColor(110, 40, 30), 2.0));
    p.setBrush(skin);
    for (int i = 0; i < 4; ++i) {
        const double x = c.x() - s * 0.36 + i * s * 0.24;
        const double len = s * (i == 1 || i == 2 ? 0.62 : 0.52);
        p.drawRoundedRect(QRectF(x - s * 0.1, c.y() - len, s * 0.2, len + s * 0.1), s * 0.1, s * 0.1);
    }
    p.save();
    p.translate(c.x() - s * 0.42, c.y() + s * 0.1);
    p.rotate(-40);
    p.drawRoundedRect(QRectF(-s * 0.1, -s * 0.45, s * 0.2, s * 0.5), s * 0.1, s * 0.1);
    p.restore();
    p.drawEllipse(QRectF(c.x() - s * 0.45, c.y() - s * 0.1, s * 0.9, s * 0.7));
}

void catHead(QPainter& p, QPointF c, double s, QColor color) {
    QPainterPath h;
    h.addEllipse(QRectF(c.x() - s / 2, c.y() - s * 0.4, s, s * 0.8));
    QPainterPath ears;
    ears.moveTo(c.x() - s * 0.45, c.y() - s * 0.1);
    ears.lineTo(c.x() - s * 0.38, c.y() - s * 0.62);
    ears.lineTo(c.x() - s * 0.1, c.y() - s * 0.36);
    ears.closeSubpath();
    ears.moveTo(c.x() + s * 0.45, c.y() - s * 0.1);
    ears.lineTo(c.x() + s * 0.38, c.y() - s * 0.62);
    ears.lineTo(c.x() + s * 0.1, c.y() - s * 0.36);
    ears.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(h.united(ears));
}

void drawSummonMotif(QPainter& p, int i, const SummonLook& s, Rng& rng) {
    const QPointF c(64, 54);
    p.setPen(Qt::NoPen);
    switch (i) {
        case 0: {  // ジル: a punch lands
            p.setPen(QPen(QColor(200, 40, 0), 2.5));
            p.setBrush(s.accent);
            p.drawPath(starPath(c, 50, 26, 12, rng.uniform()));
            fist(p, c + QPointF(0, 4), 46, QColor(255, 214, 170));
            break;
        }
        case 1: {  // メビウス: the loop where all is turned over
            QPainterPath inf;
            for (int k = 0; k <= 200; ++k) {
                const double t = 2 * kPi * k / 200;
                const double d = 1 + std::sin(t) * std::sin(t);
                const QPointF pt(c.x() + 46 * std::cos(t) / d, c.y() + 46 * std::sin(t) * std::cos(t) / d);
                if (k == 0) inf.moveTo(pt);
                else inf.lineTo(pt);
            }
            QLinearGradient g(c - QPointF(46, 0), c + QPointF(46, 0));
            g.setColorAt(0, QColor(255, 255, 255));
            g.setColorAt(0.5, QColor(40, 200, 180));
            g.setColorAt(1, QColor(255, 255, 255));
            p.setPen(QPen(QColor(0, 50, 60), 13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(inf);
            p.setPen(QPen(QBrush(g), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(inf);
            break;
        }
        case 2: {  // Ｍｓ．ＸＸＸ: beams that hit everyone
            for (int k = 0; k < 3; ++k) {
                const double x = c.x() - 34 + k * 34;
                for (int d = 0; d < 2; ++d) {
                    const QPointF a(x - 14, c.y() - 30), b(x + 14, c.y() + 30);
                    const QPointF a2(x + 14, c.y() - 30), b2(x - 14, c.y() + 30);
                    p.setPen(QPen(withAlpha(s.inner, 120), 9, Qt::SolidLine, Qt::RoundCap));
                    p.drawLine(d ? a2 : a, d ? b2 : b);
                    p.setPen(QPen(s.accent, 3, Qt::SolidLine, Qt::RoundCap));
                    p.drawLine(d ? a2 : a, d ? b2 : b);
                }
            }
            break;
        }
        case 3: {  // 猫殺し士ルナ: the moon and a cat's shadow
            QPainterPath moon;
            moon.addEllipse(QRectF(c.x() - 10, c.y() - 44, 70, 70));
            QPainterPath bite;
            bite.addEllipse(QRectF(c.x() + 6, c.y() - 52, 66, 66));
            p.setBrush(s.accent);
            p.drawPath(moon.subtracted(bite));
            starField(p, QRectF(4, 4, 120, 70), 16, rng, QColor(255, 255, 230));
            catHead(p, QPointF(c.x() - 18, c.y() + 18), 52, QColor(10, 8, 30));
            p.setBrush(QColor(255, 230, 60));
            p.drawEllipse(QPointF(c.x() - 29, c.y() + 16), 4, 2.4);
            p.drawEllipse(QPointF(c.x() - 7, c.y() + 16), 4, 2.4);
            break;
        }
        case 4: {  // 器: the vessel that weighs rarity
            QPainterPath urn;
            urn.moveTo(c.x() - 16, c.y() - 36);
            urn.lineTo(c.x() + 16, c.y() - 36);
            urn.cubicTo(c.x() + 12, c.y() - 22, c.x() + 40, c.y() - 14, c.x() + 36, c.y() + 12);
            urn.cubicTo(c.x() + 32, c.y() + 34, c.x() + 14, c.y() + 38, c.x() + 12, c.y() + 40);
            urn.lineTo(c.x() - 12, c.y() + 40);
            urn.cubicTo(c.x() - 14, c.y() + 38, c.x() - 32, c.y() + 34, c.x() - 36, c.y() + 12);
            urn.cubicTo(c.x() - 40, c.y() - 14, c.x() - 12, c.y() - 22, c.x() - 16, c.y() - 36);
            QLinearGradient g(c - QPointF(36, 0), c + QPointF(36, 0));
            g.setColorAt(0, QColor(140, 80, 10));
            g.setColorAt(0.4, s.accent);
            g.setColorAt(1, QColor(110, 60, 10));
            p.setPen(QPen(QColor(60, 30, 0), 2.5));
            p.setBrush(g);
            p.drawPath(urn);
            p.setPen(QPen(QColor(255, 250, 200), 2));
            p.drawLine(QPointF(c.x() - 30, c.y() + 4), QPointF(c.x() + 30, c.y() + 4));
            p.setPen(Qt::NoPen);
            for (int k = 0; k < 3; ++k) {
                p.setBrush(QColor(255, 60 + 80 * k, 60));
                p.drawPath(starPath(QPointF(c.x() - 16 + 16 * k, c.y() + 18), 5, 2));
            }
            break;
        }
        case 5: {  // ダイナ・マウス: a shield with round ears
            p.save();
            p.translate(0, 4);  // room for the ears under the frame
            p.setBrush(QColor(60, 70, 90));
            p.drawEllipse(QPointF(c.x() - 30, c.y() - 34), 16, 16);
            p.drawEllipse(QPointF(c.x() + 30, c.y() - 34), 16, 16);
            QPainterPath sh;
            sh.moveTo(c.x() - 34, c.y() - 30);
            sh.lineTo(c.x() + 34, c.y() - 30);
            sh.cubicTo(c.x() + 36, c.y() + 8, c.x() + 18, c.y() + 30, c.x(), c.y() + 42);
            sh.cubicTo(c.x() - 18, c.y() + 30, c.x() - 36, c.y() + 8, c.x() - 34, c.y() - 30);
            QLinearGradient g(c - QPointF(0, 30), c + QPointF(0, 42));
            g.setColorAt(0, s.accent);
            g.setColorAt(1, QColor(60, 110, 200));
            p.setPen(QPen(QColor(10, 30, 80), 3));
            p.setBrush(g);
            p.drawPath(sh);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 210, 60));
            p.drawPath(starPath(c + QPointF(0, 2), 16, 7));
            p.restore();
            break;
        }
        case 6: {  // 精霊シー: wisps of a spirit
            for (int k = 0; k < 5; ++k) {
                const double a = 2 * kPi * k / 5 + 0.3;
                const QPointF w(c.x() + 30 * std::cos(a), c.y() + 26 * std::sin(a));
                QRadialGradient g(w, 16);
                g.setColorAt(0, QColor(255, 255, 255, 230));
                g.setColorAt(1, QColor(120, 255, 180, 0));
                p.setBrush(g);
                p.drawEllipse(w, 16, 16);
            }
            QRadialGradient g(c, 24);
            g.setColorAt(0, QColor(255, 255, 255));
            g.setColorAt(1, QColor(160, 255, 200, 0));
            p.setBrush(g);
            p.drawEllipse(c, 24, 24);
            starField(p, QRectF(8, 8, 112, 90), 20, rng, QColor(255, 255, 255));
            break;
        }
        case 7: {  // ヘルメティカ: a flask of poison
            QPainterPath fl;
            fl.moveTo(c.x() - 8, c.y() - 40);
            fl.lineTo(c.x() + 8, c.y() - 40);
            fl.lineTo(c.x() + 8, c.y() - 14);
            fl.lineTo(c.x() + 32, c.y() + 30);
            fl.quadTo(c.x() + 34, c.y() + 40, c.x() + 24, c.y() + 40);
            fl.lineTo(c.x() - 24, c.y() + 40);
            fl.quadTo(c.x() - 34, c.y() + 40, c.x() - 32, c.y() + 30);
            fl.lineTo(c.x() - 8, c.y() - 14);
            fl.closeSubpath();
            p.setPen(QPen(QColor(230, 230, 255), 2.5));
            p.setBrush(QColor(120, 40, 160));
            p.drawPath(fl);
            p.setPen(Qt::NoPen);
            p.setBrush(s.accent);
            for (int k = 0; k < 9; ++k) {
                const QSizeF d = randomSize(rng, 2, 4);
                const double y = c.y() + 8 + rng.uniform() * 26;
                p.drawEllipse(QPointF(c.x() - 18 + rng.uniform() * 36, y), d.width(), d.height());
            }
            p.setBrush(withAlpha(s.accent, 170));
            for (int k = 0; k < 6; ++k) {
                const QSizeF d = randomSize(rng, 1.5, 3);
                const double y = c.y() - 46 - rng.uniform() * 8 - k * 3;
                p.drawEllipse(QPointF(c.x() - 10 + rng.uniform() * 20, y), d.width(), d.height());
            }
            break;
        }
        case 8: {  // ケルベロス: three heads
            for (int k = 0; k < 3; ++k) {
                const QPointF h(c.x() - 34 + 34 * k, c.y() + (k == 1 ? -10 : 8));
                catHead(p, h, 38, QColor(25, 10, 10));
                p.setBrush(s.accent);
                p.drawEllipse(h + QPointF(-8, -2), 3.5, 2.5);
                p.drawEllipse(h + QPointF(8, -2), 3.5, 2.5);
                p.setBrush(QColor(255, 255, 255));
                QPainterPath fang;
                fang.moveTo(h + QPointF(-6, 10));
                fang.lineTo(h + QPointF(-3, 17));
                fang.lineTo(h + QPointF(0, 10));
                fang.lineTo(h + QPointF(3, 17));
                fang.lineTo(h + QPointF(6, 10));
                fang.closeSubpath();
                p.drawPath(fang);
            }
            break;
        }
        case 9: {  // アン: a small, honest punch
            p.setPen(QPen(QColor(200, 60, 120), 2));
            p.setBrush(s.accent);
            p.drawPath(starPath(c, 34, 18, 8, 0.2));
            fist(p, c + QPointF(0, 4), 30, QColor(255, 220, 200));
            break;
        }
        case 10: {  // 林: a wood
            p.setBrush(QColor(60, 40, 20));
            p.drawRect(QRectF(0, c.y() + 30, 128, 20));
            for (int k = 0; k < 5; ++k) {
                const double x = 14 + k * 25 + rng.uniform() * 6;
                const double h = 50 + rng.uniform() * 26;
                const double base = c.y() + 34;
                p.setBrush(QColor(80, 50, 20));
                p.drawRect(QRectF(x - 3, base - 10, 6, 12));
                for (int t = 0; t < 3; ++t) {
                    QPainterPath tri;
                    const double y = base - 8 - t * h * 0.28;
                    const double w = 20 - t * 4;
                    tri.moveTo(x - w, y);
                    tri.lineTo(x + w, y);
                    tri.lineTo(x, y - h * 0.45);
                    tri.closeSubpath();
                    p.setBrush(QColor(30 + 20 * t, 110 + 30 * t, 40 + 10 * t));
                    p.drawPath(tri);
                }
            }
            break;
        }
        case 11: {  // 大怪盗・加奈: the thief's mask
            QPainterPath mask;
            mask.moveTo(c.x() - 48, c.y() - 6);
            mask.cubicTo(c.x() - 40, c.y() - 26, c.x() - 10, c.y() - 22, c.x(), c.y() - 12);
            mask.cubicTo(c.x() + 10, c.y() - 22, c.x() + 40, c.y() - 26, c.x() + 48, c.y() - 6);
            mask.cubicTo(c.x() + 44, c.y() + 18, c.x() + 12, c.y() + 18, c.x(), c.y() + 6);
            mask.cubicTo(c.x() - 12, c.y() + 18, c.x() - 44, c.y() + 18, c.x() - 48, c.y() - 6);
            QPainterPath eyes;
            eyes.addEllipse(QRectF(c.x() - 34, c.y() - 10, 22, 11));
            eyes.addEllipse(QRectF(c.x() + 12, c.y() - 10, 22, 11));
            p.setPen(QPen(s.accent, 2.5));
            p.setBrush(QColor(20, 10, 40));
            p.drawPath(mask.subtracted(eyes));
            p.setPen(Qt::NoPen);
            p.setBrush(s.accent);
            for (int k = 0; k < 5; ++k) {
                const double y = 10 + rng.uniform() * 24;
                p.drawPath(starPath(QPointF(14 + rng.uniform() * 100, y), 5, 1.6, 4, 0));
            }
            break;
        }
        case 12: {  // エンド・オブ・デイズ: the black sun
            rays(p, c, 70, 18, withAlpha(s.accent, 170), rng.uniform());
            QRadialGradient g(c, 36);
            g.setColorAt(0.75, QColor(0, 0, 0));
            g.setColorAt(0.9, QColor(255, 90, 20));
            g.setColorAt(1, QColor(255, 90, 20, 0));
            p.setBrush(g);
            p.drawEllipse(c, 36, 36);
            break;
        }
        case 13: {  // グーグー: sleep
            QPainterPath moon;
            moon.addEllipse(QRectF(c.x() - 44, c.y() - 30, 60, 60));
            QPainterPath bite;
            bite.addEllipse(QRectF(c.x() - 28, c.y() - 40, 60, 60));
            p.setBrush(s.accent);
            p.drawPath(moon.subtracted(bite));
            for (int k = 0; k < 3; ++k) {
                const QRectF box(c.x() + 4 + k * 14, c.y() - 4 - k * 18, 22 - k * 3, 22 - k * 3);
                drawOutlined(p, fittedText(QStringLiteral("Z"), gGothic, box), QColor(255, 255, 255),
                             QColor(20, 30, 90), 2.5, false);
            }
            break;
        }
        case 14: {  // てててて: tiny footsteps, nothing more
            for (int k = 0; k < 8; ++k) {
                const QPointF f(14 + k * 14, c.y() + 26 - k * 7 + (k % 2) * 10);
                p.setBrush(s.accent);
                p.drawEllipse(f, 4.5, 6);
                for (int t = 0; t < 3; ++t) p.drawEllipse(f + QPointF(-4 + 4 * t, -8), 1.6, 1.8);
            }
            break;
        }
        case 15: {  // Ｃ・ステフ: a cat who heals
            catHead(p, c + QPointF(0, 8), 70, QColor(255, 255, 255));
            p.setBrush(QColor(60, 40, 60));
            p.drawEllipse(c + QPointF(-13, 6), 4, 5);
            p.drawEllipse(c + QPointF(13, 6), 4, 5);
            QPainterPath heart;
            const QPointF h = c + QPointF(0, 26);
            heart.moveTo(h);
            heart.cubicTo(h + QPointF(-14, -10), h + QPointF(-6, -22), h + QPointF(0, -12));
            heart.cubicTo(h + QPointF(6, -22), h + QPointF(14, -10), h);
            p.setBrush(s.accent);
            p.drawPath(heart);
            break;
        }
        case 16: {  // エリス: wings and a halo, a return from death
            for (int side = -1; side <= 1; side += 2) {
                for (int k = 0; k < 5; ++k) {
                    p.save();
                    p.translate(c.x() + side * 10, c.y());
                    p.rotate(side * (-60 + k * 22));
                    p.setPen(QPen(QColor(200, 170, 90), 1.2));
                    p.setBrush(QColor(255, 255, 255));
                    p.drawEllipse(QRectF(side > 0 ? 0 : -46 + k * 3, -7, 46 - k * 3, 14));
                    p.restore();
                }
            }
            p.setPen(QPen(s.accent, 5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(c.x(), c.y() - 38), 20, 6);
            p.setPen(Qt::NoPen);
            QRadialGradient g(c, 18);
            g.setColorAt(0, QColor(255, 255, 230));
            g.setColorAt(1, QColor(255, 230, 150, 0));
            p.setBrush(g);
            p.drawEllipse(c, 18, 18);
            break;
        }
        case 17: {  // ビンティカ: the slap
            p.setPen(QPen(QColor(255, 230, 200, 200), 3, Qt::SolidLine, Qt::RoundCap));
            for (int k = 0; k < 4; ++k)
                p.drawLine(QPointF(c.x() + 34, c.y() - 24 + k * 14), QPointF(c.x() + 56, c.y() - 28 + k * 14));
            openHand(p, c + QPointF(-4, 16), 58, s.accent);
            break;
        }
        default: break;
    }
}

void putLE(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

bool loadPictureFonts() {
    bool found = false;
    const char* const files[] = {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                                 "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"};
    for (const char* f : files) {
        if (!QFile::exists(QString::fromUtf8(f))) continue;
        const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(f));
        const QStringList fams = QFontDatabase::applicationFontFamilies(id);
        if (fams.isEmpty()) continue;
        found = true;
        if (QString::fromUtf8(f).endsWith(QStringLiteral("ipagp.ttf"))) gPGothic = fams.front();
        else gGothic = fams.front();
    }
    return found || QFontDatabase::families().contains(gGothic);
}

QImage cardPicture(int k, const std::string& nameUtf8, int rarity) {
    if (nameUtf8.empty()) return cardBack(k);
    const int element = k % 5;
    const ElementLook look = elementLook(element);
    const FrameLook frame = frameLook(rarity);
    QImage img = canvas(64, 64);
    QPainter p(&img);
    setup(p);
    const QRectF r(0, 0, 64, 64);
    Rng rng(static_cast<std::uint32_t>(k) * 7919u + 17u);
    const double centreY = 22 + rng.uniform() * 10;
    radialBackground(p, r, look.inner, look.outer, QPointF(26 + rng.uniform() * 12, centreY));
    elementMotif(p, element, r.adjusted(3, 3, -3, -3), rng);

    const bool stars = rarity >= 0 && rarity <= 8;
    const QRectF glyphBox(9, 7, 46, stars ? 44 : 48);
    const QString ch = firstCharacter(QString::fromUtf8(nameUtf8.c_str()));
    drawOutlined(p, fittedText(ch, gGothic, glyphBox), look.glyphFill, look.glyphLine, 3.2);

    drawFrame(p, r, frame, rarity == 11 ? 4 : 0);
    drawBadge(p, QRectF(2, 2, 15, 15), badgeText(rarity), frame);
    if (stars) drawRarityStars(p, rarity + 1, 56.5, 64);
    return img;
}

QImage transformPicture(int index) {
    static const BeingLook looks[7] = {
        {QColor(250, 252, 255), QColor(90, 150, 220), QColor(255, 255, 255), QColor(20, 50, 120), kSilverFrame, "フ", 0},
        {QColor(120, 124, 130), QColor(10, 10, 14), QColor(230, 236, 245), QColor(0, 0, 0), kSilverFrame, "実", 4},
        {QColor(255, 150, 40), QColor(90, 0, 0), QColor(255, 240, 90), QColor(60, 0, 0), kBlackFrame, "呪", 2},
        {QColor(255, 250, 245), QColor(170, 20, 40), QColor(255, 255, 255), QColor(110, 0, 20), kGoldFrame, "右", 3},
        {QColor(255, 245, 150), QColor(190, 130, 10), QColor(110, 60, 0), QColor(255, 250, 220), kGoldFrame, "オ", 0},
        {QColor(245, 250, 255), QColor(30, 60, 170), QColor(255, 255, 255), QColor(10, 20, 90), kGoldFrame, "レ", 3},
        {QColor(255, 110, 230), QColor(30, 0, 60), QColor(255, 255, 255), QColor(90, 0, 90), kSilverFrame, "南", 1},
    };
    return beingPicture(looks[std::clamp(index, 0, 6)], 5000u + static_cast<std::uint32_t>(index));
}

QImage godPicture() {
    const BeingLook god = {QColor(255, 255, 235), QColor(210, 150, 20), QColor(255, 255, 255), QColor(150, 90, 0),
                           kGoldFrame, "神", 0};
    QImage img = beingPicture(god, 6001);
    QPainter p(&img);
    setup(p);
    p.setPen(QPen(QColor(255, 250, 190, 220), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(32, 9), 11, 3.2);
    return img;
}

QImage hadesPicture() {
    const BeingLook hades = {QColor(110, 20, 60), QColor(5, 0, 10), QColor(255, 60, 50), QColor(20, 0, 0),
                             kBlackFrame, "冥", 2};
    return beingPicture(hades, 6002);
}

namespace {

// Sets up the painter and fills the whole picture with a sky from top to
// bottom; returns the picture's rectangle.
QRectF skyBackground(QPainter& p, const QImage& img, std::initializer_list<std::pair<double, QColor>> stops) {
    setup(p);
    const QRectF r(0, 0, img.width(), img.height());
    QLinearGradient sky(0, 0, 0, img.height());
    for (const auto& [at, colour] : stops) sky.setColorAt(at, colour);
    p.fillRect(r, sky);
    return r;
}

}  // namespace

QImage deadPicture() {
    QImage img = canvas(64, 64);
    QPainter p(&img);
    const QRectF r = skyBackground(p, img, {{0, QColor(24, 28, 48)}, {1, QColor(58, 64, 84)}});
    Rng rng(6003);
    starField(p, QRectF(2, 2, 60, 26), 10, rng, QColor(220, 220, 255));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(34, 44, 30));
    p.drawEllipse(QRectF(-20, 48, 104, 40));
    QPainterPath stone;
    stone.moveTo(18, 54);
    stone.lineTo(18, 24);
    stone.cubicTo(18, 10, 46, 10, 46, 24);
    stone.lineTo(46, 54);
    stone.closeSubpath();
    QLinearGradient g(18, 0, 46, 0);
    g.setColorAt(0, QColor(150, 150, 156));
    g.setColorAt(1, QColor(96, 96, 104));
    p.setPen(QPen(QColor(40, 40, 46), 1.5));
    p.setBrush(g);
    p.drawPath(stone);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(52, 52, 60));
    p.drawPath(fittedText(QString::fromUtf8("死"), gGothic, QRectF(22, 22, 20, 22)));
    p.setBrush(QColor(34, 44, 30));
    p.drawRect(QRectF(10, 53, 44, 11));
    drawFrame(p, r, frameLook(-1));
    return img;
}

QImage summonPicture(int index) {
    index = std::clamp(index, 0, 17);
    const SummonLook& s = kSummons[index];
    QImage img = canvas(128, 128);
    QPainter p(&img);
    setup(p);
    const QRectF r(0, 0, 128, 128);
    radialBackground(p, r, s.inner, s.outer, QPointF(64, 50));
    Rng rng(7000u + static_cast<std::uint32_t>(index));
    drawSummonMotif(p, index, s, rng);
    // The name band.
    const QRectF band(0, 104, 128, 24);
    p.fillRect(band, QColor(0, 0, 0, 150));
    p.fillRect(QRectF(0, 104, 128, 1), withAlpha(s.accent, 200));
    drawOutlined(p, fittedText(QString::fromUtf8(s.name), gPGothic, band.adjusted(6, 5, -6, -4)), QColor(255, 255, 255),
                 QColor(0, 0, 0), 2.0, false);
    const FrameLook frame = {s.accent, s.outer, QColor(255, 255, 255, 180), 3, false};
    drawFrame(p, r, frame);
    return img;
}

namespace {

// The title's two cards crossed in a duel and the spark where they meet, in
// the title's coordinates.
void duelCards(QPainter& p, bool glyphs) {
    const struct {
        double x, angle;
        int element;
        const char* glyph;
    } cards[] = {{34, -14, 2, "闇"}, {63, 14, 1, "光"}};
    for (const auto& c : cards) {
        p.save();
        p.translate(c.x, 88);
        p.rotate(c.angle);
        const QRectF cr(-20, -28, 40, 56);
        const ElementLook look = elementLook(c.element);
        QRadialGradient g(cr.center() - QPointF(4, 8), 40);
        g.setColorAt(0, look.inner);
        g.setColorAt(1, look.outer);
        p.setPen(QPen(QColor(255, 220, 110), 2.0));
        p.setBrush(g);
        p.drawRoundedRect(cr, 3, 3);
        if (glyphs)
            drawOutlined(p, fittedText(QString::fromUtf8(c.glyph), gGothic, cr.adjusted(6, 10, -6, -10)),
                         look.glyphFill, look.glyphLine, 2.4);
        p.restore();
    }
    QRadialGradient spark(QPointF(48.5, 70), 14);
    spark.setColorAt(0, QColor(255, 255, 255, 240));
    spark.setColorAt(1, QColor(255, 220, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(spark);
    p.drawEllipse(QPointF(48.5, 70), 14, 14);
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(starPath(QPointF(48.5, 70), 9, 2, 4, 0));
}

}  // namespace

QImage titlePicture() {
    QImage img = canvas(97, 145);
    QPainter p(&img);
    const QRectF r =
        skyBackground(p, img, {{0, QColor(16, 10, 48)}, {0.6, QColor(70, 30, 110)}, {1, QColor(200, 90, 60)}});
    Rng rng(8000);
    starField(p, QRectF(2, 2, 93, 80), 36, rng, QColor(255, 255, 240));

    duelCards(p, true);

    QLinearGradient gold(0, 10, 0, 34);
    gold.setColorAt(0, QColor(255, 246, 180));
    gold.setColorAt(1, QColor(220, 150, 20));
    drawOutlined(p, fittedText(QStringLiteral("KOLMAR"), gGothic, QRectF(4, 12, 89, 22)), gold, QColor(60, 20, 0),
                 2.6);
    drawOutlined(p, fittedText(QString::fromUtf8("カードデュエル"), gPGothic, QRectF(10, 125, 77, 12)),
                 QColor(255, 255, 255), QColor(40, 10, 40), 2.0, false);
    p.setPen(QPen(QColor(255, 220, 110), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(1.5, 1.5, -1.5, -1.5));
    return img;
}

QImage appIcon(int size) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    setup(p);
    p.scale(size / 256.0, size / 256.0);
    const QRectF tile(8, 8, 240, 240);
    QLinearGradient sky(0, tile.top(), 0, tile.bottom());
    sky.setColorAt(0, QColor(16, 10, 48));
    sky.setColorAt(0.6, QColor(70, 30, 110));
    sky.setColorAt(1, QColor(200, 90, 60));
    // A line of at least one pixel, whatever the size.
    const double pixel = 256.0 / size;
    p.setPen(QPen(QColor(255, 220, 110), std::max(6.0, 1.5 * pixel)));
    p.setBrush(sky);
    p.drawRoundedRect(tile, 44, 44);
    if (size >= 32) {
        p.save();
        p.scale(3, 3);
        Rng rng(8001);
        starField(p, QRectF(12, 10, 62, 24), 14, rng, QColor(255, 255, 240));
        p.restore();
    }
    // The cards fill the tile.
    p.translate(128, 134);
    p.scale(2.55, 2.55);
    p.translate(-48.5, -88);
    duelCards(p, size >= 48);
    return img;
}

std::string pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

std::string bmpBytes(const QImage& src) {
    const QImage img = src.convertToFormat(QImage::Format_RGB32);
    const int w = img.width(), h = img.height();
    const int rowBytes = (w * 3 + 3) / 4 * 4;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(rowBytes * h);
    std::string out;
    out.reserve(54 + dataBytes);
    out += "BM";
    putLE(out, 54 + dataBytes, 4);
    putLE(out, 0, 4);
    putLE(out, 54, 4);
    putLE(out, 40, 4);  // BITMAPINFOHEADER
    putLE(out, static_cast<std::uint32_t>(w), 4);
    putLE(out, static_cast<std::uint32_t>(h), 4);  // bottom-up
    putLE(out, 1, 2);
    putLE(out, 24, 2);
    putLE(out, 0, 4);  // no compression
    putLE(out, dataBytes, 4);
    putLE(out, 2835, 4);  // 72 dpi
    putLE(out, 2835, 4);
    putLE(out, 0, 4);
    putLE(out, 0, 4);
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.push_back(static_cast<char>(qBlue(line[x])));
            out.push_back(static_cast<char>(qGreen(line[x])));
            out.push_back(static_cast<char>(qRed(line[x])));
        }
        for (int pad = w * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

}  // namespace kolmar::assetgen
