// Drova started with a car file whose curve it cannot take, or one it cannot
// read: the defaults are in use, and the word comes up on the main window once
// it shows, not in the log alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>

#include "drova_window_fixture.h"
#include "frame/views/message_popups.h"
#include "installer/views/drova_main_window.h"
#include "record/calibration_curve.h"
#include "support/qt_wait.h"
#include "support/test_files.h"
#include "support/unreadable_start_files.h"

namespace {

using Drova_Start_Curve = Drova_Window_Test;

TEST_F(Drova_Start_Curve, A_Start_Files_Refused_Curve_Is_Told_On_The_Shown_Window)
{
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Config"))));
    QByteArray file = "Program_Version    4.52 {}\r\n";
    const int petrol[] = {0, 2000, 4000, 6000, 6000, 12000, 16000, 20000, 25000};
    for (int i = 0; i < CLB_Points_Max; ++i)
        file += "Gas_Point_" + QByteArray::number(i) + "        " + QByteArray::number(2100 + 2000 * i) +
                " {}\r\nPetrol_Point_" + QByteArray::number(i) + "     " + QByteArray::number(petrol[i]) + " {}\r\n";
    QFile car(Path(QStringLiteral("Config/AB123.cfg")));
    ASSERT_TRUE(car.open(QIODevice::WriteOnly));
    car.write(file);
    car.close();
    QFile ini(Path(QStringLiteral("Drova.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("Save_Dir           True {}\r\nCFG_File_Path      " + Path(QStringLiteral("Config")).toUtf8() +
              " {}\r\nCFG_File_Name      AB123.cfg {}\r\n");
    ini.close();
    TForm_DrovaGAS& w = Start();
    EXPECT_EQ(CLB_Petrol_Point[4], 9000);  // the default curve's
    Show(w);
    ASSERT_TRUE(test_support::Wait_Until([] { return Form_MsgOK != nullptr && Form_MsgOK->isVisible(); }, 5000));
    const QString text = Form_MsgOK->Label_MsgOK->text();
    EXPECT_TRUE(text.contains(QStringLiteral("does not rise above point 3"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("AB123.cfg"))) << text.toStdString();
}

// The last car file cannot be read (a folder, a FIFO, a link to a device or an
// oversized file by its name): Drova starts on the default configuration and curve, and says
// why on the main window once it shows.
class Drova_Start_File : public Drova_Window_Test,
                         public ::testing::WithParamInterface<test_support::Unreadable_Kind> {};

TEST_P(Drova_Start_File, One_That_Cannot_Be_Read_Is_Told_On_The_Shown_Window)
{
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Config"))));
    test_support::Make_Unreadable(Path(QStringLiteral("Config/AB123.cfg")), GetParam());
    test_support::Write_Bytes(Path(QStringLiteral("Drova.ini")),
                              "Save_Dir           True {}\r\nCFG_File_Path      " +
                                  Path(QStringLiteral("Config")).toUtf8() + " {}\r\nCFG_File_Name      AB123.cfg {}\r\n");
    TForm_DrovaGAS& w = Start();
    EXPECT_EQ(CLB_Petrol_Point[4], 9000);  // the default curve's
    EXPECT_FALSE(Form_MsgOK != nullptr && Form_MsgOK->isVisible());
    Show(w);
    ASSERT_TRUE(test_support::Wait_Until([] { return Form_MsgOK != nullptr && Form_MsgOK->isVisible(); }, 5000));
    const QString text = Form_MsgOK->Label_MsgOK->text();
    EXPECT_TRUE(text.contains(QStringLiteral("AB123.cfg"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("default configuration"))) << text.toStdString();
    // No save after a write will try it: the word says so now, not at every poll.
    EXPECT_TRUE(text.contains(QStringLiteral("Nothing is saved into it"))) << text.toStdString();
    test_support::Expect_Word_Fits(Form_MsgOK, std::string("Drova_Car_File_") + test_support::Unreadable_Kind_Name(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, Drova_Start_File,
                         ::testing::Values(test_support::Unreadable_Kind::Folder, test_support::Unreadable_Kind::Fifo,
                                           test_support::Unreadable_Kind::Oversized,
                                           test_support::Unreadable_Kind::Zero_Link),
                         [](const auto& info) { return std::string(test_support::Unreadable_Kind_Name(info.param)); });

}  // namespace
