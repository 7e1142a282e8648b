#include "platform/jpeg_image.h"

#include <algorithm>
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

// Bits into entropy-coded bytes, a 0xFF followed by a stuffed 0x00; the last
// byte is padded with ones.
struct Bit_Writer {
    QByteArray out;
    unsigned value = 0;
    int bits = 0;
    void Put(unsigned code, int length)
    {
        for (int i = length - 1; i >= 0; --i) {
            value = (value << 1) | ((code >> i) & 1u);
            if (++bits == 8)
                Flush_Byte();
        }
    }
    void Flush_Byte()
    {
        out += static_cast<char>(value & 0xFF);
        if ((value & 0xFF) == 0xFF)
            out += '\x00';
        value = 0;
        bits = 0;
    }
    QByteArray Done()
    {
        if (bits > 0) {
            value = (value << (8 - bits)) | ((1u << (8 - bits)) - 1);
            Flush_Byte();
        }
        return out;
    }
};

// A whole progressive grey picture of side x side pixels, every block flat: one
// DC scan whose difference codes are single 0 bits, about side^2 / 512 bytes,
// and one AC scan of end-of-band runs. libjpeg reads it without a warning, so
// a decoder that starts before it looks at the size fills coefficients for
// every pixel. Without the AC scan it is a picture cut after its first scan.
QByteArray Flat_Progressive_Grey(int side, bool whole = true)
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
    if (whole) {
        // AC table 0: the end-of-band runs EOB0..EOB14 (symbols 0x00..0xE0), four bits each.
        out += QByteArray("\xFF\xC4\x00\x22\x10", 5) + QByteArray(3, '\x00') + QByteArray(1, '\x0F') +
               QByteArray(12, '\x00');
        for (int r = 0; r <= 14; ++r)
            out += static_cast<char>(r << 4);
        // Coefficients 1..63 of component 1, all zero: runs of at most 32767 blocks.
        out += QByteArray("\xFF\xDA\x00\x08\x01\x01\x00\x01\x3F\x00", 10);
        Bit_Writer bits;
        for (long long left = blocks; left > 0;) {
            const long long run = std::min<long long>(left, 32767);
            int r = 0;
            while ((2ll << r) <= run)
                ++r;
            bits.Put(static_cast<unsigned>(r), 4);
            bits.Put(static_cast<unsigned>(run - (1ll << r)), r);
            left -= run;
        }
        out += bits.Done();
    }
    out += QByteArray("\xFF\xD9", 2);
    return out;
}

// An arithmetic-coded grey picture whose data end at once: by the standard the
// rest reads as zeros, so these 96 bytes decode to width x height flat pixels.
QByteArray Arithmetic_Empty_Grey(int width, int height)
{
    QByteArray out("\xFF\xD8", 2);
    out += QByteArray("\xFF\xDB\x00\x43\x00", 5) + QByteArray(64, '\x01');
    out += QByteArray("\xFF\xC9\x00\x0B\x08", 5);
    for (int v : {height, width})
        out += static_cast<char>(v >> 8), out += static_cast<char>(v & 0xFF);
    out += QByteArray("\x01\x01\x11\x00", 4);
    out += QByteArray("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
    out += QByteArray("\xFF\xD9", 2);
    return out;
}

// The picture cut where its second scan starts, with an end marker put after
// the cut: what a copy that stopped at a scan's end and was "repaired" looks like.
QByteArray Cut_After_First_Scan(const QByteArray& data)
{
    int scans = 0;
    for (qsizetype i = 0; i + 1 < data.size(); ++i) {
        if (static_cast<unsigned char>(data[i]) == 0xFF && static_cast<unsigned char>(data[i + 1]) == 0xDA &&
            ++scans == 2)
            return data.left(i) + QByteArray("\xFF\xD9", 2);
    }
    ADD_FAILURE() << "fewer than two scans";
    return data;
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
        EXPECT_TRUE(error.contains("pixels, more than the 4194304 pixels")) << error.toStdString();
        EXPECT_TRUE(image.isNull());
    }
    // Within the bound the size passes; the small picture's data then end
    // early, which is refused as damage, not as size.
    QImage image;
    QString error;
    EXPECT_FALSE(Decode_JPEG(Claiming_Size(Encode(16, 16, JCS_RGB, 3, grey, true), 2000, 2000), image, &error));
    EXPECT_FALSE(error.contains("more than")) << error.toStdString();
}

TEST(Decode_JPEG, PicturesAreRefusedAboveTheirPixelCountAndWhenCutWithoutAWarning)
{
    const auto grey = [](int, int) { return std::vector<unsigned char>{128, 128, 128}; };
    struct Case {
        const char* name;
        QByteArray data;
        const char* reason;
    };
    const Case cases[] = {
        // 96 bytes that libjpeg alone decodes to 115 million pixels.
        {"arithmetic-coded, 64280 x 1792 claimed", Arithmetic_Empty_Grey(64280, 1792), "arithmetic-coded"},
        {"arithmetic-coded, small", Arithmetic_Empty_Grey(16, 16), "arithmetic-coded"},
        {"baseline claiming 64280 x 1792", Claiming_Size(Encode(16, 16, JCS_RGB, 3, grey), 64280, 1792),
         "64280 x 1792 pixels, more than the 4194304 pixels"},
        {"whole picture one row of pixels too many", Flat_Progressive_Grey(2049), "more than the 4194304 pixels"},
        {"progressive, cut after its first scan", Cut_After_First_Scan(Encode(32, 32, JCS_RGB, 3, grey, true)),
         "cut off"},
        {"flat progressive without its AC scan", Flat_Progressive_Grey(64, false), "cut off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(4, 4, QImage::Format_RGB32);
        QString error;
        EXPECT_FALSE(Decode_JPEG(c.data, image, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_TRUE(image.isNull());
    }
    // At the bound a whole picture decodes, and so does every scan of a progressive one.
    QImage image;
    QString error;
    ASSERT_TRUE(Decode_JPEG(Flat_Progressive_Grey(2048), image, &error)) << error.toStdString();
    EXPECT_EQ(image.size(), QSize(2048, 2048));
    ASSERT_TRUE(Decode_JPEG(Encode(32, 32, JCS_RGB, 3, grey, true), image, &error)) << error.toStdString();
    EXPECT_EQ(image.size(), QSize(32, 32));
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
