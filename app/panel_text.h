#pragma once
// The main window's notice panel: paragraphs one under the other, each
// wrapped to the width.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <future>

namespace kolmar {

// The paragraphs are the dearest part of the first paint (a few hundred
// distinct glyphs, each shaped, hinted and rasterised), so they are laid out
// and drawn into a picture on a thread of their own while the rest of the
// window is built, and the first paint only copies it.
class PanelText final : public QWidget {
public:
    // paper: the panel's colour the text is drawn on.
    PanelText(QWidget* parent, const QRect& geometry, QStringList paragraphs, const QFont& font,
              QColor paper);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    static QImage render(const QStringList& paragraphs, const QFont& font, QSize size, qreal dpr,
                         QColor ink, QColor paper);

    QStringList paragraphs_;
    QColor paper_;
    std::future<QImage> picture_;
    QImage image_;
};

}  // namespace kolmar
