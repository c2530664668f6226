// Converts the game's pictures (BMP) into the PNG the page shows, leaving
// files that are already current untouched.
//
//   kolmar-page-pictures CG_DIR OUT_DIR
#include "duel/present/look.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: kolmar-page-pictures CG_DIR OUT_DIR\n");
        return 2;
    }
    const QDir in(QString::fromLocal8Bit(argv[1]));
    QDir out(QString::fromLocal8Bit(argv[2]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "kolmar-page-pictures: cannot make %s\n", argv[2]);
        return 1;
    }
    int failures = 0;
    for (const QString& name : in.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name)) {
        QImage image(in.filePath(name));
        if (image.isNull()) {
            std::fprintf(stderr, "kolmar-page-pictures: cannot read %s\n", qPrintable(in.filePath(name)));
            ++failures;
            continue;
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG", 0);
        const QString target = out.filePath(QString::fromStdString(kolmar::layout::pagePicture(name.toStdString())));
        QFile old(target);
        if (old.open(QIODevice::ReadOnly) && old.readAll() == png) continue;
        old.close();
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size()) {
            std::fprintf(stderr, "kolmar-page-pictures: cannot write %s\n", qPrintable(target));
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
