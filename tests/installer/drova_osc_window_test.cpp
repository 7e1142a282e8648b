// Drova's oscilloscope window through its picture button, on the fake ECU: the
// shared controls and handlers on a window of their own, fed by every live answer.
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include "drova_link_fixture.h"
#include "frame/settings.h"
#include "config/views/hints.h"
#include "frame/views/pages/osc_page.h"
#include "installer/views/drova_osc_window.h"
#include "tools/osc_record_writer.h"
#include "link/reply_ticks.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"
#include "tools/osc_record_file.h"
#include "tools/osc_scope.h"

namespace drova_test {
namespace {

class Drova_OSC_Test : public Drova_Link_Test {
protected:
    Osc_View& Open_Window()
    {
        window->Click_Picture_Button(Skin_Button::OSC);
        return drova::Form_OSC->View;
    }
};

TEST_F(Drova_OSC_Test, The_Picture_Button_Opens_The_Window_That_Carries_The_Shared_Controls)
{
    Make_ECU(Family{Class_Script, "6.50"});
    ASSERT_TRUE(Start_Connected());
    ASSERT_NE(drova::Form_OSC, nullptr);
    EXPECT_FALSE(drova::OSC_Window_Open);
    Osc_View& v = Open_Window();
    EXPECT_TRUE(drova::Form_OSC->isVisible());
    EXPECT_TRUE(drova::OSC_Window_Open);
    EXPECT_EQ(View_OSC, &v);
    EXPECT_EQ(drova::Form_OSC->size(), QSize(drova::OSC_Client_Width, drova::OSC_Client_Height));
    // Every control inside the window.
    const QRect client = drova::Form_OSC->rect();
    for (QWidget* control : drova::Form_OSC->findChildren<QWidget*>()) {
        const QRect at(control->mapTo(drova::Form_OSC, QPoint(0, 0)), control->size());
        EXPECT_TRUE(client.contains(at)) << control->objectName().toStdString();
    }

    // The channels in their traces' colours.
    EXPECT_EQ(v.Label_OSC_RPM->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(v.Edit_OSC_Gas->palette().color(QPalette::Text), QColor(0, 128, 0));

    // Its hints in the language at activation (called here: the offscreen
    // platform activates no window), shown while Show_Hint is on.
    drova::Form_OSC->FormActivate();
    EXPECT_TRUE(Control_Hint(v.Button_OSC_StartStop).startsWith(QStringLiteral("\"S\" - ")));
    EXPECT_FALSE(Control_Hint(v.UpDown_OSC_Scale_RPM).isEmpty());
    EXPECT_EQ(Control_Show_Hint(v.UpDown_OSC_Scale_RPM), Settings->Show_Hint);
    Settings->Show_Hint = !Settings->Show_Hint;
    drova::Form_OSC->FormActivate();
    EXPECT_EQ(Control_Show_Hint(v.UpDown_OSC_Scale_RPM), Settings->Show_Hint);

    // The value edits follow the live answers once the window was opened.
    ASSERT_TRUE(Wait_Until([&] { return !v.Edit_OSC_RPM->text().isEmpty(); }, 5000));

    // Closing only hides it: the flag stays, the answers go on to it.
    drova::Form_OSC->close();
    EXPECT_TRUE(drova::OSC_Window_Open);
}

TEST_F(Drova_OSC_Test, A_Recording_Grows_By_One_Sample_Per_Live_Answer)
{
    Make_ECU(Family{Class_Script, "6.50"});
    ASSERT_TRUE(Start_Connected());
    Osc_View& v = Open_Window();
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("rec"))));
    const QString path = Path(QStringLiteral("rec/drova.osc"));
    test_support::Scripted_Dialogs dialogs;
    dialogs.Answer_Path(path);
    v.Button_OSC_Record->click();
    ASSERT_TRUE(v.Button_OSC_Record->Down());

    // Each answer adds at most one sample; the live frames add one each.
    int answers = 0;
    int before = -1;
    bool more_than_one = false;
    const auto tick = Register_Reply_Tick(QStringLiteral("test"), [&] {
        if (!OSC_Start_Down)
            return;
        if (before >= 0 && OSC_Record_Count - before > OSC_Sample_Words)
            more_than_one = true;
        before = OSC_Record_Count;
        ++answers;
    });
    v.Button_OSC_StartStop->click();
    ASSERT_TRUE(v.Button_OSC_StartStop->Down());
    ASSERT_TRUE(Wait_Until([&] { return OSC_Record_Count >= 6 * OSC_Sample_Words; }, 10000)) << OSC_Record_Count;
    v.Button_OSC_StartStop->click();
    EXPECT_FALSE(more_than_one);
    EXPECT_GE(answers, 5);
}

