// The live display paints only what an answer changed: an idle engine's
// answers, once the lambda trace spans its picture, repaint none of the
// dials, the trace, the injector bars or the skin behind them; a changed
// speed repaints its dial, a changed lambda the trace. While the trace
// grows an answer repaints its newest piece alone, and the picture drawn
// piece by piece (grown, then moved along) is the one drawn whole. A dial
// holds the skin behind it in its picture: a new needle repaints its old and
// new places on the dial, and leaves the dial as a whole drawing would.
#include <QLocale>
#include <QPaintEvent>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "config/acb_state.h"
#include "record/calibration_curve.h"
#include "drova_window_fixture.h"
#include "frame/views/image_control.h"
#include "installer/dial_scales.h"
#include "installer/views/drova_live_view.h"
#include "installer/views/skin_painter.h"
#include "installer/views/drova_main_window.h"
#include "link/live_data.h"
#include "platform/views/vcl_controls.h"
#include "support/paint_regions.h"
#include "support/qt_wait.h"

namespace drova_test {
namespace {

using drova::Live_Dial;

// Paint events by the widget painted.
class Paint_Counter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        return false;
    }
    int Of(const QObject* widget) const
    {
        const auto it = paints.find(widget);
        return it == paints.end() ? 0 : it->second;
    }
    std::map<const QObject*, int> paints;
};

// An answer as the live host shows it, and the repaints it asks for.
void Answer(TForm_DrovaGAS& w)
{
    drova::Show_Live_Data(w);
    QTest::qWait(20);
}

// Until a stretch passes with no paint at all: what showing the window and
// the first answers asked for is painted before anything is counted (a
// loaded machine can hold it back longer than one answer's wait).
void Settle_Paints()
{
    Paint_Counter counter;
    qApp->installEventFilter(&counter);
    for (int i = 0; i < 100; ++i) {
        counter.paints.clear();
        QTest::qWait(50);
        if (counter.paints.empty())
            break;
    }
    qApp->removeEventFilter(&counter);
}

TEST_F(Drova_Window_Test, An_Answer_That_Changes_Nothing_Repaints_Nothing_Of_The_Live_Display)
{
    TForm_DrovaGAS& w = Start();
    Show(w);
    const Drova_Live_View& live = *w.View.Live;
    RPM_Current = 760;
    Liambda_Current = 45;
    // The trace spans its picture: a steady lambda leaves it as it is.
    for (int i = 0; i <= ACB_Lambda_Intervals(); ++i)
        drova::Show_Live_Data(w);
    Answer(w);
    Settle_Paints();

    Paint_Counter counter;
    qApp->installEventFilter(&counter);
    for (int i = 0; i < 5; ++i)
        Answer(w);
    qApp->removeEventFilter(&counter);
    for (const Drova_Live_Dial& d : live.Dials)
        EXPECT_EQ(counter.Of(d.Image), 0) << d.Image->objectName().toStdString();
    EXPECT_EQ(counter.Of(live.Image_Lambda), 0);
    for (const auto* rows : {&live.Petrol, &live.Gas})
        for (const Drova_Injector_Row& row : *rows)
            EXPECT_EQ(counter.Of(row.Bar), 0) << row.Bar->objectName().toStdString();
    EXPECT_EQ(counter.Of(w.View.Panel_Display), 0) << "the skin behind the display";
    EXPECT_EQ(counter.Of(&w), 0);

    // What changes is painted.
    counter.paints.clear();
    qApp->installEventFilter(&counter);
    RPM_Current = 2400;
    Answer(w);
    EXPECT_TRUE(test_support::Wait_Until([&] { return counter.Of(live.Dial(Live_Dial::RPM).Image) >= 1; }, 5000));
    Liambda_Current = 80;
    Answer(w);
    EXPECT_TRUE(test_support::Wait_Until([&] { return counter.Of(live.Image_Lambda) >= 1; }, 5000));
    qApp->removeEventFilter(&counter);
}

TEST_F(Drova_Window_Test, A_New_Needle_Repaints_Its_Dial_Alone_Not_The_Skin_Behind_It)
{
    TForm_DrovaGAS& w = Start();
    Show(w);
    const Drova_Live_View& live = *w.View.Live;
    RPM_Current = 760;
    Answer(w);
    Settle_Paints();

    Paint_Counter counter;
    qApp->installEventFilter(&counter);
    for (const int rpm : {2400, 3100, 1800}) {
        RPM_Current = rpm;
        Answer(w);
    }
    const QWidget* dial = live.Dial(Live_Dial::RPM).Image;
    EXPECT_TRUE(test_support::Wait_Until([&] { return counter.Of(dial) >= 1; }, 5000));
    qApp->removeEventFilter(&counter);
    for (const QWidget* behind : {static_cast<const QWidget*>(w.View.Image_DrovaGAS),
                                  static_cast<const QWidget*>(w.View.Panel_Display),
                                  static_cast<const QWidget*>(w.View.Panel_DrovaGAS), static_cast<const QWidget*>(&w)})
        EXPECT_EQ(counter.Of(behind), 0) << behind->objectName().toStdString();
}

