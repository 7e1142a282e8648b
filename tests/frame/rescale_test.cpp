#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QStyle>
#include <QLabel>
#include <QWidget>

#include "frame/rescale.h"
#include "frame/views/rescale_panel.h"

namespace {

TEST(Rescale, Mul_Div_Rounds_To_Nearest)
{
    EXPECT_EQ(Mul_Div(780, 11538, 10000), 900);
    EXPECT_EQ(Mul_Div(5, 1, 2), 3);
    EXPECT_EQ(Mul_Div(7, 3, 0), 7);
}

TEST(Rescale, Plans)
{
    struct Case {
        int Panel_H, Client_H, Panel_W, Client_W;
        Rescale_Plan Expected;
    };
    const Case cases[] = {
        // Maximised on a wide screen: the height rules, the width fits.
        {520, 768, 780, 1366, {14769, 10000, false, 1, 1}},
        // Maximised on a 4:3 screen: too wide after the height, held to the width.
        {520, 600, 780, 800, {11538, 10000, true, 800, 900}},
        // Restored after that: back to the design height and width.
        {533, 520, 800, 780, {9756, 10000, true, 780, 780}},
    };
    for (const Case& c : cases) {
        const Rescale_Plan plan = Plan_Rescale(c.Panel_H, c.Client_H, c.Panel_W, c.Client_W);
        EXPECT_EQ(plan.M1, c.Expected.M1);
        EXPECT_EQ(plan.Second, c.Expected.Second);
        if (plan.Second) {
            EXPECT_EQ(plan.M2, c.Expected.M2);
            EXPECT_EQ(plan.D2, c.Expected.D2);
        }
    }
}

TEST(Rescale, Geometry_And_Fonts_Scale_Once)
{
    QWidget panel;
    panel.setObjectName(QStringLiteral("Panel"));
    panel.setGeometry(0, 0, 780, 520);
    QFont base = panel.font();
    base.setPointSizeF(10);
    panel.setFont(base);
    auto* follows = new QLabel(&panel);  // no font of its own
    follows->setObjectName(QStringLiteral("Label_Follows"));
    follows->setGeometry(10, 20, 100, 30);
    auto* own = new QLabel(&panel);      // family of its own, size from the panel
    own->setObjectName(QStringLiteral("Label_Own"));
    own->setGeometry(100, 200, 50, 10);
    QFont family = own->font();
    family.setFamily(QStringLiteral("DejaVu Serif"));
    own->setFont(family);

    Scale_Widget_Tree(&panel, 2, 1);
    EXPECT_EQ(panel.geometry(), QRect(0, 0, 1560, 1040));
    EXPECT_EQ(follows->geometry(), QRect(20, 40, 200, 60));
    EXPECT_EQ(own->geometry(), QRect(200, 400, 100, 20));
    EXPECT_DOUBLE_EQ(panel.font().pointSizeF(), 20.0);
    EXPECT_DOUBLE_EQ(follows->font().pointSizeF(), 20.0);
    EXPECT_DOUBLE_EQ(own->font().pointSizeF(), 20.0);
    EXPECT_EQ(own->font().family(), QStringLiteral("DejaVu Serif"));
}

// Up, back to the design size and up again, as a user maximises, restores
// and maximises on another screen: the fonts and the check boxes' boxes are
// those of the scale each time, never those of an earlier one.
TEST(Rescale, Fonts_And_Boxes_Follow_The_Scale_There_And_Back)
{
    const QSize design(780, 520);
    QWidget window;
    window.resize(design);
    auto* panel = new QWidget(&window);
    panel->setObjectName(QStringLiteral("Panel"));
    panel->setGeometry(QRect(QPoint(0, 0), design));
    QFont base = panel->font();
    base.setPointSizeF(10);
    panel->setFont(base);
    auto* box = new QCheckBox(QStringLiteral("Averaging"), panel);
    box->setObjectName(QStringLiteral("CheckBox_Own"));
    box->setGeometry(10, 20, 150, 20);
    QFont small = box->font();
    small.setPointSizeF(7);
    box->setFont(small);
    window.show();
    const int design_box = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box);

    struct Step {
        int Scale;
        double Panel_Points, Box_Points;
        int Indicator;
    };
    const Step steps[] = {{2, 20, 14, 26}, {1, 10, 7, design_box}, {3, 30, 21, 39}, {1, 10, 7, design_box}};
    for (const Step& step : steps) {
        window.resize(design * step.Scale);
        Rescale_Panel(window, *panel, design);
        QApplication::processEvents();
        EXPECT_EQ(panel->height(), design.height() * step.Scale) << "scale " << step.Scale;
        // The plan's ratios are rounded to a ten-thousandth.
        EXPECT_NEAR(panel->font().pointSizeF(), step.Panel_Points, 0.01) << "scale " << step.Scale;
        EXPECT_NEAR(box->font().pointSizeF(), step.Box_Points, 0.01) << "scale " << step.Scale;
        EXPECT_EQ(box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box), step.Indicator)
            << "scale " << step.Scale;
    }
}

}  // namespace
