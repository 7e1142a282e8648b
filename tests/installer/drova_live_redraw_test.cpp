// The live display paints only what an answer changed: an idle engine's
// answers, once the lambda trace spans its picture, repaint none of the
// dials, the trace, the injector bars or the skin behind them; a changed
// speed repaints its dial, a changed lambda the trace. While the trace
// grows an answer repaints its newest piece alone, and the picture drawn
// piece by piece (grown, then moved along) is the one drawn whole. A dial
// holds the skin behind it in its picture: a new needle repaints the dial.
#include <QPaintEvent>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "config/acb_state.h"
#include "drova_window_fixture.h"
#include "frame/views/image_control.h"
#include "installer/views/drova_live_view.h"
#include "installer/views/drova_main_window.h"
#include "link/live_data.h"
#include "platform/views/vcl_controls.h"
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

}  // namespace
}  // namespace drova_test
