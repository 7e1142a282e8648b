#include "platform/jpeg_image.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <jpeglib.h>

namespace {

// Encodes a picture with libjpeg's compressor; pixel(x, y) gives the
// components of one pixel (1 gray, 3 RGB or 4 CMYK).
QByteArray Encode(int width, int height, J_COLOR_SPACE space, int components,
                  const std::function<std::vector<unsigned char>(int, int)>& pixel)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width * components));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto p = pixel(x, y);
            std::copy(p.begin(), p.end(), row.begin() + x * components);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray data(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return data;
}

// Four quadrants: red, green / blue, white.
QByteArray Quadrants()
{
    return Encode(32, 32, JCS_RGB, 3, [](int x, int y) -> std::vector<unsigned char> {
        if (y < 16)
            return x < 16 ? std::vector<unsigned char>{255, 0, 0} : std::vector<unsigned char>{0, 255, 0};
        return x < 16 ? std::vector<unsigned char>{0, 0, 255} : std::vector<unsigned char>{255, 255, 255};
    });
}

void Expect_Near(QRgb actual, QRgb expected)
{
    const int tolerance = 16;
    EXPECT_NEAR(qRed(actual), qRed(expected), tolerance);
    EXPECT_NEAR(qGreen(actual), qGreen(expected), tolerance);
    EXPECT_NEAR(qBlue(actual), qBlue(expected), tolerance);
}

TEST(Decode_JPEG, ColourPicture)
{
    QImage image;
    QString error;
    ASSERT_TRUE(Decode_JPEG(Quadrants(), image, &error)) << error.toStdString();
    ASSERT_EQ(image.size(), QSize(32, 32));
    Expect_Near(image.pixel(8, 8), qRgb(255, 0, 0));
    Expect_Near(image.pixel(24, 8), qRgb(0, 255, 0));
    Expect_Near(image.pixel(8, 24), qRgb(0, 0, 255));
    Expect_Near(image.pixel(24, 24), qRgb(255, 255, 255));
}

TEST(Decode_JPEG, GrayscalePicture)
{
    // A horizontal ramp 0..248 in steps of 8.
    const QByteArray data = Encode(32, 8, JCS_GRAYSCALE, 1, [](int x, int) {
        return std::vector<unsigned char>{static_cast<unsigned char>(x * 8)};
    });
    QImage image;
    ASSERT_TRUE(Decode_JPEG(data, image));
    ASSERT_EQ(image.size(), QSize(32, 8));
    EXPECT_EQ(image.format(), QImage::Format_Grayscale8);
    for (int x : {2, 10, 20, 29})
        EXPECT_NEAR(qGray(image.pixel(x, 4)), x * 8, 12) << x;
}

TEST(Decode_JPEG, BadDataIsRefusedWithAMessage)
{
    const QByteArray good = Quadrants();
    QByteArray damaged_header = good;
    damaged_header[3] = '\x00';  // inside the first marker segment's header
    struct Bad_Case {
        const char* name;
        QByteArray data;
        const char* reason;
    };
    const Bad_Case cases[] = {
        {"empty", QByteArray(), "no picture data"},
        {"garbage", QByteArray("this is not a picture at all"), "Not a JPEG file"},
        {"start marker only", good.left(2), "Premature end"},
        {"header only", good.left(200), "Premature end"},
        {"cut off in the data", good.left(good.size() - 40), "Premature end"},
        {"damaged header", damaged_header, ""},
        {"cmyk",
         Encode(8, 8, JCS_CMYK, 4, [](int, int) { return std::vector<unsigned char>{10, 20, 30, 40}; }),
         "CMYK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(4, 4, QImage::Format_RGB32);  // a previous picture
        QString error;
        EXPECT_FALSE(Decode_JPEG(c.data, image, &error));
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
        EXPECT_FALSE(error.endsWith(": ")) << error.toStdString();
        EXPECT_TRUE(image.isNull());
    }
}

TEST(Load_JPEG_File, LoadsAFileAndReportsMissingOnes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("picture.jpg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Quadrants());
    file.close();

    QImage image;
    QString error;
    ASSERT_TRUE(Load_JPEG_File(path, image, &error)) << error.toStdString();
    EXPECT_EQ(image.size(), QSize(32, 32));

    const QString missing = dir.filePath("missing.jpg");
    EXPECT_FALSE(Load_JPEG_File(missing, image, &error));
    EXPECT_TRUE(error.contains(missing));
    EXPECT_TRUE(image.isNull());

    QFile empty(dir.filePath("empty.jpg"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    error.clear();
    EXPECT_FALSE(Load_JPEG_File(empty.fileName(), image, &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
