#include "platform/jpeg_image.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Encodes a picture with libjpeg's compressor; pixel(x, y) gives the
// components of one pixel (1 gray, 3 RGB or 4 CMYK).
QByteArray Encode(int width, int height, J_COLOR_SPACE space, int components,
                  const std::function<std::vector<unsigned char>(int, int)>& pixel, bool progressive = false)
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
    if (progressive)
        jpeg_simple_progression(&cinfo);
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

// The picture with its frame header (baseline SOF0 or progressive SOF2) claiming
// another size; the data that follows stay those of the small picture.
QByteArray Claiming_Size(QByteArray data, int width, int height)
{
    for (qsizetype i = 0; i + 8 < data.size(); ++i) {
        const auto marker = static_cast<unsigned char>(data[i + 1]);
        if (static_cast<unsigned char>(data[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            data[i + 5] = static_cast<char>(height >> 8);
            data[i + 6] = static_cast<char>(height & 0xFF);
            data[i + 7] = static_cast<char>(width >> 8);
            data[i + 8] = static_cast<char>(width & 0xFF);
            return data;
        }
    }
    ADD_FAILURE() << "no frame header";
    return data;
}

long Peak_Memory_KB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A whole progressive grey picture of side x side pixels, every block flat: one
// DC scan whose difference codes are single 0 bits, about side^2 / 512 bytes.
// libjpeg reads it without a warning, so a decoder that starts before it
// looks at the size fills coefficients for every pixel.
QByteArray Flat_Progressive_Grey(int side)
{
    QByteArray out("\xFF\xD8", 2);
    // Quantisation table 0, all ones.
    out += QByteArray("\xFF\xDB\x00\x43\x00", 5) + QByteArray(64, '\x01');
    // Progressive frame: 8 bits, height, width, one component (id 1, 1x1, table 0).
    out += QByteArray("\xFF\xC2\x00\x0B\x08", 5);
    for (int v : {side, side})
        out += static_cast<char>(v >> 8), out += static_cast<char>(v & 0xFF);
    out += QByteArray("\x01\x01\x11\x00", 4);
    // DC table 0: one code of one bit, for category 0.
    out += QByteArray("\xFF\xC4\x00\x14\x00\x01", 6) + QByteArray(15, '\x00') + QByteArray(1, '\x00');
    // The DC scan of component 1.
    out += QByteArray("\xFF\xDA\x00\x08\x01\x01\x00\x00\x00\x00", 10);
    const long long blocks = static_cast<long long>((side + 7) / 8) * ((side + 7) / 8);
    out += QByteArray(static_cast<qsizetype>((blocks + 7) / 8), '\x00');
    out += QByteArray("\xFF\xD9", 2);
    return out;
}

TEST(Decode_JPEG, HugeSizeInTheHeaderIsRefusedBeforeDecoding)
{
    const auto grey = [](int, int) { return std::vector<unsigned char>{128, 128, 128}; };
    // The flat picture is how it looks small enough to judge: 20 x 20 decodes.
    QImage small;
    QString small_error;
    ASSERT_TRUE(Decode_JPEG(Flat_Progressive_Grey(20), small, &small_error)) << small_error.toStdString();
    EXPECT_EQ(small.size(), QSize(20, 20));

    struct Size_Case {
        const char* name;
        QByteArray data;
    };
    // A 1 MB whole picture took 1 GB before its size was looked at: libjpeg
    // reads all scans of a progressive picture into coefficients at the start.
    const Size_Case cases[] = {
        {"whole progressive 23000 x 23000", Flat_Progressive_Grey(23000)},
        {"baseline header", Claiming_Size(Encode(16, 16, JCS_RGB, 3, grey), 23000, 23000)},
        {"progressive header", Claiming_Size(Encode(16, 16, JCS_RGB, 3, grey, true), 23000, 23000)},
        {"progressive header, wide", Claiming_Size(Encode(16, 16, JCS_RGB, 3, grey, true), 65500, 1400)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.data.size(), 2 * 1024 * 1024);
        const long before = Peak_Memory_KB();
        QImage image(4, 4, QImage::Format_RGB32);
        QString error;
        EXPECT_FALSE(Decode_JPEG(c.data, image, &error));
        EXPECT_LT(Peak_Memory_KB() - before, 64 * 1024) << "KB taken for a refused picture";
        EXPECT_TRUE(error.contains("pixels, more than the 256 MB")) << error.toStdString();
        EXPECT_TRUE(image.isNull());
    }
    // Within the bound the size passes; the small picture's data then end
    // early, which is refused as damage, not as size.
    QImage image;
    QString error;
    EXPECT_FALSE(Decode_JPEG(Claiming_Size(Encode(16, 16, JCS_RGB, 3, grey, true), 2000, 2000), image, &error));
    EXPECT_FALSE(error.contains("more than")) << error.toStdString();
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

TEST(Load_JPEG_File, OnlyRegularFilesOfAPicturesSizeAreRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A FIFO without a writer would block the open, /dev/zero would be read for ever.
    const QString fifo = dir.filePath("fifo.jpg");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device_link = dir.filePath("zero.jpg");
    ASSERT_TRUE(QFile::link("/dev/zero", device_link));
    const QString big = dir.filePath("big.jpg");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(33ll * 1024 * 1024));  // sparse: takes no room
    }
    for (const QString& path : {fifo, device_link, big}) {
        SCOPED_TRACE(path.toStdString());
        QImage image(4, 4, QImage::Format_RGB32);
        QString error;
        EXPECT_FALSE(Load_JPEG_File(path, image, &error));
        EXPECT_TRUE(error.contains("not a regular file of at most 32 MB")) << error.toStdString();
        EXPECT_TRUE(image.isNull());
    }
}

}  // namespace
