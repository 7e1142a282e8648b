// What Drova's status bar repaints while it polls a connected ECU at the
// line's real pace: the exchange panel changes once an answer (the two
// greens by turns), never twice.
#include "drova_link_fixture.h"

#include <QApplication>
#include <QEvent>

#include <set>

namespace drova_test {
namespace {

// Paint events of one widget, and the colours it showed when painted.
class Panel_Paints : public QObject {
public:
    explicit Panel_Paints(const Panel_Control* panel) : panel_(panel) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == panel_ && event->type() == QEvent::Paint) {
            ++paints;
            colours.insert(panel_->Colour().rgb());
        }
        return false;
    }
    long paints = 0;
    std::set<QRgb> colours;

private:
    const Panel_Control* panel_;
};

class Drova_Polling_Status_Bar : public Drova_Link_Test {};

TEST_F(Drova_Polling_Status_Bar, The_Exchange_Panel_Repaints_Once_An_Answer_And_Pulses_With_Them)
{
    Make_ECU({Class_Script, "4.30"});
    fake.Set_Pacing(true);  // requests and answers take as long as at 9600 baud
    ASSERT_TRUE(Start_Connected());
    const Panel_Control* panel = window->View.Panel_ProtokolStatus;
    ASSERT_FALSE(panel->isHidden());
    const long start = ECU_Link->Counters.Good_Replies;
    ASSERT_TRUE(Wait_Until([&] { return ECU_Link->Counters.Good_Replies >= start + 3; }, 10000));

    Panel_Paints counter(panel);
    qApp->installEventFilter(&counter);
    const long from = ECU_Link->Counters.Good_Replies;
    ASSERT_TRUE(Wait_Until([&] { return ECU_Link->Counters.Good_Replies >= from + 24; }, 30000));
    qApp->removeEventFilter(&counter);
    const long answers = ECU_Link->Counters.Good_Replies - from;

    // The request and its answer do not each repaint it: at most one an
    // answer (one more for an answer that came as counting began).
    EXPECT_LE(counter.paints, answers + 1) << answers << " answers";
    // It still shows the exchange going on.
    EXPECT_GE(counter.paints, answers / 4) << answers << " answers";
    EXPECT_TRUE(counter.colours.count(QColor(0, 255, 0).rgb())) << "lime";
    EXPECT_TRUE(counter.colours.count(QColor(0, 128, 0).rgb())) << "green";
}

}  // namespace
}  // namespace drova_test
