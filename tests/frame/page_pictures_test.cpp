// The pages' pictures drawn in code: each section of the configuration list
// has a symbol of its own, the shown section is lit, and a picture whose
// control is rescaled is drawn anew at its new size.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <set>

#include "frame/views/image_control.h"
#include "frame/views/pages/page_pictures.h"

namespace {

QImage Section(int topic, bool on, QSize size = QSize(217, 23))
{
    QImage picture(size, QImage::Format_RGB32);
    Paint_Section_Picture(picture, topic, on);
    return picture;
}

// The symbol's square, left of the caption.
QImage Symbol(const QImage& section)
{
    return section.copy(0, 0, Section_Caption_Left * section.height() / 23, section.height());
}

int Colours(const QImage& picture)
{
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    return int(colours.size());
}

TEST(Section_Pictures, EverySectionHasASymbolOfItsOwn)
{
    // The three influence sections share one symbol: their captions number them.
    std::set<QByteArray> seen;
    for (int topic = 1; topic <= Section_Picture_Count; ++topic) {
        SCOPED_TRACE(topic);
        const QImage symbol = Symbol(Section(topic, false));
        EXPECT_GE(Colours(symbol), 3);  // more than the bar and its frame
        if (topic == 14 || topic == 15)
            continue;
        const QByteArray bits(reinterpret_cast<const char*>(symbol.constBits()), int(symbol.sizeInBytes()));
        EXPECT_TRUE(seen.insert(bits).second) << "the same symbol as an earlier section";
    }
}

TEST(Section_Pictures, TheShownSectionIsLit)
{
    for (int topic = 1; topic <= Section_Picture_Count; ++topic) {
        SCOPED_TRACE(topic);
        const QImage off = Section(topic, false);
        const QImage on = Section(topic, true);
        // The bar under the caption changes colour; the symbol stays.
        EXPECT_NE(off.pixel(120, 11), on.pixel(120, 11));
        EXPECT_EQ(Symbol(off).pixel(13, 11) == off.pixel(120, 11), Symbol(on).pixel(13, 11) == on.pixel(120, 11));
    }
}

TEST(Page_Pictures, ARescaledControlDrawsItsPictureAnewAtItsSize)
{
    Image_Control pulse;
    pulse.resize(100, 50);
    pulse.Set_Painter([](QImage& picture) { Paint_Polarity_Pulse(picture, true); });
    const QColor red(Qt::red);
    // A positive pulse: low at y 40, high at y 10 between x 30 and 50.
    EXPECT_EQ(pulse.Picture().pixelColor(40, 10), red);
    EXPECT_EQ(pulse.Picture().pixelColor(10, 40), red);
    EXPECT_NE(pulse.Picture().pixelColor(40, 40), red);

    pulse.resize(200, 100);
    ASSERT_EQ(pulse.Picture().size(), QSize(200, 100));
    EXPECT_EQ(pulse.Picture().pixelColor(80, 20), red);
    EXPECT_EQ(pulse.Picture().pixelColor(20, 80), red);
    EXPECT_EQ(pulse.Picture().pixelColor(190, 80), red);  // on to the right edge
    EXPECT_NE(pulse.Picture().pixelColor(80, 80), red);

    // Dropped (a rescale's caller does so), the picture is its painter's again, not blank.
    pulse.Picture_Drop();
    EXPECT_EQ(pulse.Picture().pixelColor(80, 20), red);
}

// A live picture repaints only the part that changed: where the control shows
// it, at the picture's size and stretched over a rescaled control.
TEST(Page_Pictures, AChangedPartRepaintsWhereTheControlShowsIt)
{
    struct Paints : QObject {
        QRegion Region;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                Region += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    };
    const struct {
        QSize control;
        QRect shown;  // where the control shows the picture's part (20, 10, 6, 4)
    } cases[] = {{QSize(100, 50), QRect(20, 10, 6, 4)}, {QSize(250, 150), QRect(50, 30, 15, 12)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control.width());
        Image_Control image;
        image.Stretch_Picture = true;
        image.resize(100, 50);
        image.Picture();
        image.resize(c.control);
        image.show();
        QCoreApplication::processEvents();
        Paints paints;
        image.installEventFilter(&paints);
        image.Picture_Changed(QRect(20, 10, 6, 4));
        QCoreApplication::processEvents();
        EXPECT_TRUE(QRegion(c.shown).subtracted(paints.Region).isEmpty()) << "the whole changed part";
        EXPECT_LT(paints.Region.boundingRect().width(), c.control.width() / 2) << "not the whole control";
    }
}

TEST(Page_Pictures, SignsAndLambdaSignals)
{
    QImage plus(15, 15, QImage::Format_RGB32);
    QImage minus(15, 15, QImage::Format_RGB32);
    Paint_Polarity_Sign(plus, Qt::black, true);
    Paint_Polarity_Sign(minus, Qt::black, false);
    EXPECT_EQ(plus.pixelColor(7, 2), QColor(Qt::black));
    EXPECT_NE(minus.pixelColor(7, 2), QColor(Qt::black));
    EXPECT_EQ(minus.pixelColor(2, 7), QColor(Qt::black));

    QImage working(80, 40, QImage::Format_RGB32);
    QImage flat(80, 40, QImage::Format_RGB32);
    Paint_Lambda_Signal(working, true);
    Paint_Lambda_Signal(flat, false);
    // A working sensor swings across the band; a dead one stays on one line.
    const auto rows_with_signal = [](const QImage& picture) {
        int rows = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qRed(picture.pixel(x, y)) > 100 && qGreen(picture.pixel(x, y)) < 60) {
                    ++rows;
                    break;
                }
        return rows;
    };
    EXPECT_GT(rows_with_signal(working), 20);
    EXPECT_LT(rows_with_signal(flat), 6);
}

}  // namespace
