// Rescaling through the real window: a maximised start behind the start
// panel, the digit displays at their new size, and what must be readable at
// the design size (the General page's cylinder digits, the captions).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QResizeEvent>
#include <algorithm>
#include <cstdlib>
#include <QCoreApplication>

#include "record/configuration_record.h"
#include "config/views/gen_cylinders.h"
#include "frame/views/image_control.h"
#include "frame/views/main_digit_displays.h"
#include "main_window_fixture.h"
#include "platform/vcl_timer.h"
#include "platform/views/vcl_controls.h"
#include "support/qt_wait.h"
#include "workshop/main_window.h"

namespace {

using test_support::Wait_Until;

bool Fills_Client(const TForm_ZelmarGAS& w)
{
    return w.Panel_ZelmarGAS->width() == w.width() || w.Panel_ZelmarGAS->height() == w.height();
}

TEST_F(Main_Window_Test, A_Full_Screen_Start_Behind_The_Start_Panel_Is_Rescaled_After_Continue)
{
    Write_File(QStringLiteral("ZelmarGAS.ini"), "Full_Screen        True {}\r\nShow_New_Car       False {}\r\n");
    TForm_ZelmarGAS& w = Start();
    Show(w);
    ASSERT_TRUE(w.New_Car_Panel_Shown());
    ASSERT_TRUE(Wait_Until([&] { return w.isMaximized() && w.size() != QSize(Frame_Client_Width, Frame_Client_Height); },
                           5000));
    test_support::Pump_Events(50);
    EXPECT_EQ(w.Panel_ZelmarGAS->height(), Frame_Client_Height);  // not while the panel is shown

    w.Frame.Button_IN_No_New->click();
    ASSERT_FALSE(w.New_Car_Panel_Shown());
    ASSERT_TRUE(Wait_Until([&] { return w.Remembered_Size() == w.size(); }, 5000));
    EXPECT_TRUE(Fills_Client(w)) << w.Panel_ZelmarGAS->width() << "x" << w.Panel_ZelmarGAS->height() << " in "
                                 << w.width() << "x" << w.height();
}

TEST_F(Main_Window_Test, Digit_Displays_Are_Drawn_Anew_At_Their_Rescaled_Size)
{
    TForm_ZelmarGAS& w = Start();
    Image_Control* rpm = w.GEN.Image_GEN_RPM;
    ASSERT_NE(rpm, nullptr);
    const int design_width = rpm->width();
    Digit_Show(rpm, Digit_GEN_RPM, QStringLiteral("3000"));
    Show(w);  // the empty settings start maximised
    ASSERT_TRUE(Wait_Until([&] { return w.isMaximized() && w.Remembered_Size() == w.size(); }, 5000));
    ASSERT_GT(rpm->width(), design_width);

    EXPECT_EQ(rpm->Picture().size(), rpm->size());
    EXPECT_EQ(Digit_GEN_RPM.Last_Drawn, Digit_Format(QStringLiteral("3000"), Digit_GEN_RPM.Cells, 0));
    // The digits sit in the middle of the new picture, as they did in the old one.
    const QImage& picture = rpm->Picture();
    int left = picture.width();
    int right = -1;
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (picture.pixelColor(x, y) == rpm->Pen_Colour) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, left);
    EXPECT_LE(std::abs(left - (picture.width() - 1 - right)), rpm->Pen_Width);

    // A resize that ends at the size it started from (an X server tells one
    // when a window is shown or moved) stops the rescale's timer at its tick.
    QResizeEvent same(w.size(), w.size());
    QCoreApplication::sendEvent(&w, &same);
    ASSERT_TRUE(w.Timer_Resize->Enabled());
    EXPECT_TRUE(Wait_Until([&] { return !w.Timer_Resize->Enabled(); }, 2000));
}

TEST_F(Main_Window_Test, The_Cylinder_Digits_Are_Legible_At_The_Design_Size)
{
    TForm_ZelmarGAS& w = Start();
    ASSERT_EQ(w.size(), QSize(Frame_Client_Width, Frame_Client_Height));
    for (int n = Inject_Num_Min; n <= Inject_Num_Max; ++n) {
        SCOPED_TRACE(n);
        Configuration.Inject_Num = n;
        GEN_Cylinders_Build();
        ASSERT_EQ(GEN_Cylinders_Count(), n);
        for (const GEN_Cylinder_Row& row : GEN_Cylinder_Rows()) {
            for (const auto& [image, digits] : {std::pair{row.Gas_Image.data(), &row.Gas_Digits},
                                                std::pair{row.Petrol_Image.data(), &row.Petrol_Digits}}) {
                ASSERT_NE(image, nullptr);
                // Three pixels a grid column, and a pixel between parallel strokes.
                EXPECT_GE(digits->Unit, 3);
                EXPECT_GE(digits->Unit - image->Pen_Width, 1);
                EXPECT_GE(digits->Vertical_Unit - image->Pen_Width, 1);
                EXPECT_GE(image->Pen_Width, 1);
            }
        }
    }
}

TEST_F(Main_Window_Test, Captions_Fit_Their_Controls_At_The_Design_Size)
{
    TForm_ZelmarGAS& w = Start();
    // A push button's caption leaves room for its frame.
    constexpr int Button_Frame = 8;
    for (const char* name : {"Button_CFG_User_Password", "Label_OSC_Differential", "Label_ACB_Liambda",
                             "Label_About_Letter_F", "Label_CLB_TempGas"}) {
        SCOPED_TRACE(name);
        QWidget* control = w.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(control, nullptr);
        QString text;
        int room = control->contentsRect().width();
        if (auto* label = qobject_cast<QLabel*>(control)) {
            text = label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            text = button->text();
            room -= Button_Frame;
        }
        ASSERT_FALSE(text.isEmpty());
        EXPECT_LE(QFontMetrics(control->font()).horizontalAdvance(text), room) << text.toStdString();
    }
}

}  // namespace
