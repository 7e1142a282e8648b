#pragma once
// JPEG pictures through libjpeg. A broken picture gives false and a message;
// libjpeg's own handler would end the program.
//
// Grayscale pictures come out as QImage::Format_Grayscale8, colour ones as
// QImage::Format_RGB888. CMYK pictures are refused. A picture libjpeg can only
// read with warnings (cut off, damaged data) is refused too: our pictures are
// our own, so a warning means a damaged file. So are pictures that a cut would
// not warn about: arithmetic-coded ones (whose data may end early by the
// standard) and progressive ones that lack scans. On failure the image is null.

#include <QByteArray>
#include <QImage>
#include <QString>

// Pictures are logos and small diagrams shown in a window: four million pixels
// is more than any screen shows, and a header claiming more is refused before
// anything is decoded.
inline constexpr qint64 JPEG_Max_Pixels = 4 * 1024 * 1024;

bool Decode_JPEG(const QByteArray& data, QImage& image, QString* error = nullptr);
bool Load_JPEG_File(const QString& path, QImage& image, QString* error = nullptr);
