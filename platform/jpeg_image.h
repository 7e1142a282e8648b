#pragma once
// JPEG pictures through libjpeg. A broken picture gives false and a message;
// libjpeg's own handler would end the program.
//
// Grayscale pictures come out as QImage::Format_Grayscale8, colour ones as
// QImage::Format_RGB888. CMYK pictures are refused. A picture libjpeg can only
// read with warnings (cut off, damaged data) is refused too: our pictures are
// our own, so a warning means a damaged file. On failure the image is null.

#include <QByteArray>
#include <QImage>
#include <QString>

bool Decode_JPEG(const QByteArray& data, QImage& image, QString* error = nullptr);
bool Load_JPEG_File(const QString& path, QImage& image, QString* error = nullptr);
