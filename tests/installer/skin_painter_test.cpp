// The installer's skin: every picture is drawn at the size asked for, the
// buttons' states and the LEDs' are told apart at a glance, the dial faces'
// ticks stand where the needles point, and the places left for captions and
// LEDs are free.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <set>

#include "installer/dial_scales.h"
#include "installer/views/skin_painter.h"

namespace {

const double Scales[] = {1.0, 2.0};

int Darkest_Channel(QRgb pixel)
{
    return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
}

// The share of pixels that differ between two pictures of one size.
double Differing_Share(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return double(differing) / (a.width() * a.height());
}

double Luminance(const QImage& picture, QPoint at)
{
    const QColor c = picture.pixelColor(at);
    return (0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF()) * c.alphaF();
}

TEST(Skin_Painter, EveryPictureIsDrawnAtTheSizeAskedFor)
{
    const std::vector<Skin_Picture>& pictures = Skin_Pictures();
    // 12 buttons in three states, 4 messages, 4 dial faces, 2 injectors, the
    // switch panel, 3 LEDs lit and dark, 2 checks, 2 backgrounds, 2 section bars.
    EXPECT_EQ(pictures.size(), 59u);
    std::set<QString> names;
    for (const Skin_Picture& picture : pictures) {
        SCOPED_TRACE(picture.Name.toStdString());
        EXPECT_TRUE(names.insert(picture.Name.toLower()).second) << "two pictures of one name";
        for (double scale : Scales) {
            SCOPED_TRACE(scale);
            const QSize size = Skin_Scaled(picture.Design_Size, scale);
            const QImage image = picture.Paint(size);
            ASSERT_EQ(image.size(), size);
            int drawn = 0;
            std::set<QRgb> colours;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    drawn += qAlpha(pixel) > 0;
                    colours.insert(pixel);
                }
            EXPECT_GT(drawn, image.width() * image.height() / 5) << "hardly anything drawn";
            EXPECT_GE(colours.size(), 3u) << "a flat picture";
        }
    }
}

TEST(Skin_Painter, ButtonStatesAreToldApart)
{
    for (int n = 1; n <= Skin_Button_Count; ++n) {
        const auto button = static_cast<Skin_Button>(n);
        for (double scale : Scales) {
            SCOPED_TRACE(testing::Message() << Skin_Button_Name(button).toStdString() << " at " << scale);
            const QSize size = Skin_Scaled(Skin_Button_Design_Size(button), scale);
            const QImage up = Paint_Skin_Button(button, Skin_Button_State::Up, size);
            const QImage down = Paint_Skin_Button(button, Skin_Button_State::Down, size);
            const QImage move = Paint_Skin_Button(button, Skin_Button_State::Move, size);
            // Not a pixel here and there: a change the eye sees.
            EXPECT_GT(Differing_Share(up, down), 0.2);
            EXPECT_GT(Differing_Share(up, move), 0.2);
            EXPECT_GT(Differing_Share(down, move), 0.2);
            // Hover lifts the plate, pressing sinks it.
            const QPoint middle(size.width() - 3 * int(scale), size.height() / 2);
            EXPECT_GT(Luminance(move, middle), Luminance(up, middle));
            EXPECT_LT(Luminance(down, middle), Luminance(up, middle));
        }
    }
}

TEST(Skin_Painter, CaptionsHaveTheirPlaceFreeOfTheIcon)
{
    for (int n = 1; n <= Skin_Button_Count; ++n) {
        const auto button = static_cast<Skin_Button>(n);
        if (button == Skin_Button::Pult_Gas || button == Skin_Button::Pult_Petrol)
            continue;  // the keys' letter is their only marking
        for (double scale : Scales) {
            SCOPED_TRACE(testing::Message() << Skin_Button_Name(button).toStdString() << " at " << scale);
            const QSize size = Skin_Scaled(Skin_Button_Design_Size(button), scale);
            const QRect caption = Skin_Button_Caption_Rect(button, size);
            EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(caption));
            EXPECT_GE(caption.width(), size.width() / 2);
            for (Skin_Button_State state :
                 {Skin_Button_State::Up, Skin_Button_State::Move, Skin_Button_State::Down}) {
                const QImage image = Paint_Skin_Button(button, state, size);
                // Inside the plate's rim nothing as light as the icon's ink.
                const QRect inner = caption.adjusted(0, 3 * int(scale), -3 * int(scale), -3 * int(scale));
                int inked = 0;
                for (int y = inner.top(); y <= inner.bottom(); ++y)
                    for (int x = inner.left(); x <= inner.right(); ++x)
                        inked += Darkest_Channel(image.pixel(x, y)) > 150;
                EXPECT_EQ(inked, 0);
            }
        }
    }
}

