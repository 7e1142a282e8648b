#include "platform/jpeg_image.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/regular_file.h"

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

// Whatever libjpeg keeps for a picture within JPEG_Max_Pixels (a progressive
// one's coefficients) stays below this.
constexpr long Max_Decoder_Memory = 64l * 1024 * 1024;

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
    const unsigned long long pixels = static_cast<unsigned long long>(cinfo.image_width) * cinfo.image_height;
    if (pixels <= static_cast<unsigned long long>(JPEG_Max_Pixels) && cinfo.image_width > 0 && cinfo.image_height > 0)
        return true;
    std::snprintf(message, JMSG_LENGTH_MAX, "the picture is %u x %u pixels, more than the %lld pixels a picture may have",
                  static_cast<unsigned>(cinfo.image_width), static_cast<unsigned>(cinfo.image_height),
                  static_cast<long long>(JPEG_Max_Pixels));
    return false;
}

// A progressive picture is whole when every coefficient of every component
// came to full precision; one cut at the end of a scan (and given an end
// marker) reads without a warning but lacks the scans after the cut. libjpeg
// has read every scan by the end of jpeg_start_decompress.
bool Progressive_Complete(const jpeg_decompress_struct& cinfo)
{
    if (!cinfo.progressive_mode || cinfo.coef_bits == nullptr)
        return true;
    for (int c = 0; c < cinfo.num_components; ++c)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (cinfo.coef_bits[c][k] != 0)
                return false;
    return true;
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
    // Arithmetic-coded data may legally end early, the rest read as zeros: a
    // cut picture (or a hundred bytes claiming a hundred million pixels)
    // would decode without a word. Ordinary tools write Huffman-coded data.
    if (cinfo.arith_code) {
        Set_Message(message, "arithmetic-coded JPEG pictures are not supported");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }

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
    cinfo.mem->max_memory_to_use = Max_Decoder_Memory;

    jpeg_start_decompress(&cinfo);
    if (!Progressive_Complete(cinfo)) {
        Set_Message(message, "the picture is cut off: scans of its progressive data are missing");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const unsigned long long pixels = static_cast<unsigned long long>(cinfo.output_width) * cinfo.output_height;
    if (pixels <= static_cast<unsigned long long>(JPEG_Max_Pixels))
        *image = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), format);
    if (pixels > static_cast<unsigned long long>(JPEG_Max_Pixels) || image->isNull()) {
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
    const File_Read file = Read_Regular_File(path, Max_Picture_File_Bytes);
    if (!file.Ok()) {
        image = QImage();
        if (error)
            *error = file.status == File_Read_Status::Refused
                         ? QStringLiteral("Cannot read picture %1: not a regular file of at most %2 MB")
                               .arg(path)
                               .arg(Max_Picture_File_Bytes / (1024 * 1024))
                         : file.error;
        return false;
    }
    QString reason;
    if (!Decode_JPEG(file.bytes, image, &reason)) {
        if (error)
            *error = QStringLiteral("%1 (%2)").arg(reason, path);
        return false;
    }
    return true;
}
