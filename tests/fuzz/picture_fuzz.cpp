// Pictures are files in the work folder that anyone can replace: any bytes
// must decode or be refused with a message, never read outside the data or
// allocate for a size the header merely claims.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <cstdlib>

#include "fuzz_target.h"
#include "platform/jpeg_image.h"

namespace fuzz_picture {

ZELMAR_FUZZ_TARGET(picture)(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QImage image(2, 2, QImage::Format_RGB32);
    QString error;
    if (Decode_JPEG(bytes, image, &error)) {
        if (image.isNull() || !error.isEmpty())
            std::abort();
        if (image.format() != QImage::Format_RGB888 && image.format() != QImage::Format_Grayscale8)
            std::abort();
        if (static_cast<long long>(image.width()) * image.height() > JPEG_Max_Pixels)
            std::abort();
    } else if (!image.isNull() || error.isEmpty()) {
        std::abort();
    }
    return 0;
}

}  // namespace fuzz_picture
