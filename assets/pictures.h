#pragma once
// The game's pictures, drawn with QPainter. Needs a QGuiApplication.
#include <QImage>

#include <string>

namespace kolmar::assetgen {

// Registers the Japanese font the pictures use; false when it is missing
// (a fallback font is used then and the pictures still come out).
bool loadPictureFonts();

// Card k: element colour (k mod 5), rarity frame and badge, and the first
// character of its name. An empty name gives a neutral card back.
QImage cardPicture(int k, const std::string& nameUtf8, int rarity);
QImage transformPicture(int index);  // 0..6: the duel window's pic1..pic7
QImage summonPicture(int index);     // 0..17, in the order of the summon table
QImage deadPicture();
QImage godPicture();
QImage hadesPicture();
QImage titlePicture();
// The program's icon, size x size with a transparent surround: the title's
// two crossed cards and their spark on its night sky, drawn for each size
// (small sizes drop the glyphs, which would only blur).
QImage appIcon(int size);

// PNG with its alpha channel.
std::string pngBytes(const QImage& image);

// 24-bit uncompressed BMP.
std::string bmpBytes(const QImage& image);

}  // namespace kolmar::assetgen