TEST(Skin_Painter, LedsLitAndDarkDiffer)
{
    for (Skin_Led led : {Skin_Led::Red, Skin_Led::Green, Skin_Led::Yellow}) {
        for (double scale : Scales) {
            SCOPED_TRACE(testing::Message() << int(led) << " at " << scale);
            const QSize size = Skin_Scaled(Skin_Led_Design_Size(), scale);
            const QImage on = Paint_Skin_Led(led, true, size);
            const QImage off = Paint_Skin_Led(led, false, size);
            EXPECT_GT(Differing_Share(on, off), 0.3);
            const QPoint centre(size.width() / 2, size.height() / 2);
            const auto brightest = [&](const QImage& led) {
                const QRgb pixel = led.pixel(centre);
                return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
            };
            EXPECT_GT(brightest(on), brightest(off) + 100);
        }
    }
    // Each colour lit is its own colour.
    const QSize size = Skin_Led_Design_Size();
    const QColor red = Paint_Skin_Led(Skin_Led::Red, true, size).pixelColor(5, 6);
    const QColor green = Paint_Skin_Led(Skin_Led::Green, true, size).pixelColor(5, 6);
    const QColor yellow = Paint_Skin_Led(Skin_Led::Yellow, true, size).pixelColor(5, 6);
    EXPECT_GT(red.red(), red.green() + 80);
    EXPECT_GT(green.green(), green.red() + 80);
    EXPECT_GT(yellow.red(), yellow.blue() + 80);
    EXPECT_GT(yellow.green(), yellow.blue() + 80);
}

TEST(Skin_Painter, ChecksAndSectionsShowTheirState)
{
    for (double scale : Scales) {
        const QSize check = Skin_Scaled(Skin_Check_Design_Size(), scale);
        EXPECT_GT(Differing_Share(Paint_Skin_Check(true, check), Paint_Skin_Check(false, check)), 0.1);
        const QSize section = Skin_Scaled(Skin_Section_Design_Size(), scale);
        EXPECT_GT(Differing_Share(Paint_Skin_Section(true, section), Paint_Skin_Section(false, section)), 0.5);
    }
}

// Where a face's tick at a value is lit: along the direction of that value's
// needle (the live display's own triangle), at a radius inside the long ticks
// and outside the short ones.
TEST(Skin_Painter, DialFaceTicksStandWhereTheNeedlesPoint)
{
    for (int k = 0; k < Dial_Scale_Count; ++k) {
        const auto kind = static_cast<Dial_Scale_Kind>(k);
        const Dial_Scale& scale = Dial_Scale_Of(kind);
        for (double factor : Scales) {
            const QSize size = Skin_Scaled(Skin_Dial_Design_Size(kind), factor);
            const QImage face = Paint_Dial_Face(kind, size);
            const int half = size.width() / 2;
            const double radius = half * 0.8;
            const double minor_angle = std::fabs(Dial_Angle(scale, scale.Minor_Step) - Dial_Angle(scale, 0));
            for (const Dial_Tick& tick : Dial_Ticks(scale)) {
                if (!tick.Major)
                    continue;
                SCOPED_TRACE(testing::Message() << "scale " << k << " at " << factor << " tick " << tick.Value);
                const Dial_Needle_Triangle needle = Dial_Needle_Shape(scale, tick.Value, size.width());
                const double dx = needle.Tip.x() - half;
                const double dy = needle.Tip.y() - half;
                const double length = std::hypot(dx, dy);
                const QPoint on_tick(int(std::lround(half + dx / length * radius)),
                                     int(std::lround(half + dy / length * radius)));
                int lit = 0;
                for (int y = -1; y <= 1; ++y)
                    for (int x = -1; x <= 1; ++x)
                        lit = std::max(lit, Darkest_Channel(face.pixel(on_tick + QPoint(x, y))));
                EXPECT_GE(lit, 100) << "no tick where the needle points";
                // Half a short step to either side the face is dark.
                const double needle_angle = std::atan2(dx, dy) * 180.0 / 3.14159265358979323846;
                for (double side : {-0.5, 0.5}) {
                    const QPointF gap =
                        Dial_Point(QPointF(half, half), needle_angle + side * minor_angle, radius);
                    EXPECT_LT(Darkest_Channel(face.pixel(gap.toPoint())), 90) << "lit between the ticks";
                }
            }
        }
    }
}