// The file the installer records is the one both programs' shared reader
// replays; a file of the same layout written apart (as the workshop writes
// it) replays in the installer's window.
TEST_F(Drova_OSC_Test, The_Installer_Records_A_File_Of_The_Shared_Layout_And_Replays_Either_Programs_File)
{
    Make_ECU(Family{Class_Script, "6.50"});
    ASSERT_TRUE(Start_Connected());
    Osc_View& v = Open_Window();
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("rec"))));
    const QString recorded = Path(QStringLiteral("rec/drova.osc"));
    test_support::Scripted_Dialogs dialogs;
    dialogs.Answer_Path(recorded);
    v.Button_OSC_Record->click();
    v.Button_OSC_StartStop->click();
    ASSERT_TRUE(Wait_Until([&] { return QFileInfo(recorded).size() >= OSC_Record_Block * 2; }, 30000));
    v.Button_OSC_StartStop->click();
    const QByteArray bytes = test_support::Read_Bytes(recorded);
    ASSERT_EQ(bytes.size() % OSC_Sample_Bytes, 0);
    const OSC_Sample first = OSC_Sample_Decode(bytes.constData());

    // Replayed from the file: its first sample in the value edits.
    dialogs.Answer_Path(recorded);
    v.Button_OSC_FromFile->click();
    EXPECT_EQ(v.Edit_OSC_FileName_1->text(), QStringLiteral("drova"));
    EXPECT_EQ(v.Edit_OSC_RPM->text(), OSC_Value_Texts(OSC_Sample_Values(first))[OSC_RPM]);

    // A file written by the shared writer with values of its own.
    const QString other = Path(QStringLiteral("rec/workshop.osc"));
    std::array<std::int16_t, OSC_Record_Block> block{};
    for (int n = 0; n < OSC_Record_Block; n += OSC_Sample_Words) {
        block[static_cast<std::size_t>(n + OSC_Word_RPM)] = 1234;
        block[static_cast<std::size_t>(n + OSC_Word_TempVap)] = 567;
    }
    QString error;
    ASSERT_EQ(OSC_Record_Append(other, block.data(), OSC_Record_Block, error), OSC_Append_Result::Written) << error.toStdString();
    v.Button_OSC_Clear->click();
    dialogs.Answer_Path(other);
    v.Button_OSC_FromFile->click();
    EXPECT_EQ(v.Edit_OSC_FileName_1->text(), QStringLiteral("workshop"));
    EXPECT_EQ(v.Edit_OSC_RPM->text(), QStringLiteral("1234"));
    EXPECT_EQ(v.TrackBar_OSC_1->isEnabled(), true);
}

TEST_F(Drova_OSC_Test, A_Zero_RPM_Scale_In_The_Settings_File_Opens_The_Window_On_A_Sound_Scale)
{
    Write_File(QStringLiteral("Drova.ini"), "Port_Name          " + Port_Path().toUtf8() +
                                                " {}\r\nReply_Delay        5 {}\r\nOSC_Max_RPM        0 {}\r\n"
                                                "OSC_Max_mls        0 {}\r\nOSC_Max_Bar        0 {}\r\n");
    Make_ECU(Family{Class_Script, "6.50"});
    ASSERT_TRUE(Start_Connected());
    Osc_View& v = Open_Window();
    EXPECT_GE(Settings->OSC_Max_RPM, 500);
    EXPECT_GE(Settings->OSC_Max_mls, 1);
    EXPECT_GE(Settings->OSC_Max_Bar, 1);
    EXPECT_EQ(v.UpDown_OSC_Scale_RPM->Position(), Settings->OSC_Max_RPM);
    v.Button_OSC_StartStop->click();
    const int polls = Polls_Since(0);
    EXPECT_TRUE(Wait_Until([&] { return Polls_Since(0) >= polls + 3; }, 5000));
    v.Button_OSC_StartStop->click();
}

}  // namespace
}  // namespace drova_test
