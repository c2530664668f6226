#include "app/panel_text.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>

namespace kolmar {

namespace {
constexpr int kSpacing = 2;  // between paragraphs
}  // namespace

PanelText::PanelText(QWidget* parent, const QRect& geometry, QStringList paragraphs,
                     const QFont& font, QColor paper)
    : QWidget(parent), paragraphs_(std::move(paragraphs)), paper_(paper) {
    setGeometry(geometry);
    setFont(font);
    setAccessibleName(paragraphs_.front());
    setAccessibleDescription(paragraphs_.join(QLatin1Char('\n')));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpr = screen ? screen->devicePixelRatio() : 1.0;
    picture_ = std::async(std::launch::async,
                          [paragraphs = paragraphs_, font, size = geometry.size(), dpr,
                           ink = palette().color(QPalette::WindowText), paper] {
                              return render(paragraphs, font, size, dpr, ink, paper);
                          });
}

void PanelText::paintEvent(QPaintEvent*) {
    if (picture_.valid()) image_ = picture_.get();
    const QColor ink = palette().color(QPalette::WindowText);
    // Drawn anew here should the window's scale or colours differ.
    if (image_.devicePixelRatio() != devicePixelRatioF() || image_.deviceIndependentSize() != size() ||
        image_.text(QStringLiteral("ink")) != ink.name())
        image_ = render(paragraphs_, font(), size(), devicePixelRatioF(), ink, paper_);
    QPainter(this).drawImage(0, 0, image_);
}

QImage PanelText::render(const QStringList& paragraphs, const QFont& font, QSize size, qreal dpr,
                         QColor ink, QColor paper) {
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(paper);  // opaque, so the text is smoothed as on the window itself
    image.setText(QStringLiteral("ink"), ink.name());
    QPainter p(&image);
    p.setPen(ink);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WordWrap);
    const qreal lineHeight = QFontMetricsF(font).height();
    qreal y = 0;
    for (const QString& text : paragraphs) {
        QTextLayout layout(text, font);
        layout.setTextOption(wrap);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(size.width());
            line.setPosition(QPointF(0, y));
            y += lineHeight;
        }
        layout.endLayout();
        layout.draw(&p, QPointF(0, 0));
        y += kSpacing;
    }
    return image;
}

}  // namespace kolmar