// The width of each repaint asked of a widget.
class Paint_Widths : public QObject {
public:
    explicit Paint_Widths(const QObject* widget) : widget_(widget) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint)
            widths.push_back(static_cast<QPaintEvent*>(event)->region().boundingRect().width());
        return false;
    }
    std::vector<int> widths;

private:
    const QObject* widget_;
};

// A lambda that wanders gently up and down the scale, a few pixels a sample.
void Lambda_Answer(TForm_DrovaGAS& w, int n)
{
    const int phase = n % 40;
    Liambda_Current = 20 + 2 * (phase < 20 ? phase : 40 - phase);
    drova::Show_Live_Data(w);
}

TEST_F(Drova_Window_Test, While_The_Lambda_Trace_Grows_An_Answer_Repaints_Only_Its_Newest_Piece)
{
    TForm_DrovaGAS& w = Start();
    Show(w);
    const Image_Control* trace = w.View.Live->Image_Lambda;
    drova::Live_View_Start(w);  // an empty trace
    Lambda_Answer(w, 0);
    Lambda_Answer(w, 1);
    Settle_Paints();

    Paint_Widths paints(trace);
    qApp->installEventFilter(&paints);
    for (int n = 2; n < 12; ++n) {
        Lambda_Answer(w, n);
        const std::size_t before = paints.widths.size();
        EXPECT_TRUE(test_support::Wait_Until([&] { return paints.widths.size() > before; }, 5000)) << n;
    }
    qApp->removeEventFilter(&paints);
    ASSERT_FALSE(paints.widths.empty());
    for (const int width : paints.widths)
        EXPECT_LE(width, trace->width() / 8) << "of " << trace->width();
}

using test_support::Paint_Regions;

// Once the trace spans its picture, an answer moves what the screen shows
// and paints only the pieces that came in; the screen shows the picture as
// drawn after every answer, also after two answers that came before a paint.
TEST_F(Drova_Window_Test, The_Moving_Lambda_Trace_Paints_Its_New_Pieces_And_The_Screen_Shows_Its_Picture)
{
    TForm_DrovaGAS& w = Start();
    Show(w);
    Image_Control* trace = w.View.Live->Image_Lambda;
    drova::Live_View_Start(w);
    int n = 0;
    for (; n < ACB_Lambda_Intervals() + 2; ++n)
        Lambda_Answer(w, n);
    Settle_Paints();
    const auto on_screen = [&] { return test_support::On_Screen(trace); };
    Paint_Regions paints(trace);
    qApp->installEventFilter(&paints);
    int narrow = 0;
    for (int k = 0; k < 24; ++k) {
        SCOPED_TRACE(k);
        Lambda_Answer(w, n++);
        const bool two = k % 6 == 5;
        if (two)
            Lambda_Answer(w, n++);
        const std::size_t before = paints.regions.size();
        ASSERT_TRUE(test_support::Wait_Until([&] { return paints.regions.size() > before; }, 5000));
        QCoreApplication::processEvents();
        EXPECT_EQ(on_screen(), trace->Picture().convertToFormat(QImage::Format_RGB32));
        int columns = 0;
        for (std::size_t i = before; i < paints.regions.size(); ++i)
            for (const QRect& r : paints.regions[i])
                columns += r.width();
        if (!two && columns <= trace->width() / 6)
            ++narrow;
    }
    qApp->removeEventFilter(&paints);
    EXPECT_GE(narrow, 15) << "of 20 answers painted a few columns, not the whole trace";
}

