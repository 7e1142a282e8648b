// The main window maximised: the panel as large as the screen allows (never
// beyond the largest scale), centred, the oscilloscope's picture over its
// whole control, and the digit displays legible at every size. The test's
// platform has a screen whose width limits the scale and a screen larger
// than the largest scale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "frame/views/digit_display.h"
#include "frame/views/image_control.h"
#include "frame/views/main_digit_displays.h"
#include "main_window_fixture.h"
#include "platform/views/vcl_controls.h"
#include "support/qt_wait.h"
#include "support/text_fit.h"
#include "workshop/main_window.h"
#include "frame/rescale.h"
#include "workshop/window_tour.h"

namespace {

using test_support::Wait_Until;

class Window_Layout_Test : public Main_Window_Test {
protected:
    void SetUp() override
    {
        Main_Window_Test::SetUp();
        Write_File(QStringLiteral("ZelmarGAS.ini"), "Full_Screen        False {}\r\nShow_New_Car       True {}\r\n");
    }

    QScreen* Screen(int index)
    {
        const QList<QScreen*> screens = QGuiApplication::screens();
        return index < screens.size() ? screens[index] : nullptr;
    }

    void Maximise_On(TForm_ZelmarGAS& w, QScreen* screen)
    {
        w.setScreen(screen);
        w.move(screen->geometry().topLeft());
        w.showMaximized();
        ASSERT_TRUE(Wait_Until(
            [&] { return w.isMaximized() && w.size() == screen->availableGeometry().size()
                         && w.Remembered_Size() == w.size(); },
            5000));
        test_support::Pump_Events(20);
    }
};

TEST_F(Window_Layout_Test, A_Screen_Whose_Width_Limits_The_Scale_Centres_The_Panel)
{
    QScreen* screen = Screen(0);
    ASSERT_NE(screen, nullptr);
    TForm_ZelmarGAS& w = Start();
    Show(w);
    Maximise_On(w, screen);
    const QSize client = w.size();
    const QRect panel = w.Panel_ZelmarGAS->geometry();
    // As wide as the window; the height left over is shared above and below.
    EXPECT_EQ(panel.width(), client.width());
    EXPECT_LT(panel.height(), client.height());
    EXPECT_LE(std::abs(panel.top() - (client.height() - panel.bottom() - 1)), 1);
    EXPECT_EQ(panel.left(), 0);
}

TEST_F(Window_Layout_Test, A_Screen_Larger_Than_The_Largest_Scale_Keeps_It_Centred)
{
    QScreen* screen = Screen(1);
    ASSERT_NE(screen, nullptr);
    TForm_ZelmarGAS& w = Start();
    Show(w);
    Maximise_On(w, screen);
    const QSize client = w.size();
    const QRect panel = w.Panel_ZelmarGAS->geometry();
    EXPECT_EQ(panel.size(), QSize(Frame_Client_Width * Rescale_Max_Ratio, Frame_Client_Height * Rescale_Max_Ratio));
    EXPECT_LE(std::abs(panel.left() - (client.width() - panel.right() - 1)), 1);
    EXPECT_LE(std::abs(panel.top() - (client.height() - panel.bottom() - 1)), 1);

    // Back to the design size at the window's corner.
    w.showNormal();
    ASSERT_TRUE(Wait_Until([&] { return w.Panel_ZelmarGAS->size() == QSize(Frame_Client_Width, Frame_Client_Height); },
                           5000));
    EXPECT_EQ(w.Panel_ZelmarGAS->pos(), QPoint(0, 0));
}

// x of the darkest column of a picture's middle row near x (the axis frame).
int Dark_Column_Near(const QImage& picture, int x, int reach)
{
    const int y = picture.height() / 2;
    for (int dx = 0; dx <= reach; ++dx)
        for (const int c : {x - dx, x + dx})
            if (c >= 0 && c < picture.width() && qGray(picture.pixel(c, y)) < 64)
                return c;
    return -1;
}

TEST_F(Window_Layout_Test, The_Oscilloscope_Picture_Covers_Its_Rescaled_Control)
{
    TForm_ZelmarGAS& w = Start();
    Show(w);
    w.Show_Page(3);
    test_support::Pump_Events(20);
    Image_Control* scope = w.OSC.Image_OSC;
    const QImage design = scope->grab().toImage();
    // The axis frame's right line, 25 pixels right of the plot.
    const int frame_right = Dark_Column_Near(design, design.width() - 45, 6);
    ASSERT_GT(frame_right, 0);

    Maximise_On(w, Screen(1));
    w.Show_Page(3);
    test_support::Pump_Events(20);
    const QImage large = scope->grab().toImage();
    ASSERT_EQ(large.width(), design.width() * Rescale_Max_Ratio);
    // The same line, three times as far right: the picture is stretched over
    // the control, not left at its design size in a corner.
    EXPECT_GE(Dark_Column_Near(large, frame_right * Rescale_Max_Ratio, 3 * Rescale_Max_Ratio), 0);
}

// Every digit display of the main window keeps a digit's shape and open strokes.
void Expect_Legible_Digits(TForm_ZelmarGAS& w)
{
    for (const Digit_Display_Entry& entry : Digit_Display_List()) {
        SCOPED_TRACE(entry.Display.toStdString());
        auto* image = w.findChild<Image_Control*>(entry.Image);
        ASSERT_NE(image, nullptr);
        const ZelmarGAS_Class& d = *entry.Object;
        ASSERT_GT(d.Unit, 0);
        ASSERT_GT(d.Vertical_Unit, 0);
        const double aspect = 6.0 * d.Vertical_Unit / (4.0 * d.Unit);
        EXPECT_GE(aspect, Digit_Min_Aspect - 0.35);
        EXPECT_LE(aspect, Digit_Max_Aspect + 0.35);
        EXPECT_TRUE(Digit_Strokes_Legible(d, image->Pen_Width)) << d.Unit << " " << d.Vertical_Unit << " pen "
                                                                 << image->Pen_Width;
    }
}

TEST_F(Window_Layout_Test, Digit_Displays_Are_Legible_At_The_Design_Size_And_The_Largest_Scale)
{
    TForm_ZelmarGAS& w = Start();
    Show(w);
    Expect_Legible_Digits(w);
    Maximise_On(w, Screen(1));
    Expect_Legible_Digits(w);
}

TEST_F(Window_Layout_Test, The_Desktop_Font_Changes_No_Window)
{
    // A desktop whose font is larger than the design's.
    const QFont desktop = QApplication::font();
    QFont large = desktop;
    large.setPixelSize(17);
    QApplication::setFont(large);
    TForm_ZelmarGAS& w = Start();
    Show(w);
    EXPECT_EQ(w.Panel_ZelmarGAS->font().pixelSize(), 12);

    QString report;
    Tour_Main_Window(w, [&](const QString& name, QWidget* shown) {
        const std::vector<Text_Misfit> misfits = Text_Misfits(shown);
        if (!misfits.empty())
            report += name + QStringLiteral(":\n") + Describe(misfits);
    });
    EXPECT_TRUE(report.isEmpty()) << report.toStdString();
    Finish();
    QApplication::setFont(desktop);
}

}  // namespace
