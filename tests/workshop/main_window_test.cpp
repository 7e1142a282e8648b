// The main window as the program starts it: pages, frame controls, settings
// written at exit whatever ends the program, a language from its file.
#include "main_window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QFile>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "record/configuration_record.h"
#include "frame/english_text.h"
#include "frame/frame_host.h"
#include "frame/frame_state.h"
#include "shell/views/general_page_handlers.h"
#include "frame/program_profile.h"
#include "frame/views/handler_families.h"
#include "config/views/hints.h"
#include "frame/views/main_controls.h"
#include "link/identification.h"
#include "link/request_codes.h"
#include "frame/settings.h"
#include "shell/views/language_apply.h"
#include "platform/exit_signals.h"
#include "workshop/main_window.h"
#include "platform/views/vcl_controls.h"
#include "support/qt_wait.h"

namespace {

using test_support::Wait_Until;

// Indexed by page number, so the order here must follow the numbering of Main_Page. A page added
// to the enumeration but not here would still compile and leave a null name at the end.
const char* const Sheet_Names[Main_Page::Count] = {
    "TabSheet_General",         "TabSheet_Configuration", "TabSheet_Calibration", "TabSheet_Oscilloscope",
    "TabSheet_AutoCalibration", "TabSheet_Errors",        "TabSheet_Settings",    "TabSheet_About"};

// The one page list names each sheet where the window placed it.
TEST_F(Main_Window_Test, Each_Named_Page_Is_The_Sheet_Of_Its_Name)
{
    TForm_ZelmarGAS& w = Start();
    // Pairs are written by enumerator, so this table survives a renumbering of the pages, whereas
    // Sheet_Names depends on position.
    const struct {
        Main_Page::Index page;
        const char* sheet;
    } pages[] = {
        {Main_Page::General, "TabSheet_General"},
        {Main_Page::Configuration, "TabSheet_Configuration"},
        {Main_Page::Calibration, "TabSheet_Calibration"},
        {Main_Page::Oscilloscope, "TabSheet_Oscilloscope"},
        {Main_Page::AutoCalibration, "TabSheet_AutoCalibration"},
        {Main_Page::Errors, "TabSheet_Errors"},
        {Main_Page::Settings, "TabSheet_Settings"},
        {Main_Page::About, "TabSheet_About"},
    };
    // The loop below sees just the rows listed, so a page added without a row has to fail here.
    ASSERT_EQ(std::size(pages), static_cast<std::size_t>(Main_Page::Count));
    for (const auto& p : pages)
        EXPECT_EQ(w.Tab_Sheet(p.page)->objectName(), QLatin1String(p.sheet)) << p.sheet;
}

// What the shared units ask the program about its views, answered by the
// workshop's own frame host from the page in front: each view is shown on
// its own page alone, and the page number the settings keep is the page's.
TEST_F(Main_Window_Test, Frame_Host_Tells_The_View_Of_Each_Page)
{
    TForm_ZelmarGAS& w = Start();
    using Question = bool (Frame_Host::*)() const;
    // Errors, Settings and About have no row: on those three pages all five questions must be
    // answered no.
    const struct {
        const char* name;
        Question shown;
        int page;  // where the answer is yes
    } questions[] = {
        {"general", &Frame_Host::General_Shown, Main_Page::General},
        {"configuration", &Frame_Host::Configuration_Shown, Main_Page::Configuration},
        {"calibration", &Frame_Host::Calibration_Shown, Main_Page::Calibration},
        {"oscilloscope", &Frame_Host::Oscilloscope_Shown, Main_Page::Oscilloscope},
        {"automatic calibration", &Frame_Host::Automatic_Calibration_Shown, Main_Page::AutoCalibration},
    };
    Frame_Host& host = Frame_Host_Get();
    // Eight pages by five questions give 40 answers, of which exactly five must be yes.
    for (int page = 0; page < Main_Page::Count; ++page) {
        SCOPED_TRACE(Sheet_Names[page]);
        w.Show_Page(page);
        EXPECT_EQ(host.Active_Page(), page);
        // The comparison works both ways: a view that stays "shown" after its page is left fails
        // just as one that is not reported on its own page.
        for (const auto& q : questions)
            EXPECT_EQ((host.*q.shown)(), page == q.page) << q.name;
    }

    // The tabs the language captions, in the order of their keys.
    QStringList sheets;
    for (const char* name : Sheet_Names)
        sheets << QLatin1String(name);
    // List equality includes the order, so a swapped pair of tabs fails although the names are the
    // same.
    EXPECT_EQ(host.Page_Sheets(), sheets);
    EXPECT_EQ(Program_Profile::Workshop().Page_Count, Main_Page::Count);

    // What the host is asked to show.
    w.Show_Page(Main_Page::Errors);
    // Errors is in front before this call, so ending on Calibration proves that the host changed
    // the page.
    host.Show_Calibration();
    EXPECT_EQ(w.PageControl_ZelmarGAS->currentIndex(), Main_Page::Calibration);
    // The argument is the number of the function key, one more than the page index: key 2 leads to
    // index 1, Configuration. Key 9 lies beyond the eight pages and must leave the page in front
    // as it is.
    host.Show_Function_Key_Page(2);
    EXPECT_EQ(w.PageControl_ZelmarGAS->currentIndex(), Main_Page::Configuration);
    host.Show_Function_Key_Page(9);  // no page of its own
    EXPECT_EQ(w.PageControl_ZelmarGAS->currentIndex(), Main_Page::Configuration);
}

// The baseline for the other tests: what a start gives with no settings file to read, before
// anything is clicked or shown.
TEST_F(Main_Window_Test, Starts_In_An_Empty_Folder_With_Eight_Pages_And_Its_Frame)
{
    TForm_ZelmarGAS& w = Start();
    ASSERT_EQ(w.PageControl_ZelmarGAS->count(), Main_Page::Count);
    // Captions count from 1 while pages count from 0, so page 2 carries "F3 ". The space belongs
    // to the prefix checked.
    for (int page = 0; page < Main_Page::Count; ++page) {
        EXPECT_EQ(w.Tab_Sheet(page)->objectName(), QLatin1String(Sheet_Names[page]));
        EXPECT_TRUE(w.PageControl_ZelmarGAS->tabText(page).startsWith(QStringLiteral("F%1 ").arg(page + 1)));
    }
    EXPECT_EQ(w.PageControl_ZelmarGAS->tabText(2),
              QStringLiteral("F3 ") + English_Text(QStringLiteral("TabSheet_Calibration")));
    EXPECT_EQ(w.PageControl_ZelmarGAS->currentIndex(), 0);
    EXPECT_EQ(Application_Title, QStringLiteral("ZelmarGAS  V3.00"));

    // Every frame control exists once, of its kind, and every name of the window is unique.
    for (const Control_Name& entry : Frame_Controls_Names()) {
        // The search goes through the whole widget tree. The assertion on the size comes before
        // front(), which must not be called on an empty list.
        const auto found = w.findChildren<QWidget*>(QLatin1String(entry.Name));
        ASSERT_EQ(found.size(), 1) << entry.Name;
        // Compares the exact class name, so a control replaced by a class derived from the
        // expected one, with its own meta-object, fails too.
        EXPECT_STREQ(found.front()->metaObject()->className(), entry.Kind) << entry.Name;
    }
    EXPECT_TRUE(Main_Control_Duplicates().isEmpty()) << Main_Control_Duplicates().join(QLatin1Char(' ')).toStdString();

    // Without an ECU the controls that need one are out of reach; the port is closed.
    EXPECT_FALSE(w.Frame.Button_WorkMode->isEnabled());
    EXPECT_FALSE(w.Frame.Button_Gas_Fors1->isEnabled());
    EXPECT_EQ(w.Frame.Panel_PortStatus->text(), QStringLiteral("COM1 closed"));
    // isHidden() reads the control's own flag. isVisible() would be false for any child of a
    // window that is not on screen and would prove nothing here.
    EXPECT_TRUE(w.Frame.Panel_New_Car->isHidden());
    // Starting must not create the settings file; the tests below find it after the shut-down.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("ZelmarGAS.ini"))));
}

// Control names are plain strings in several lists, so a misspelt or renamed one shows up at run
// time, not at compile time. The test gathers the names of those lists and looks each one up in
// the window.
TEST_F(Main_Window_Test, Every_Name_The_Frame_Logic_Uses_Is_A_Control_Of_The_Window)
{
    Start();
    std::vector<QString> used = Lang_Control_Names();
    for (const auto* group : {&Page_Hint_Group(), &CFG_Hint_Group()})
        used.insert(used.end(), group->begin(), group->end());
    // The loop runs over pointers to the three lists, which avoids copying them into the
    // initializer list.
    for (const auto* list : {&CFG_Cursor_Labels(), &Page_Cursor_Controls(), &Toggle_Labels()})
        for (const char* name : *list)
            used.push_back(QLatin1String(name));
    // The check box belonging to a toggle label is found by a name derived from the label's, so
    // the derived name has to exist as well.
    for (const char* label : Toggle_Labels())
        used.push_back(Label_Check_Box_Name(QLatin1String(label)));
    for (const Radio_Selector& entry : Radio_Selectors()) {
        used.push_back(QLatin1String(entry.Selector));
        used.push_back(QLatin1String(entry.Radio));
    }
    // Missing names are collected, without repeats, and reported together, so one run shows the
    // whole gap instead of stopping at the first.
    QStringList missing;
    for (const QString& name : used)
        if (!Main_Control(name) && !missing.contains(name))
            missing.append(name);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
}

// Two starts in the same folder: the first window's close writes the file, and the second start
// has to take its values from there.
TEST_F(Main_Window_Test, Closing_Writes_The_Settings_And_The_Next_Start_Keeps_Them)
{
    TForm_ZelmarGAS& w = Start();
    Show(w);
    w.Show_Page(2);
    Settings->Reply_Delay = 85;
    // A spy counts from its creation, so it has to be attached before close(). Exactly one signal
    // is expected.
    QSignalSpy closed(&w, &TForm_ZelmarGAS::Closed);
    w.close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(w.Is_Shut_Down());
    EXPECT_EQ(Ini_Value(QStringLiteral("Reply_Delay")), QStringLiteral("85"));
    EXPECT_EQ(Ini_Value(QStringLiteral("Page_Number")), QStringLiteral("2"));
    EXPECT_EQ(Ini_Value(QStringLiteral("Language")), QStringLiteral("English"));

    TForm_ZelmarGAS& again = Start();
    EXPECT_EQ(Settings->Reply_Delay, 85);
    // A start without settings opens page 0, so index 2 here can be told apart from the default.
    EXPECT_EQ(again.PageControl_ZelmarGAS->currentIndex(), 2);
}

// Three triggers in a row, Shut_Down(), close() and Finish(), with the settings file as the trace
// of which of them wrote.
TEST_F(Main_Window_Test, Shut_Down_Runs_Once_Whatever_Ends_The_Program)
{
    TForm_ZelmarGAS& w = Start();
    w.Shut_Down();
    // Without this first write, the missing file at the end would prove nothing.
    ASSERT_TRUE(QFile::exists(Path(QStringLiteral("ZelmarGAS.ini"))));
    // A second trigger writes nothing more.
    QFile::remove(Path(QStringLiteral("ZelmarGAS.ini")));
    // The file has just been deleted, so a second write by close() or by Finish() would bring it
    // back and be noticed.
    w.close();
    Finish();
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("ZelmarGAS.ini"))));
}