// A changing speed moves the needle: an answer repaints the needle's old and
// new places, not the dial; the screen shows the dial's picture, and the
// picture is the one a whole drawing makes (the face, then the needle at the
// value), also past the scale's ends and after two speeds before a paint.
TEST_F(Drova_Window_Test, A_Moving_Needle_Repaints_Its_Two_Places_And_Leaves_The_Dial_As_Drawn_Whole)
{
    TForm_DrovaGAS& w = Start();
    Show(w);
    const Drova_Live_Dial& d = w.View.Live->Dial(Live_Dial::RPM);
    const Dial_Scale_Kind kind = drova::Live_Dial_Row_Of(Live_Dial::RPM).Scale;
    RPM_Current = 800;
    drova::Show_Live_Data(w);
    Settle_Paints();
    const auto on_screen = [&] { return test_support::On_Screen(d.Image); };
    Paint_Regions paints(d.Image);
    qApp->installEventFilter(&paints);
    int small = 0, moves = 0;
    const std::int32_t speeds[] = {850, 1200, 1260, 3300, 3340, 20000, 19000, 0, 60, 2437, 2500, 2437};
    for (std::size_t k = 0; k < std::size(speeds); ++k) {
        SCOPED_TRACE(speeds[k]);
        const std::size_t before = paints.regions.size();
        const Dial_Scale& scale = Dial_Scale_Of(kind);
        const std::int32_t was = Dial_Needle_Held(scale, RPM_Current);
        RPM_Current = speeds[k];
        drova::Show_Live_Data(w);
        if (k == 5) {  // two speeds before a paint
            RPM_Current = 21000;
            drova::Show_Live_Data(w);
        }
        const std::int32_t held = Dial_Needle_Held(scale, RPM_Current);
        QImage whole = d.Backed.copy();
        Paint_Dial_Needle(whole, kind, held, drova::Live_Dial_Colour(Live_Dial::RPM));
        EXPECT_EQ(d.Image->Picture().convertToFormat(QImage::Format_RGB32), whole.convertToFormat(QImage::Format_RGB32));
        if (held == was)
            continue;  // held at the scale's end: nothing to move
        ASSERT_TRUE(test_support::Wait_Until([&] { return paints.regions.size() > before; }, 5000));
        QCoreApplication::processEvents();
        EXPECT_EQ(on_screen(), d.Image->Picture().convertToFormat(QImage::Format_RGB32));
        long area = 0;
        for (std::size_t i = before; i < paints.regions.size(); ++i)
            for (const QRect& r : paints.regions[i])
                area += static_cast<long>(r.width()) * r.height();
        ++moves;
        if (area <= static_cast<long>(d.Image->width()) * d.Image->height() / 4)
            ++small;
    }
    qApp->removeEventFilter(&paints);
    EXPECT_GE(small, moves / 2) << "of " << moves << " moves repainted a quarter of the dial or less";
    // The read-out's numbers are drawn from their glyphs, not laid out anew.
    EXPECT_GT(d.Digits->Numbers_From_Glyphs(), 0);
}

// The trace's picture as the answers drew it, beside the whole trace drawn
// afresh: column by column, the pixels that differ much (a piece's edge a
// fraction of a pixel away differs in a few; a stale piece, a frame's edge
// left behind or a picture moved the wrong way in a whole column).
int Most_Pixels_Apart_In_A_Column(const QImage& drawn, const QImage& whole)
{
    EXPECT_EQ(drawn.size(), whole.size());
    if (drawn.size() != whole.size())
        return drawn.height();
    const QImage a = drawn.convertToFormat(QImage::Format_RGB32);
    const QImage b = whole.convertToFormat(QImage::Format_RGB32);
    int most = 0;
    for (int x = 0; x < a.width(); ++x) {
        int apart = 0;
        for (int y = 0; y < a.height(); ++y) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            if (d > 48)
                ++apart;
        }
        most = std::max(most, apart);
    }
    return most;
}

