// Drova's settings window through its picture button, on the fake ECU: the
// shared Settings controls and handlers on a window of their own.
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <initializer_list>

#include "drova_link_fixture.h"
#include "config/ecu_password.h"
#include "frame/key_file.h"
#include "frame/settings.h"
#include "frame/views/pages/osc_page.h"
#include "frame/views/pages/stg_page.h"
#include "installer/views/drova_osc_window.h"
#include "installer/views/drova_set_window.h"
#include "platform/com_port.h"
#include "platform/views/com_setup_dialog.h"
#include "support/test_files.h"

namespace drova_test {
namespace {

// Adds two helpers to the link fixture: one reaches the settings window the way a user does, the
// other reads a key back from Drova.ini, so a test can compare the controls, the Settings object
// and the file.
class Drova_SET_Test : public Drova_Link_Test {
protected:
    // Clicks the main window's picture button instead of showing the form directly, so the
    // button's wiring is tested too. The main window must exist by then. The reference points into
    // drova::Form_SET, so a test that builds the windows again has to fetch it again.
    Stg_View& Open_Window()
    {
        window->Click_Picture_Button(Skin_Button::Setting);
        return drova::Form_SET->View;
    }

    // The reader reports success and leaves the text in the global Key_Value, which is copied out
    // at once. A failed read gives a null string, which differs from every non-empty text a test
    // expects.
    QString Ini_Value(const QString& key) const
    {
        if (!Key_File_Read(Path(QStringLiteral("Drova.ini")), key))
            return {};
        return Key_Value;
    }
};

TEST_F(Drova_SET_Test, The_Picture_Button_Opens_The_Installer_Settings_On_The_Shared_Controls)
{
    Make_ECU(Family{Class_Script, "6.50"});
    ASSERT_TRUE(Start_Connected());
    Stg_View& v = Open_Window();
    EXPECT_TRUE(drova::Form_SET->isVisible());
    // The global view pointer must point at this window's own controls once it is open.
    EXPECT_EQ(View_STG, &v);
    EXPECT_EQ(v.Edit_Port_Name->text(), Port_Path());
    // The default delay is 60, as the Default button's test shows, so a 5 here cannot be a default
    // left in place.
    EXPECT_EQ(v.UpDown_Reply_Delay->Position(), 5);
    // The workshop's file, page and simulator switches are not the installer's.
    for (const char* lacked : {"GroupBox_Config_Files", "CheckBox_New_Car", "CheckBox_Sim", "CheckBox_Select_Page",
                               "CheckBox_Save_by_Closed", "CheckBox_SaveLoadData"})
        EXPECT_EQ(drova::Form_SET->findChild<QWidget*>(QLatin1String(lacked)), nullptr) << lacked;
    // Every control inside the window, none cut.
    const QRect client = drova::Form_SET->rect();
    // The search goes through all levels, so controls nested in group boxes are measured as well.
    for (QWidget* control : drova::Form_SET->findChildren<QWidget*>()) {
        const QString name = control->objectName();
        // isVisibleTo asks whether the control would show with its window, so controls hidden on
        // purpose are not measured.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !control->isVisibleTo(drova::Form_SET))
            continue;  // a combo box's own parts
        // A control's own position is relative to its direct parent. It is mapped to the window
        // first, otherwise a nested control would be compared in the wrong coordinates.
        const QRect at(control->mapTo(drova::Form_SET, QPoint(0, 0)), control->size());
        EXPECT_TRUE(client.contains(at)) << control->objectName().toStdString();
    }
}

TEST_F(Drova_SET_Test, Save_Load_And_Default_Round_Trip_The_Settings_File_And_Load_Shows_The_Oscilloscope)
{
    Make_ECU(Family{Class_Script, "6.50"});
    ASSERT_TRUE(Start_Connected());
    Stg_View& v = Open_Window();
    Osc_View& osc = drova::Form_OSC->View;

    // A user step stores the delay; Save writes it.
    v.UpDown_Reply_Delay->Step(Up_Down_Button::Up);
    // One step up takes the delay from 5 to 10, and the setting has it before anything is saved.
    EXPECT_EQ(Settings->Reply_Delay, 10);
    v.CheckBox_Full_Screen->setChecked(!Settings->Full_Screen);
    const bool full_screen = Settings->Full_Screen;
    // Set in Settings without touching a control, to a value other than the default 8000, so the
    // file and the oscilloscope can be checked for it below.
    Settings->OSC_Max_RPM = 3000;
    v.Button_INI_Save->click();
    EXPECT_EQ(Ini_Value(QStringLiteral("Reply_Delay")), QStringLiteral("10"));
    EXPECT_EQ(Ini_Value(QStringLiteral("OSC_Max_RPM")), QStringLiteral("3000"));
    // The whole file is kept byte for byte; the comparisons after Default and after Load show that
    // neither button writes to it.
    const QByteArray saved = test_support::Read_Bytes(Path(QStringLiteral("Drova.ini")));

    // Default: the settings and the oscilloscope back to the defaults, the file untouched.
    v.Button_INI_Default->click();
    EXPECT_EQ(Settings->Reply_Delay, 60);
    EXPECT_EQ(v.UpDown_Reply_Delay->Position(), 60);
    EXPECT_EQ(Settings->OSC_Max_RPM, 8000);
    EXPECT_EQ(osc.UpDown_OSC_Scale_RPM->Position(), 8000);
    EXPECT_EQ(test_support::Read_Bytes(Path(QStringLiteral("Drova.ini"))), saved);

    // Load: what was saved, on the window and on the oscilloscope.
    v.Button_INI_Load->click();
    // Default has just put 60 and 8000 in place, so the 10 and 3000 seen now must have come from
    // the file.
    EXPECT_EQ(Settings->Reply_Delay, 10);
    EXPECT_EQ(v.UpDown_Reply_Delay->Position(), 10);
    EXPECT_EQ(v.CheckBox_Full_Screen->isChecked(), full_screen);
    EXPECT_EQ(Settings->OSC_Max_RPM, 3000);
    EXPECT_EQ(osc.UpDown_OSC_Scale_RPM->Position(), 3000);
    EXPECT_EQ(test_support::Read_Bytes(Path(QStringLiteral("Drova.ini"))), saved);
}

TEST_F(Drova_SET_Test, Setup_Port_To_A_Second_Port_Reconnects_There)
{
    // A local object, destroyed at the end of the test body and so before the fixture's TearDown.
    // That is why the test ends by stopping its answers.
    test_support::Fake_ECU second;
    const QString second_path = QString::fromStdString(second.Port_Path());
    // Both fake ports are listed, separated by a colon, so that the setup dialog can offer the
    // second one.
    qputenv("ECU_EXTRA_PORTS", (Port_Path() + QLatin1Char(':') + second_path).toUtf8());
    Make_ECU(Family{Class_Script, "6.50"});
    ASSERT_TRUE(Start_Connected());
    // The same ECU memory is put behind the second port, so the program finds the same ECU there
    // after the switch.
    memory->Attach(second);
    Stg_View& v = Open_Window();

    v.Button_Setup_Port->click();
    // The click has already returned while the dialog is open, so the dialog does not block. It is
    // looked up under the main window, not under the settings window.
    auto* dialog = window->findChild<TComSetupFrm*>();
    ASSERT_NE(dialog, nullptr);
    const int index = dialog->ComboBox_Port->findText(second_path);
    ASSERT_GE(index, 0);
    // This only selects the entry; OK applies it. The three checks after OK do not wait, so
    // setting, field and open port must all change within that click.
    dialog->ComboBox_Port->setCurrentIndex(index);
    dialog->Button_OK->click();

    EXPECT_EQ(Settings->Port_Name, second_path);
    EXPECT_EQ(v.Edit_Port_Name->text(), second_path);
    EXPECT_EQ(window->ComPort->Port(), second_path);
    const std::size_t first_frames = fake.Received().size();
    EXPECT_TRUE(Wait_Until([&] { return test_support::Polls_Since(second, 0) >= 2; }, 5000));
    // One more frame is allowed for a request already on its way when the count was taken. The
    // wait for two polls on the second port gives a wrongly continued polling time to show up.
    EXPECT_LE(fake.Received().size(), first_frames + 1) << "the first port is no longer asked";
    second.Stop_Answering();
}

// Whatever the file held and however the user steps, the up-down shows the
// delay the next request waits.
TEST_F(Drova_SET_Test, The_Reply_Delay_Up_Down_Shows_Only_What_The_Setting_Holds)
{
    Make_ECU(Family{Class_Script, "6.50"});
    // Covers zero, values off the step of five, the neighbours of 999, a negative number, one more
    // than a 32-bit int holds, and text that is no number. No particular result is expected, only
    // that control and setting agree.
    for (const char* held : {"0", "1", "62", "998", "999", "1000", "-5", "2147483648", "x"}) {
        SCOPED_TRACE(held);
        Write_File(QStringLiteral("Drova.ini"), "Port_Name          " + Port_Path().toUtf8() +
                                                    " {}\r\nReply_Delay        " + QByteArray(held) + " {}\r\n");
        // The windows are built anew after the file is written, so each text goes through the
        // start-up read.
        Make_Windows();
        ASSERT_TRUE(Start_Connected());
        Stg_View& v = Open_Window();
        const auto shown = [&] {
            EXPECT_EQ(v.UpDown_Reply_Delay->Position(), Settings->Reply_Delay);
            EXPECT_EQ(v.Edit_Reply_Delay->text(), QString::number(Settings->Reply_Delay));
        };
        shown();
        // Two steps up and one down: if an up step is stopped at the end of the range, the down
        // step must still start from the value the setting holds.
        for (Up_Down_Button step : {Up_Down_Button::Up, Up_Down_Button::Up, Up_Down_Button::Down}) {
            v.UpDown_Reply_Delay->Step(step);
            shown();
        }
        v.Button_INI_Default->click();
        shown();
        // The test never presses Save, so Load meets the raw text of the file a second time, now
        // over the defaults.
        v.Button_INI_Load->click();
        shown();
    }
}

// Centred over a main window pushed to the screen's corner, the window
// still opens whole on the screen.
TEST_F(Drova_SET_Test, Opened_Over_A_Main_Window_In_The_Corner_It_Stays_On_The_Screen)
{
    Make_ECU(Family{Class_Script, "6.50"});
    ASSERT_TRUE(Start_Connected());
    const QRect area = window->screen()->availableGeometry();
    // Moves the top left corner close to the bottom right of the area: on 800 by 600 at the
    // origin, right is 799 and bottom 599, giving 739, 559. A window merely centred over the main
    // window would then run off the screen.
    window->move(area.right() - 60, area.bottom() - 40);
    Open_Window();
    // The frame is included, so the title bar and borders must fit on the screen too.
    const QRect at = drova::Form_SET->frameGeometry();
    EXPECT_TRUE(area.contains(at)) << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
}

// The box acts on the window that carries it; the main window keeps its own style.
TEST_F(Drova_SET_Test, Stay_On_Top_Acts_On_The_Settings_Window)
{
    Make_ECU(Family{Class_Script, "6.50"});
    ASSERT_TRUE(Start_Connected());
    Stg_View& v = Open_Window();
    const auto on_top = [](const QWidget* w) { return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
    const bool main_before = on_top(window.get());
    // Each click below toggles the box, so the expected sequence true, false, true holds only from
    // an unticked start.
    ASSERT_FALSE(v.CheckBox_Form_Style->isChecked());
    for (const bool ticked : {true, false, true}) {
        SCOPED_TRACE(ticked);
        v.CheckBox_Form_Style->click();
        EXPECT_EQ(Settings->Form_Style, ticked);
        EXPECT_EQ(on_top(drova::Form_SET), ticked);
        // Qt hides a widget when setWindowFlags changes its flags, so the window has to be shown
        // again after each change.
        EXPECT_TRUE(drova::Form_SET->isVisible()) << "a changed style keeps the window shown";
        EXPECT_EQ(on_top(window.get()), main_before);
    }
}

// Only firmware with the ECU password offers its check; the connect script's
// password read follows the same gate.
TEST_F(Drova_SET_Test, Check_Password_Is_Offered_Only_For_Firmware_With_The_ECU_Password)
{
    struct Case {
        const char* firmware;
        bool offered;
    };
    // The gate is not one lowest version: 4.45 has the password while the higher 6.40 lacks it.
    // Each pass makes its own ECU and windows, so no state of the previous firmware decides the
    // result.
    for (const Case c : {Case{"6.40", false}, Case{"6.50", true}, Case{"4.30", false}, Case{"4.45", true}}) {
        SCOPED_TRACE(c.firmware);
        Make_ECU(Family{Class_Script, c.firmware});
        Make_Windows();
        ASSERT_TRUE(Start_Connected());
        Stg_View& v = Open_Window();
        EXPECT_EQ(v.CheckBox_checkPassword->isEnabled(), c.offered);
        EXPECT_EQ(v.Label_checkPassword->isEnabled(), c.offered);
        EXPECT_EQ(PSW_Feature_On, c.offered);
    }
}

// Before the window is ever opened it holds the file's values: the reply
// delay marked when not the recommended one, the name fields light green.
TEST_F(Drova_SET_Test, Start_Up_Shows_The_Settings_File_On_The_Window)
{
    Make_ECU(Family{Class_Script, "6.50"});
    // Written before the windows are built, and no connection is started, so the controls can show
    // these values only if start-up itself fills them in.
    Write_File(QStringLiteral("Drova.ini"), "Port_Name          " + Port_Path().toUtf8() +
                                                " {}\r\nReply_Delay        65 {}\r\nSearch_Port        True {}\r\n"
                                                "Auto_Position      True {}\r\nPosition_Top       17 {}\r\n");
    Make_Windows();
    ASSERT_NE(drova::Form_SET, nullptr);
    EXPECT_FALSE(drova::Form_SET->isVisible());
    const Stg_View& v = drova::Form_SET->View;
    EXPECT_EQ(v.UpDown_Reply_Delay->Position(), 65);
    EXPECT_EQ(v.Edit_Reply_Delay->text(), QStringLiteral("65"));
    EXPECT_EQ(v.Edit_Reply_Delay->palette().color(QPalette::Base), QColor(255, 176, 176));
    EXPECT_TRUE(v.CheckBox_Search_Port->isChecked());
    EXPECT_TRUE(v.CheckBox_Auto_Position->isChecked());
    EXPECT_TRUE(v.Button_Save_Position->isEnabled());
    EXPECT_EQ(v.Edit_Pos_Top->text(), QStringLiteral("17"));
    EXPECT_EQ(v.Edit_Port_Name->text(), Port_Path());
    // The list type is spelled out because the fields are pointers to different classes, from
    // which a plain braced list could not deduce one type.
    for (QWidget* name_field : std::initializer_list<QWidget*>{v.Edit_Port_Name, v.Edit_Pos_Top, v.Edit_Pos_Left,
                                                               v.ComboBox_Language})
        EXPECT_EQ(name_field->palette().color(QPalette::Base), QColor(149, 255, 149)) << name_field->objectName().toStdString();
    // Save right away writes what was read.
    v.Button_INI_Save->click();
    // Had filling the controls changed a setting through their handlers, this save would write the
    // changed value instead of the file's 65.
    EXPECT_EQ(Ini_Value(QStringLiteral("Reply_Delay")), QStringLiteral("65"));
    EXPECT_EQ(Ini_Value(QStringLiteral("Search_Port")), QStringLiteral("True"));
}

// Hints and the help cursor of the position and port labels follow Show_Hint;
// the settings-file buttons name the program's file.
TEST_F(Drova_SET_Test, Hints_And_The_Help_Cursor_Follow_Show_Hint)
{
    Make_ECU(Family{Class_Script, "6.50"});
    ASSERT_TRUE(Start_Connected());
    Stg_View& v = Open_Window();
    drova::Form_SET->FormActivate();  // offscreen windows are never activated
    // The click below toggles the box, so hints must be on at this point for it to turn them off.
    ASSERT_TRUE(Settings->Show_Hint);
    const QLabel* cursor_labels[] = {v.Label_Pos_Top, v.Label_Pos_Left, v.Label_Port_Name};
    for (const QLabel* label : cursor_labels) {
        EXPECT_EQ(label->cursor().shape(), Qt::WhatsThisCursor) << label->objectName().toStdString();
        EXPECT_FALSE(label->toolTip().isEmpty()) << label->objectName().toStdString();
    }
    const QString save_hint = v.Button_INI_Save->toolTip();
    EXPECT_TRUE(save_hint.startsWith(QStringLiteral("\"S\" - "))) << save_hint.toStdString();
    // simplified() turns line breaks and runs of spaces into single spaces, so only the closing
    // program name counts, not how the hint is wrapped.
    EXPECT_TRUE(save_hint.simplified().endsWith(QStringLiteral(" Drova"))) << save_hint.toStdString();

    v.CheckBox_Show_Hint->click();
    ASSERT_FALSE(Settings->Show_Hint);
    for (const QLabel* label : cursor_labels) {
        // A label without a cursor of its own reports its parent's shape, so the attribute is
        // tested to show that its own cursor was removed.
        EXPECT_FALSE(label->testAttribute(Qt::WA_SetCursor)) << label->objectName().toStdString();
        EXPECT_TRUE(label->toolTip().isEmpty()) << label->objectName().toStdString();
    }
    EXPECT_TRUE(v.Button_INI_Save->toolTip().isEmpty());
}

// The font dialog opens without blocking; the chosen family becomes the
// language's font and reaches the windows at once, a cancel changes nothing.
TEST_F(Drova_SET_Test, The_Font_Chosen_Is_The_Languages_Font_On_Every_Window)
{
    Make_ECU(Family{Class_Script, "6.50"});
    ASSERT_TRUE(Start_Connected());
    Stg_View& v = Open_Window();
    const QString before = Settings->Font_Name;
    QString chosen;
    // Keeps the last public family whose name differs from the current one by more than case, so
    // that accepting it is a real change.
    for (const QString& family : QFontDatabase::families())
        if (family.compare(before, Qt::CaseInsensitive) != 0 && !QFontDatabase::isPrivateFamily(family))
            chosen = family;
    if (chosen.isEmpty())
        GTEST_SKIP() << "one font family on this machine";

    // Clicks the button and returns the dialog, looked up by name under the main window or else as
    // a visible top-level font dialog. Null means none opened, which the callers assert against.
    const auto font_dialog = [&] {
        v.Button_Setup_Font->click();
        auto* dialog = window->findChild<QFontDialog*>(QStringLiteral("Font_Dialog"));
        if (!dialog)
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFontDialog*>(top); d && d->isVisible())
                    dialog = d;
        return dialog;
    };
    QFontDialog* dialog = font_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Settings->Font_Name, before) << "nothing changes while the dialog is open";
    dialog->reject();
    EXPECT_EQ(Settings->Font_Name, before);

    dialog = font_dialog();
    ASSERT_NE(dialog, nullptr);
    dialog->setCurrentFont(QFont(chosen));
    dialog->accept();
    // Compared with the family the dialog reports, not with the name asked for, since Qt may
    // resolve a requested font to another one. The dialog must therefore outlive accept().
    EXPECT_EQ(Settings->Font_Name, dialog->selectedFont().family());
    EXPECT_NE(Settings->Font_Name, before);
    // No events are processed between accepting and these checks, so both windows must get the
    // font within the accept call itself.
    EXPECT_EQ(drova::Form_SET->font().family(), Settings->Font_Name);
    EXPECT_EQ(window->font().family(), Settings->Font_Name);
}

}  // namespace
}  // namespace drova_test