TEST(Skin_Painter, NeedleAt4000RpmPointsStraightUpAtTheFourMark)
{
    for (double factor : Scales) {
        const QSize size = Skin_Scaled(Skin_Dial_Design_Size(Dial_Scale_Kind::RPM), factor);
        QImage dial = Paint_Dial_Face(Dial_Scale_Kind::RPM, size);
        const int half = size.width() / 2;
        const int above = int(half * 0.2);  // over the hub, under the tip
        const QColor before = dial.pixelColor(half, above + int(half * 0.6));
        Paint_Dial_Needle(dial, Dial_Scale_Kind::RPM, 4000, QColor(255, 0, 0));
        // The needle runs up the middle to the top mark.
        const QColor mid = dial.pixelColor(half, above + int(half * 0.6));
        EXPECT_NE(mid, before);
        EXPECT_GT(mid.red(), 200);
        EXPECT_LT(mid.green(), 120);
        const Dial_Needle_Triangle needle = Dial_Needle_Shape(Dial_Scale_Of(Dial_Scale_Kind::RPM), 4000, size.width());
        EXPECT_EQ(needle.Tip.x(), half);
        EXPECT_LT(needle.Tip.y(), half * 0.25);
    }
}

// A needle changes no pixel outside its bands and the hub's, in every dial,
// size and value (past the scale's ends too); a slanting needle's bands are
// well under its rectangle.
TEST(Skin_Painter, ANeedleDrawsInsideItsBandsWhichASlantingNeedleMostlyLeavesFace)
{
    for (const Dial_Scale_Kind kind : {Dial_Scale_Kind::RPM, Dial_Scale_Kind::Pressure})
        for (const double factor : Scales) {
            const Dial_Scale& scale = Dial_Scale_Of(kind);
            const QSize size = Skin_Scaled(Skin_Dial_Design_Size(kind), factor);
            QImage clear(size, QImage::Format_ARGB32_Premultiplied);
            clear.fill(QColor(12, 14, 17));
            long bands = 0, rects = 0;
            for (int step = -1; step <= 17; ++step) {
                const std::int32_t value = scale.Minimum + (scale.Maximum - scale.Minimum) * step / 16;
                SCOPED_TRACE(std::to_string(int(kind)) + " x" + std::to_string(factor) + " " + std::to_string(value));
                QImage dial = clear.copy();
                Paint_Dial_Needle(dial, kind, value, QColor(255, 0, 0));
                const QRegion region = Dial_Needle_Region(size, kind, value);
                int outside = 0;
                for (int y = 0; y < size.height(); ++y)
                    for (int x = 0; x < size.width(); ++x)
                        if (dial.pixel(x, y) != clear.pixel(x, y) && !region.contains(QPoint(x, y)))
                            ++outside;
                EXPECT_EQ(outside, 0);
                for (const QRect& r : region)
                    bands += long(r.width()) * r.height();
                rects += long(region.boundingRect().width()) * region.boundingRect().height();
            }
            EXPECT_LT(bands * 10, rects * 7) << bands << " of " << rects << " pixels";
        }
}

// Needles are kept once drawn: one drawn again for any dial, size, colour
// and value in any order is the one drawn first, to the pixel, and a needle
// kept for one of them never shows on another.
TEST(Skin_Painter, ANeedleDrawnAgainIsTheOneDrawnFirst)
{
    struct Draw {
        Dial_Scale_Kind kind;
        double factor;
        QColor colour;
        std::int32_t value;
    };
    std::vector<Draw> draws;
    for (const Dial_Scale_Kind kind : {Dial_Scale_Kind::RPM, Dial_Scale_Kind::Pressure})
        for (const double factor : {1.0, 2.0})
            for (const QColor& colour : {QColor(255, 0, 0), QColor(0, 200, 0)})
                for (const int step : {1, 3})
                    draws.push_back({kind, factor, colour,
                                     Dial_Scale_Of(kind).Minimum
                                         + (Dial_Scale_Of(kind).Maximum - Dial_Scale_Of(kind).Minimum) * step / 4});
    const auto paint = [](const Draw& d) {
        QImage dial = Paint_Dial_Face(d.kind, Skin_Scaled(Skin_Dial_Design_Size(d.kind), d.factor));
        Paint_Dial_Needle(dial, d.kind, d.value, d.colour);
        return dial;
    };
    std::vector<QImage> first;
    for (const Draw& d : draws)
        first.push_back(paint(d));
    for (std::size_t i = draws.size(); i-- > 0;)
        EXPECT_EQ(paint(draws[i]), first[i]) << i;
    // The values, colours and sizes each draw a needle of their own.
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[0], first[2]);
}

