// The live display paints only what an answer changed: an idle engine's
// answers, once the lambda trace spans its picture, repaint none of the
// dials, the trace, the injector bars or the skin behind them; a changed
// speed repaints its dial, a changed lambda the trace.
#include <QTest>

#include <map>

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

}  // namespace
}  // namespace drova_test
