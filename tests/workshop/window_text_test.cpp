// Every text of every view of the program fits its control, at the design size
// and maximised at the largest scale, with the English texts: labels, buttons,
// check boxes and radio buttons, group titles, tabs, combo box and list entries.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <map>
#include <QPushButton>

#include "record/configuration_record.h"
#include "frame/views/pages/frame_controls.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "main_window_fixture.h"
#include "platform/views/vcl_controls.h"
#include "support/qt_wait.h"
#include "support/text_fit.h"
#include "workshop/main_window.h"
#include "workshop/program_block.h"
#include "frame/rescale.h"
#include "workshop/window_tour.h"

namespace {

using test_support::Wait_Until;

// Texts the program truly draws elsewhere than in the control that holds them.
const std::map<QString, const char*> Drawn_Elsewhere = {};

class Window_Text_Test : public Main_Window_Test {
protected:
    void SetUp() override
    {
        Main_Window_Test::SetUp();
        // Without the start panel, at the design size unless maximised here.
        Write_File(QStringLiteral("ZelmarGAS.ini"), "Full_Screen        False {}\r\nShow_New_Car       True {}\r\n");
    }

    // The misfits of every view of the tour, by view.
    QString Misfits_Of_Tour(const std::function<void(const Tour_Visit&)>& tour)
    {
        QString report;
        tour([&](const QString& name, QWidget* shown) {
            std::vector<Text_Misfit> misfits = Text_Misfits(shown);
            std::erase_if(misfits, [](const Text_Misfit& m) { return Drawn_Elsewhere.count(m.Control) > 0; });
            if (!misfits.empty())
                report += name + QStringLiteral(":\n") + Describe(misfits);
        });
        return report;
    }
};

TEST_F(Window_Text_Test, Every_Text_Fits_At_The_Design_Size)
{
    TForm_ZelmarGAS& w = Start();
    Show(w);
    ASSERT_EQ(w.Panel_ZelmarGAS->size(), QSize(Frame_Client_Width, Frame_Client_Height));
    const QString main = Misfits_Of_Tour([&](const Tour_Visit& visit) { Tour_Main_Window(w, visit); });
    EXPECT_TRUE(main.isEmpty()) << main.toStdString();
    const QString tools = Misfits_Of_Tour([&](const Tour_Visit& visit) { Tour_Tool_Windows(w, visit); });
    EXPECT_TRUE(tools.isEmpty()) << tools.toStdString();
}

// The connected view shows an identified ECU with its engine running on gas,
// then leaves the program and the window exactly as they were.
TEST_F(Window_Text_Test, The_Connected_View_Shows_An_Engine_On_Gas_And_Changes_Nothing)
{
    TForm_ZelmarGAS& w = Start();
    Show(w);
    Tour_Settle();
    const QImage before = w.grab().toImage();
    const QString program = Configuration.Program_Name;
    const int version = ECU_Version;
    const bool work_mode_enabled = w.Frame.Button_WorkMode->isEnabled();
    int visits = 0;
    Tour_Connected_View(w, [&](const QString& name, QWidget* shown) {
        ++visits;
        EXPECT_EQ(name, QStringLiteral("Main_connected"));
        EXPECT_EQ(shown, &w);
        EXPECT_TRUE(ECU_Connected);
        EXPECT_EQ(ECU_Version, 350);
        EXPECT_EQ(w.Frame.Panel_ConnectStatus->text(), Configuration.Program_Name);
        EXPECT_FALSE(Configuration.Program_Name.isEmpty());
        EXPECT_TRUE(w.Frame.Button_WorkMode->isEnabled());
        EXPECT_EQ(Work_Mode, 4);
        EXPECT_GE(RPM_Current, 850);
        EXPECT_LE(RPM_Current, 2500);
        EXPECT_GT(TempVap_Current, 500);  // tenths of a degree
        EXPECT_GT(PressureDifferential_Current, 0);
        EXPECT_GT(Petrol_Time_Avg, 1200);
        EXPECT_GT(Gas_Time_Avg, Petrol_Time_Avg);
        EXPECT_EQ(Text_Misfits(shown).size(), 0u) << Describe(Text_Misfits(shown)).toStdString();
    });
    EXPECT_EQ(visits, 1);
    EXPECT_FALSE(ECU_Connected);
    EXPECT_EQ(ECU_Version, version);
    EXPECT_EQ(Configuration.Program_Name, program);
    EXPECT_EQ(RPM_Current, 0);
    EXPECT_EQ(w.Frame.Button_WorkMode->isEnabled(), work_mode_enabled);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("ZelmarGAS.dat"))));
    Tour_Settle();
    EXPECT_TRUE(w.grab().toImage() == before);
}

TEST_F(Window_Text_Test, The_Start_Panel_Texts_Fit)
{
    // A start without "No more show": the panel greets the user over the window.
    Write_File(QStringLiteral("ZelmarGAS.ini"), "Full_Screen        False {}\r\nShow_New_Car       False {}\r\n");
    TForm_ZelmarGAS& w = Start();
    Show(w);
    ASSERT_TRUE(w.New_Car_Panel_Shown());
    const QString report = Describe(Text_Misfits(w.Frame.Panel_New_Car));
    EXPECT_TRUE(report.isEmpty()) << report.toStdString();
}

TEST_F(Window_Text_Test, Every_Text_Fits_Maximised_At_The_Largest_Scale)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_GE(screens.size(), 2) << "the test's platform has a screen larger than the largest scale";
    QScreen* large = screens.last();
    ASSERT_GT(large->availableGeometry().height(), Frame_Client_Height * Rescale_Max_Ratio);

    TForm_ZelmarGAS& w = Start();
    Show(w);
    w.setScreen(large);
    w.move(large->geometry().topLeft());
    w.showMaximized();
    const QSize largest(Frame_Client_Width * Rescale_Max_Ratio, Frame_Client_Height * Rescale_Max_Ratio);
    ASSERT_TRUE(Wait_Until([&] { return w.Panel_ZelmarGAS->size() == largest; }, 5000))
        << w.size().width() << "x" << w.size().height() << " maximised " << w.isMaximized() << " panel "
        << w.Panel_ZelmarGAS->width() << "x" << w.Panel_ZelmarGAS->height();
    const QString main = Misfits_Of_Tour([&](const Tour_Visit& visit) { Tour_Main_Window(w, visit); });
    EXPECT_TRUE(main.isEmpty()) << main.toStdString();
}

}  // namespace
