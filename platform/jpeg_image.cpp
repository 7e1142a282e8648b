#include "platform/jpeg_image.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <QFile>
#include <QFileInfo>

#include <jpeglib.h>

namespace {

struct Error_Manager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char* message;  // JMSG_LENGTH_MAX bytes of the caller
};

[[noreturn]] void Jump_Back(j_common_ptr cinfo)
{
    auto* manager = reinterpret_cast<Error_Manager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->message);
    std::longjmp(manager->jump, 1);
}

void On_Error_Exit(j_common_ptr cinfo)
{
    Jump_Back(cinfo);
}

// Level -1 is a warning about damaged data; higher levels are trace output.
void On_Message(j_common_ptr cinfo, int msg_level)
{
    if (msg_level < 0)
        Jump_Back(cinfo);
}

// A damaged header can claim 65500 x 65500 pixels; refuse, as Qt's own image
// reader does, anything above 256 MB.
constexpr unsigned long long Max_Image_Bytes = 256ull * 1024 * 1024;

// Our pictures are a few hundred kilobytes.
constexpr qint64 Max_Picture_File_Bytes = 32ll * 1024 * 1024;

void Set_Message(char* message, const char* text)
{
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", text);
}

// Checked on the header's size, before jpeg_start_decompress: for a progressive
// picture that call already allocates (and zeroes) coefficients for every pixel,
// so a 2 MB file claiming 23000 x 23000 pixels would take 1.5 GB first.
bool Size_Allowed(const jpeg_decompress_struct& cinfo, char* message)
{
    const unsigned long long bytes =
        static_cast<unsigned long long>(cinfo.image_width) * cinfo.image_height * cinfo.out_color_components;
    if (bytes <= Max_Image_Bytes && cinfo.image_width > 0 && cinfo.image_height > 0)
        return true;
    std::snprintf(message, JMSG_LENGTH_MAX, "the picture is %u x %u pixels, more than the %llu MB a picture may take",
                  static_cast<unsigned>(cinfo.image_width), static_cast<unsigned>(cinfo.image_height),
                  Max_Image_Bytes / (1024 * 1024));
    return false;
}

// No C++ object with a destructor may live in this frame across the
// setjmp: a longjmp back from libjpeg would skip its destructor.
bool Decode_Raw(const unsigned char* bytes, unsigned long size, QImage* image, char* message)
{
    // Zeroed so that destroying after an early error frees nothing foreign.
    jpeg_decompress_struct cinfo{};
    Error_Manager manager{};
    cinfo.err = jpeg_std_error(&manager.pub);
    manager.pub.error_exit = On_Error_Exit;
    manager.pub.emit_message = On_Message;
    manager.message = message;

    if (setjmp(manager.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes, size);
    jpeg_read_header(&cinfo, TRUE);

    QImage::Format format = QImage::Format_RGB888;
    if (cinfo.jpeg_color_space == JCS_GRAYSCALE) {
        cinfo.out_color_space = JCS_GRAYSCALE;
        format = QImage::Format_Grayscale8;
    } else if (cinfo.jpeg_color_space == JCS_YCbCr || cinfo.jpeg_color_space == JCS_RGB) {
        cinfo.out_color_space = JCS_RGB;
    } else {
        Set_Message(message, cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK
                                 ? "CMYK JPEG pictures are not supported"
                                 : "the colour space of this JPEG picture is not supported");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }

    jpeg_calc_output_dimensions(&cinfo);
    if (!Size_Allowed(cinfo, message)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Whatever else libjpeg keeps for a picture within the size (a progressive
    // one's coefficients) stays below a bound too.
    cinfo.mem->max_memory_to_use = static_cast<long>(3 * Max_Image_Bytes);

    jpeg_start_decompress(&cinfo);
    const unsigned long long bytes_needed = static_cast<unsigned long long>(cinfo.output_width) *
                                            cinfo.output_height * cinfo.output_components;
    if (bytes_needed <= Max_Image_Bytes)
        *image = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), format);
    if (bytes_needed > Max_Image_Bytes || image->isNull()) {
        Set_Message(message, "the picture is too large");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image->scanLine(static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

bool Decode_JPEG(const QByteArray& data, QImage& image, QString* error)
{
    char message[JMSG_LENGTH_MAX] = "";
    QImage decoded;
    bool ok = false;
    if (data.isEmpty())
        Set_Message(message, "no picture data");
    else
        ok = Decode_Raw(reinterpret_cast<const unsigned char*>(data.constData()),
                        static_cast<unsigned long>(data.size()), &decoded, message);
    if (!ok) {
        if (error)
            *error = QStringLiteral("Bad JPEG picture: %1").arg(QString::fromLocal8Bit(message));
        image = QImage();
        return false;
    }
    image = decoded;
    return true;
}

bool Load_JPEG_File(const QString& path, QImage& image, QString* error)
{
    // Opening a FIFO would wait for a writer, reading a device such as
    // /dev/zero would never end: only a regular file of a picture's size is read.
    const QFileInfo info(path);
    if (info.exists() && (!info.isFile() || info.size() > Max_Picture_File_Bytes)) {
        image = QImage();
        if (error)
            *error = QStringLiteral("Cannot read picture %1: not a regular file of at most %2 MB")
                         .arg(path)
                         .arg(Max_Picture_File_Bytes / (1024 * 1024));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        image = QImage();
        if (error)
            *error = QStringLiteral("Cannot read picture %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        image = QImage();
        if (error)
            *error = QStringLiteral("Cannot read picture %1: %2").arg(path, file.errorString());
        return false;
    }
    QString reason;
    if (!Decode_JPEG(data, image, &reason)) {
        if (error)
            *error = QStringLiteral("%1 (%2)").arg(reason, path);
        return false;
    }
    return true;
}