TEST_F(Main_Window_Test, Terminate_Signal_Closes_As_The_Window_Does)
{
    TForm_ZelmarGAS& w = Start();
    Show(w);
    Settings->Hint_Length = 44;
    QSignalSpy closed(&w, &TForm_ZelmarGAS::Closed);
    // The callback has to be installed before the handler is called, since it is what closes the
    // window.
    ASSERT_TRUE(Exit_Signals_Install([&w] { w.close(); }));
    Exit_Signal_Handler(SIGTERM);  // as the kernel would call it
    // The close is awaited with events running, not expected by the time the handler returns.
    EXPECT_TRUE(Wait_Until([&] { return closed.count() == 1; }, 5000));
    // The callback holds a reference to the window, so it is taken out before the test lets go of
    // that window.
    Exit_Signals_Remove();
    EXPECT_TRUE(w.Is_Shut_Down());
    EXPECT_EQ(Ini_Value(QStringLiteral("Hint_Length")), QStringLiteral("44"));
}

TEST_F(Main_Window_Test, Signals_Leave_Broken_Pipes_To_The_Write_That_Met_Them)
{
    // Back to the default first, so that an ignored SIGPIPE found below was set during this test
    // and not left by an earlier one.
    std::signal(SIGPIPE, SIG_DFL);
    TForm_ZelmarGAS& w = Start();
    ASSERT_TRUE(Exit_Signals_Install([&w] { w.close(); }));
    Exit_Signals_Remove();
    // With a null new action, sigaction() just reads the current one. It is read after the
    // removal, because broken pipes must stay ignored even then.
    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGPIPE, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    // A reader that came and went: the write fails, the program goes on.
    int ends[2] = {-1, -1};
    // Closing the read end leaves a pipe without a reader. Under the default action the write
    // below would end the test process; with the signal ignored it returns -1 and sets EPIPE.
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    errno = 0;
    EXPECT_EQ(::write(ends[1], "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
    ::close(ends[1]);
}

TEST_F(Main_Window_Test, Start_Removes_Stale_Save_Temporaries_Of_Its_Own_Files_Only)
{
    // Left by saves that were killed half-way.
    const QStringList stale{QStringLiteral("ZelmarGAS.ini.AbCdEf"), QStringLiteral("Passwords.txt.ZzYyXx"),
                            QStringLiteral("Config/AB123.cfg.qWeRtY"), QStringLiteral("Config/Temp.cfg.QwErTy"),
                            QStringLiteral("Config/History/AB123/2024.01/01_10.00.cfg.rTyUiO")};
    // Not ours, or not a temporary of ours: they stay.
    const QStringList kept{QStringLiteral("notes.txt.AbCdEf"),         QStringLiteral("ZelmarGAS.ini.backup"),
                           QStringLiteral("Config/AB123.cfg"),         QStringLiteral("Config/readme.txt.AbCdEf"),
                           QStringLiteral("Config/AB123.cfg.Backup"),  QStringLiteral("Other/AB123.cfg.qWeRtY"),
                           QStringLiteral("Config/History/AB123/2024.01/01_10.00.cfg")};
    // Stale and kept files get the same content, so name and folder alone can decide. Two kept
    // names end in six letters as the temporaries do ("backup" and "Backup"), so the length of the
    // suffix is not enough to tell them apart.
    for (const QString& name : stale + kept)
        Write_File(name, "half a file");
    // A fresh temporary that a save of another running instance is writing.
    const QString running = QStringLiteral("Config/CD.cfg.RuNnIn");
    Write_File(running, "half");
    const int held = ::open(QFile::encodeName(Path(running)).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    // An flock() lock belongs to the open file description, so an attempt to lock the file through
    // another descriptor is refused even within this process. That lets one process play both
    // instances. The lock has to be held until Start() has returned.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    Start();
    ::close(held);
    for (const QString& name : stale)
        EXPECT_FALSE(QFileInfo::exists(Path(name))) << name.toStdString();
    // The locked temporary has the name of a stale one, yet it must survive like the files that
    // are not ours.
    for (const QString& name : kept + QStringList{running})
        EXPECT_TRUE(QFileInfo::exists(Path(name))) << name.toStdString();
}

TEST_F(Main_Window_Test, Exit_Clears_The_Service_Code_And_Replaces_The_Loader)
{
    // Save_by_Closed False with Select_Page True asks for an exit that stores the page but not the
    // full settings. Hint_Length is there to show that a line already in the file is kept.
    Write_File(QStringLiteral("ZelmarGAS.ini"), "Secret_Key         Bmcool6713 {}\r\nSave_by_Closed     False {}\r\n"
                                                "Select_Page        True {}\r\nHint_Length        33 {}\r\n");
    // Exit has to move this file over Flashrex.exe: the checks below want its content under the
    // final name and the temporary name gone.
    Write_File(QStringLiteral("Flashrex_tmp.exe"), "new loader");
    TForm_ZelmarGAS& w = Start();
    // Confirms that the code was in effect during the run, so finding it cleared after the exit is
    // a real change.
    EXPECT_TRUE(Settings->Service_Display);
    w.Show_Page(5);
    Finish();
    // A null QString equals an empty one, so this accepts a cleared value as well as a missing
    // line. The Reply_Delay check uses isNull() because there the key itself must be absent.
    EXPECT_EQ(Ini_Value(QStringLiteral("Secret_Key")), QString());
    EXPECT_EQ(Ini_Value(QStringLiteral("Page_Number")), QStringLiteral("5"));
    EXPECT_EQ(Ini_Value(QStringLiteral("Hint_Length")), QStringLiteral("33"));
    EXPECT_TRUE(Ini_Value(QStringLiteral("Reply_Delay")).isNull());  // only the keys of a page-only exit
    QFile loader(Path(QStringLiteral("Flashrex.exe")));
    ASSERT_TRUE(loader.open(QIODevice::ReadOnly));
    EXPECT_EQ(loader.readAll(), QByteArray("new loader"));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Flashrex_tmp.exe"))));
}

TEST_F(Main_Window_Test, A_Language_File_Names_The_Texts_With_English_For_The_Rest)
{
    // Both files have to exist before Start(), which reads them. The port status key is in lower
    // case on purpose of the check below: its text must still reach the panel.
    // TabSheet_Configuration has no entry, so its tab falls back to English.
    Write_File(QStringLiteral("Language/Deutsch.lng"),
               "ZelmarGAS: Deutsch\r\nTabSheet_General      Allgemein\r\npanel_portstatus_close   geschlossen\r\n"
               "Button_WorkMode_Hint   Betriebsart\r\n");
    Write_File(QStringLiteral("ZelmarGAS.ini"), "Language           Deutsch {Language}\r\n");
    TForm_ZelmarGAS& w = Start();
    EXPECT_EQ(Settings->Language, QStringLiteral("Deutsch"));
    EXPECT_EQ(w.PageControl_ZelmarGAS->tabText(0), QStringLiteral("F1 Allgemein"));
    EXPECT_EQ(w.PageControl_ZelmarGAS->tabText(1),
              QStringLiteral("F2 ") + English_Text(QStringLiteral("TabSheet_Configuration")));
    EXPECT_EQ(w.Frame.Panel_PortStatus->text(), QStringLiteral("COM1 geschlossen"));
    EXPECT_TRUE(Control_Hint(w.Frame.Button_WorkMode).startsWith(QStringLiteral("\"M\" - Betriebsart")));

    // With the English menu the tabs and page hints are English, the rest stays.
    Settings->English_Menu = true;
    // The captions are set anew by this call after the flag has changed. The port status and the
    // Language setting must stay German, as the English menu is laid over the language and does
    // not replace it.
    Lang_Tab_Captions();
    EXPECT_EQ(w.PageControl_ZelmarGAS->tabText(0), QStringLiteral("F1 ") + English_Text(QStringLiteral("TabSheet_General")));
    EXPECT_EQ(w.Frame.Panel_PortStatus->text(), QStringLiteral("COM1 geschlossen"));
    EXPECT_EQ(Settings->Language, QStringLiteral("Deutsch"));
}

TEST_F(Main_Window_Test, Page_Hints_Carry_Their_Key_Prefixes)
{
    TForm_ZelmarGAS& w = Start();
    struct Case {
        const char* Control;
        const char* Prefix;
    };
    // Letters repeat across pages: "S" stands for Button_INI_Save, Button_OSC_StartStop and
    // Button_CFG_Save. Just the prefix is compared, so the wording after it is free to change.
    const Case cases[] = {
        {"Button_WorkMode", "\"M\" - "},        {"Button_Gas_Fors1", "\"Z\" - "},  {"Button_Gas_Fors6", "\"N\" - "},
        {"Button_Gas_Fors_All", "\"A\" or \"*\" - "}, {"Button_INI_Save", "\"S\" - "}, {"Button_INI_Load", "\"L\" - "},
        {"Button_CLB_Default", "\"D\" - "},     {"Button_OSC_StartStop", "\"S\" - "}, {"Button_About_Help", "\"H\" - "},
        {"Button_About_Diagram", "\"I\" - "},   {"Button_CFG_Save", "\"S\" - "},   {"Button_CFG_Transmitt", "\"T\" - "},
    };
    for (const Case& c : cases) {
        QWidget* control = Main_Control(QLatin1String(c.Control));
        // A missing control is recorded and skipped, so the null pointer is not used and the
        // remaining cases still run.
        if (!control) {
            ADD_FAILURE() << c.Control << " is missing";
            continue;
        }
        EXPECT_TRUE(Control_Hint(control).startsWith(QString::fromUtf8(c.Prefix))) << c.Control;
    }
    // The Configuration page explains itself in its help panel: no hints there.
    Show(w);
    w.Show_Page(1);
    // The tool tip is what the user gets, and it depends on the page in front. It has to go on the
    // Configuration page and return on General, so hiding it must not lose the text.
    EXPECT_TRUE(w.Frame.Button_WorkMode->toolTip().isEmpty());
    w.Show_Page(0);
    EXPECT_FALSE(w.Frame.Button_WorkMode->toolTip().isEmpty());
}

TEST_F(Main_Window_Test, Injector_Test_Mode_Banner_Comes_And_Goes)
{
    TForm_ZelmarGAS& w = Start();
    auto* box = Main_Control_As<QCheckBox>(QStringLiteral("CheckBox_GEN_Inject_Set"));
    ASSERT_NE(box, nullptr);
    // No ECU takes part in this test, so the connection flag is set by hand, before the box is
    // ticked, to let the mode start.
    ECU_Connected = true;
    box->setChecked(true);
    // Stops the test here if no banner was made, because the next checks use the pointer.
    ASSERT_NE(Inject_Set_Panel, nullptr);
    EXPECT_EQ(Inject_Set_Panel->parentWidget(), w.TabSheet_General);
    EXPECT_EQ(Inject_Set_Panel->text(), English_Text(QStringLiteral("Panel_GEN_Inject_Set")));
    EXPECT_FALSE(w.TabSheet_Settings->isEnabled());
    EXPECT_TRUE(w.Frame.Button_Gas_Fors1->isEnabled());
    EXPECT_EQ(Pending_Command, Cmd_Petrol_Mode);

    // Both switching on and switching off must ask for petrol mode. Without this reset the last
    // check would pass on the request left over from the first.
    Pending_Command = 0;
    box->setChecked(false);
    EXPECT_EQ(Inject_Set_Panel, nullptr);
    // A cleared pointer alone could hide a banner left on the page, so the widget tree is searched
    // as well.
    EXPECT_TRUE(w.findChildren<QWidget*>(QStringLiteral("Inject_Set_Panel")).isEmpty());
    EXPECT_TRUE(w.TabSheet_Settings->isEnabled());
    EXPECT_EQ(Pending_Command, Cmd_Petrol_Mode);
}

TEST_F(Main_Window_Test, Maximising_Rescales_The_Panel_And_Restoring_Gives_The_Design_Size_Back)
{
    TForm_ZelmarGAS& w = Start();
    Show(w);  // the empty settings start maximised
    // The window state and the rescale do not arrive together. Remembered_Size() catching up with
    // the window's size tells that the rescale is done and the panel can be measured.
    ASSERT_TRUE(Wait_Until([&] { return w.isMaximized() && w.Remembered_Size() == w.size(); }, 5000));
    EXPECT_LE(w.Panel_ZelmarGAS->width(), w.width());
    EXPECT_LE(w.Panel_ZelmarGAS->height(), w.height());
    // The panel must fit inside the window and fill it in at least one direction; a gap in the
    // other is accepted.
    EXPECT_TRUE(w.Panel_ZelmarGAS->width() == w.width() || w.Panel_ZelmarGAS->height() == w.height());

    w.showNormal();
    ASSERT_TRUE(Wait_Until([&] { return w.Remembered_Size() == QSize(Frame_Client_Width, Frame_Client_Height); }, 5000));
    EXPECT_EQ(w.size(), QSize(Frame_Client_Width, Frame_Client_Height));
    // The window has to return to its exact design size, while the panel may differ by up to three
    // pixels after being scaled up and back.
    EXPECT_NEAR(w.Panel_ZelmarGAS->width(), Frame_Client_Width, 3);
    EXPECT_NEAR(w.Panel_ZelmarGAS->height(), Frame_Client_Height, 3);
}

QList<QMessageBox*> Temperature_Warning_Boxes()
{
    QList<QMessageBox*> boxes;
    // The warning has no parent widget, so it is looked for among the top-level windows and not
    // among the main window's children.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Temperature_Warning"))
            boxes << qobject_cast<QMessageBox*>(w);
    return boxes;
}

// The warning of the next start, with none left from earlier ones.
QMessageBox* Temperature_Warning_Box()
{
    const QList<QMessageBox*> boxes = Temperature_Warning_Boxes();
    // Null stands for none as well as for several, so callers clear old boxes before the start
    // they examine.
    return boxes.size() == 1 ? boxes.front() : nullptr;
}

void Close_Temperature_Warnings()
{
    for (QMessageBox* box : Temperature_Warning_Boxes())
        box->deleteLater();
    // deleteLater() merely posts the deletion. Delivering those events here makes the boxes go at
    // once; otherwise the next lookup could count an old box beside the new one and return null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A work folder without the temperature table: the start-up warns, and the
// warning must not be lost behind the main window, maximised by default.
TEST_F(Main_Window_Test, A_Start_Up_Warning_Comes_Up_In_Front_Of_The_Main_Window)
{
    Close_Temperature_Warnings();
    TForm_ZelmarGAS& w = Start();
    // A QPointer turns null if the box is destroyed while events run, which the waits below check
    // before using it.
    const QPointer<QMessageBox> box = Temperature_Warning_Box();
    ASSERT_FALSE(box.isNull());
    EXPECT_FALSE(box->isVisible()) << "it waits for the main window";
    EXPECT_TRUE(box->text().contains(QStringLiteral("Temperature ERROR")));

    w.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(Wait_Until([&] { return box && box->isVisible(); }, 2000));
    EXPECT_TRUE(Wait_Until([&] { return box->isActiveWindow(); }, 2000));
    // A widget has a window handle once its native window exists, so this is checked after the box
    // is visible and before the handle is used.
    ASSERT_NE(box->windowHandle(), nullptr);
    EXPECT_EQ(box->windowHandle()->transientParent(), w.windowHandle()) << "kept above the main window";
    EXPECT_EQ(box->parentWidget(), nullptr) << "a disabled main window must not disable it";
    EXPECT_EQ(box->windowModality(), Qt::NonModal);
    const QRect own = box->frameGeometry();
    // Centres are whole pixels, so an odd difference between the two sizes can shift them by one.
    EXPECT_LE(std::abs(own.center().x() - w.frameGeometry().center().x()), 1);
    EXPECT_LE(std::abs(own.center().y() - w.frameGeometry().center().y()), 1);
    box->close();
}

TEST_F(Main_Window_Test, A_Start_Up_Warning_Of_A_Window_Never_Shown_Goes_With_It)
{
    Close_Temperature_Warnings();
    Start();
    const QPointer<QMessageBox> box = Temperature_Warning_Box();
    ASSERT_FALSE(box.isNull());
    // The window ends without having been shown, so the waiting box never had its moment to appear
    // and must be destroyed with it. The deletion may be a posted one, hence the delivery of
    // deferred deletes before the check.
    Finish();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());
}

}  // namespace

// The ECU counts its work in minutes; the About page shows hours with two
// decimals, and hides the box while both counters are 0.
TEST_F(Main_Window_Test, Work_Counters_Show_As_Hours_With_Two_Decimals)
{
    TForm_ZelmarGAS& w = Start();
    // The page writes numbers with the system's decimal sign. The expected texts are written with
    // a point and converted, so the test holds under a locale that uses a comma.
    const QString point = QLocale::system().decimalPoint();
    // Minutes divided by 60, rounded to two decimals: 90 gives 1.50, 1 gives 0.0167 and so 0.02,
    // 59 gives 0.983 and so 0.98, and 16777215 gives exactly 279620.25.
    const struct {
        int gas, petrol;
        const char* gas_text;
        const char* petrol_text;
        bool shown;
    } cases[] = {
        {90, 1, "1.50", "0.02", true},
        {16777215, 59, "279620.25", "0.98", true},
        {0, 0, "0.00", "0.00", false},
    };
    for (const auto& c : cases) {
        Configuration.Work_Gas = c.gas;
        Configuration.Work_Petrol = c.petrol;
        Show_Work_Hours();
        EXPECT_EQ(w.ABOUT.Edit_About_Work_Gas->text(), QString::fromLatin1(c.gas_text).replace(QLatin1Char('.'), point));
        EXPECT_EQ(w.ABOUT.Edit_About_Work_Petrol->text(), QString::fromLatin1(c.petrol_text).replace(QLatin1Char('.'), point));
        // The box's own hidden flag is read, so the result does not depend on the About page being
        // in front. The texts are checked even when the box is hidden.
        EXPECT_EQ(!w.ABOUT.GroupBox_About_Work->isHidden(), c.shown) << c.gas;
    }
}