TEST(Skin_Painter, SwitchPanelLeavesItsLedsAndKeysApart)
{
    for (double scale : Scales) {
        const QSize pult = Skin_Scaled(Skin_Pult_Design_Size(), scale);
        const QRect whole(QPoint(0, 0), pult);
        std::vector<QRect> places;
        for (int i = 0; i < Skin_Pult_Led_Count; ++i)
            places.push_back(Skin_Pult_Led_Rect(i, pult));
        places.push_back(Skin_Pult_Key_Rect(Skin_Button::Pult_Gas, pult));
        places.push_back(Skin_Pult_Key_Rect(Skin_Button::Pult_Petrol, pult));
        places.push_back(Skin_Pult_Name_Rect(pult));
        for (std::size_t i = 0; i < places.size(); ++i) {
            EXPECT_TRUE(whole.contains(places[i])) << i;
            for (std::size_t j = i + 1; j < places.size(); ++j)
                EXPECT_FALSE(places[i].intersects(places[j])) << i << " and " << j;
        }
        // The LED and key pictures fit their places at the design size.
        if (scale == 1.0) {
            EXPECT_EQ(places[0].size(), Skin_Led_Design_Size());
            EXPECT_EQ(places[7].size(), Skin_Button_Design_Size(Skin_Button::Pult_Gas));
        }
    }
    EXPECT_EQ(Skin_Pult_Led_Colour(0), Skin_Led::Red);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(Skin_Pult_Led_Colour(i), Skin_Led::Green);
    EXPECT_EQ(Skin_Pult_Led_Colour(6), Skin_Led::Yellow);
}

TEST(Skin_Painter, MessagesDifferAndLeaveTheirTextRoom)
{
    const QSize size = Skin_Message_Design_Size();
    std::vector<QImage> images;
    for (int n = 1; n <= 4; ++n)
        images.push_back(Paint_Skin_Message(static_cast<Skin_Message>(n), size));
    for (std::size_t i = 0; i < images.size(); ++i)
        for (std::size_t j = i + 1; j < images.size(); ++j)
            EXPECT_GT(Differing_Share(images[i], images[j]), 0.8) << i << " and " << j;
    const QRect text = Skin_Message_Text_Rect(size);
    EXPECT_GE(text.width(), size.width() * 3 / 4);
    EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(text));
}

TEST(Skin_Painter, ARescaledPictureControlPaintsItsPictureAnew)
{
    const auto paint = [](QSize size) { return Paint_Dial_Face(Dial_Scale_Kind::RPM, size); };
    Image_Control dial;
    dial.resize(Skin_Dial_Design_Size(Dial_Scale_Kind::RPM));
    dial.Set_Painter(Skin_Image_Painter(paint));
    EXPECT_EQ(dial.Picture(), paint(dial.size()));

    // Twice the size: drawn at that size, not the small picture stretched.
    dial.resize(dial.size() * 2);
    EXPECT_EQ(dial.Picture(), paint(dial.size()));
    const QImage stretched = paint(Skin_Dial_Design_Size(Dial_Scale_Kind::RPM))
                                 .scaled(dial.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_GT(Differing_Share(dial.Picture().convertToFormat(stretched.format()), stretched), 0.2);
}

// With DROVA_SKIN_DUMP set, the pictures go to that folder for a person to
// look at, at the design size and twice it.
TEST(Skin_Painter, DumpWritesEveryPictureAtItsScale)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString review = qEnvironmentVariable("DROVA_SKIN_DUMP");
    const QString root = review.isEmpty() ? dir.path() : review;
    for (double scale : Scales) {
        SCOPED_TRACE(scale);
        const QString folder = QDir(root).filePath(QStringLiteral("%1x").arg(scale));
        ASSERT_EQ(Skin_Dump_All(folder, scale), QString());
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files);
        EXPECT_EQ(files.size(), int(Skin_Pictures().size()));
        const QImage start(QDir(folder).filePath(QStringLiteral("btn_start_down.png")));
        EXPECT_EQ(start.size(), Skin_Scaled(Skin_Button_Design_Size(Skin_Button::Start), scale));
    }

    // A folder that cannot be made is told, not skipped.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(Skin_Dump_All(dir.filePath(QStringLiteral("file/skin")), 1.0).isEmpty());
}

}  // namespace