TEST_F(Drova_Window_Test, The_Lambda_Trace_Drawn_Piece_By_Piece_Looks_As_When_Drawn_Whole)
{
    TForm_DrovaGAS& w = Start();
    Show(w);
    Image_Control* trace = w.View.Live->Image_Lambda;
    for (const QSize& size : {QSize(780, 520), QSize(3000, 2000)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        if (w.size() != size) {
            w.resize(size);
            w.Timer_ResizeTimer();  // the rescale, at once
        }
        drova::Live_View_Start(w);
        const int intervals = ACB_Lambda_Intervals();
        // Up to each count: half the picture grown, then full and moved on
        // by more than a whole picture.
        int n = 0;
        for (const int upto : {intervals / 2, intervals + 7, 2 * intervals + intervals / 3}) {
            for (; n < upto; ++n)
                Lambda_Answer(w, n);
            const QImage drawn = trace->Picture().copy();
            drova::Live_View_Refresh(w);  // the whole trace drawn again
            const QImage whole = trace->Picture().copy();
            // A piece's edge a fraction of a pixel away differs in a few
            // pixels of a column; anything left behind in most of one.
            EXPECT_LE(Most_Pixels_Apart_In_A_Column(drawn, whole), std::max(4, trace->height() / 12))
                << "after " << n << " answers";
        }
    }
}

// The columns of a bar's picture filled with a colour (not the dark
// ground), along its middle line inside the frame.
int Filled_Columns(Image_Control* bar)
{
    const QImage picture = bar->Picture().convertToFormat(QImage::Format_RGB32);
    const QRgb ground = QColor(12, 14, 17).rgb();
    int filled = 0;
    for (int x = 1; x < picture.width() - 1; ++x)
        filled += picture.pixel(x, picture.height() / 2) != ground ? 1 : 0;
    return filled;
}

int Columns_Of(const Image_Control* bar, std::int32_t us, std::int32_t full)
{
    return static_cast<int>(std::lround((bar->width() - 2) * std::clamp(us / double(full), 0.0, 1.0)));
}

TEST_F(Drova_Window_Test, Each_New_Injection_Time_Shows_In_Its_Read_Out_And_Bar)
{
    TForm_DrovaGAS& w = Start();
    Show(w);
    Drova_Live_View& live = *w.View.Live;
    ASSERT_GE(live.Rows_Placed, 2);
    const std::int32_t petrol_full = CLB_Petrol_Range > 0 ? CLB_Petrol_Range : CLB_Petrol_Range_Nine;
    const QLocale locale;
    // Up, a step under a hundredth, back down past where it was, to the
    // scale's ends and back: the read-out and the bar follow every one.
    const std::vector<std::int32_t> times = {4100, 4123, 4109, 4100, 12530, 0, 40000, 7777, 4100};
    for (const std::int32_t us : times) {
        SCOPED_TRACE(us);
        Petrol_Time[1] = Petrol_Time_Smooth[1] = us;
        Gas_Time[1] = Gas_Time_Smooth[1] = us + 1234;
        Answer(w);
        EXPECT_EQ(live.Petrol[1].Time->text(), locale.toString((us / 10) / 100.0, 'f', 2));
        EXPECT_EQ(live.Gas[1].Time->text(), locale.toString(((us + 1234) / 10) / 100.0, 'f', 2));
        EXPECT_EQ(Filled_Columns(live.Petrol[1].Bar), Columns_Of(live.Petrol[1].Bar, us, petrol_full));
        EXPECT_EQ(Filled_Columns(live.Gas[1].Bar), Columns_Of(live.Gas[1].Bar, us + 1234, CLB_Gas_Range_Max));
    }
    // The link lost and back: dashes, then the same time shows again.
    drova::Live_View_Not_Live(w);
    EXPECT_EQ(live.Petrol[1].Time->text(), QLatin1String(drova::Live_Not_Live_Text));
    EXPECT_EQ(Filled_Columns(live.Petrol[1].Bar), 0);
    Answer(w);
    EXPECT_EQ(live.Petrol[1].Time->text(), locale.toString(4.10, 'f', 2));
    EXPECT_EQ(Filled_Columns(live.Petrol[1].Bar), Columns_Of(live.Petrol[1].Bar, 4100, petrol_full));
}

TEST_F(Drova_Window_Test, A_Time_Moving_Under_A_Column_Leaves_Its_Bar_Unpainted_Until_A_Rescale_Shows_It)
{
    TForm_DrovaGAS& w = Start();
    Show(w);
    Drova_Live_View& live = *w.View.Live;
    Image_Control* bar = live.Petrol[0].Bar;
    const std::int32_t full = CLB_Petrol_Range > 0 ? CLB_Petrol_Range : CLB_Petrol_Range_Nine;
    Answer(w);
    Settle_Paints();  // the window laid out at its size
    // A time at the middle of a column, then four tenths of a column more.
    const double column = full / double(bar->width() - 2);
    const auto at = static_cast<std::int32_t>(std::lround(20 * column));
    const auto more = static_cast<std::int32_t>(std::lround(20.4 * column));
    Petrol_Time[0] = at;
    Answer(w);
    Settle_Paints();
    ASSERT_EQ(Filled_Columns(bar), 20);

    Paint_Counter counter;
    qApp->installEventFilter(&counter);
    for (const std::int32_t us : {more, at, more}) {
        Petrol_Time[0] = us;
        Answer(w);
    }
    qApp->removeEventFilter(&counter);
    EXPECT_EQ(counter.Of(bar), 0);
    EXPECT_EQ(Filled_Columns(bar), 20);

    // Four times as wide: the bar shows the time now, not the one last drawn.
    const int narrow = bar->width();
    w.resize(w.size() * 4);
    w.Timer_ResizeTimer();
    ASSERT_GT(bar->width(), 3 * narrow);
    EXPECT_EQ(Filled_Columns(bar), Columns_Of(bar, more, full));
    EXPECT_NE(Columns_Of(bar, more, full), Columns_Of(bar, at, full));
}

}  // namespace
}  // namespace drova_test
