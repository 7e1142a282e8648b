/*
 * Builds a plain main window from the shared pages, the port and the link, with a frame host that
 * passes page turns, enabling and access locks on to it. The constructor lays out the sheets and
 * binds the shared units to this window; the link starts only with Start_Up, and the destructor
 * takes the bindings back. Page turns from the frame host and from the page timers' callback all
 * end in Show_Sheet, which keeps the host's page number and the stack in step. The fixture runs
 * one such window at a time inside a temporary current directory.
 */
#include "support/neutral_host_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStackedWidget>
#include <QWindow>

#include "config/param_change.h"
#include "config/views/psw_window.h"
#include "frame/frame_state.h"
#include "frame/language.h"
#include "frame/program_profile.h"
#include "frame/views/main_controls.h"
#include "frame/views/message_popups.h"
#include "frame/work_paths.h"
#include "link/link_driver.h"
#include "link/protocol_families.h"
#include "platform/com_port.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"
#include "shell/views/language_apply.h"
#include "shell/views/page_set.h"
#include "shell/views/program_start.h"
#include "support/program_state.h"
#include "support/qt_wait.h"

namespace test_support {

namespace {

// The sheets in the order the frame host's page numbers count them.
constexpr Shown_View Sheet_Views[] = {Shown_View::General,      Shown_View::Configuration,
                                      Shown_View::Calibration,  Shown_View::Oscilloscope,
                                      Shown_View::Automatic_Calibration};

}  // namespace

void Neutral_Frame_Host::Show_Calibration()
{
    Test_Frame_Host::Show_Calibration();
    window_.Show_Sheet(Shown_View::Calibration);
}

void Neutral_Frame_Host::Show_Function_Key_Page(int number)
{
    Test_Frame_Host::Show_Function_Key_Page(number);
    // Numbers count from 1 and the table from 0, so 3 turns to Sheet_Views[2], Calibration. 0 or 6
    // reaches only the base class and turns no sheet.
    if (number >= 1 && number <= int(std::size(Sheet_Views)))
        window_.Show_Sheet(Sheet_Views[number - 1]);
}

void Neutral_Frame_Host::Enable_Main_Window(bool on)
{
    Test_Frame_Host::Enable_Main_Window(on);
    window_.setEnabled(on);
}

bool Neutral_Frame_Host::Main_Window_Enabled() const
{
    return window_.isEnabled();
}

void Neutral_Frame_Host::Apply_Access_Lock(bool access)
{
    Set_Control_Enabled(window_.Sheets, access);
    Set_Control_Enabled(window_.Frame.Button_Input, access);
}

void Neutral_Frame_Host::Access_Window_Closed_Locked()
{
    window_.Show_Sheet(Shown_View::General);
}

void Neutral_Frame_Host::Lang_Apply()
{
    Lang_Load();
    Lang_Windows_Captions();
    Lang_Release();
}

void Neutral_Frame_Host::Lang_Apply_Fonts()
{
    Lang_Windows_Fonts();
}

Neutral_Host_Window::Neutral_Host_Window(const Link_Timing& timing, const QString& program)
{
    setObjectName(QStringLiteral("Neutral_Host_Window"));
    resize(780, 520);
    Frame_State_Reset();
    const QString name = program.isEmpty() ? Current_Profile().Standard_Names.value(0) : program;
    // The paths are taken from the current directory, so that must already be the work folder when
    // a window is constructed; Neutral_Window_Test::SetUp sees to it.
    Work_Paths_Init(QDir::currentPath(), QDir::currentPath() + QLatin1Char('/') + name);
    // Must be filled before Build_Sheets, which names each sheet from this list by index. The
    // order is that of the sheet pointers there, and its first five entries follow Sheet_Views.
    Frame_Host.page_sheets = {QStringLiteral("TabSheet_General"),     QStringLiteral("TabSheet_Configuration"),
                              QStringLiteral("TabSheet_Calibration"), QStringLiteral("TabSheet_Oscilloscope"),
                              QStringLiteral("TabSheet_AutoCalibration"), QStringLiteral("TabSheet_Errors"),
                              QStringLiteral("TabSheet_Settings"),    QStringLiteral("TabSheet_About")};
    Build_Sheets();
    Build_Pages({Sheet_General, Sheet_Configuration, Sheet_Calibration, Sheet_Oscilloscope, Sheet_AutoCalibration,
                 Sheet_Errors, Sheet_Settings, Sheet_About, Panel_Strip});

    ComPort = new TComPort(this);
    ComPort->setObjectName(QStringLiteral("ComPort"));
    Link = new Link_Driver(*ComPort, timing, this);
    Register_Protocol_Families(*Link);
    Bind_Shut_Down(*Link, [this] { Shut_Down_Steps(); });
    Create_Page_Timers([this] { Show_Sheet(Shown_View::Automatic_Calibration); });
    Timer_TT = Make_Timer(this, "Timer_TT", 100);

    // As a program's start-up binds them: the controls are looked up in this window.
    Bind_Page_Units();
    Program_Start_Link_State();
    Main_Controls_Set_Root(this);
    Set_Popup_Main_Window(this);
    Bind_Popup_Message_Sink();
    Page_Handlers_Bind(*Link, Pages(), *this);
    Page_Set_Start(*this);
    Page_Set_Show_Start_Values();
}

Neutral_Host_Window::~Neutral_Host_Window()
{
    Shut_Down();
    Unbind_Page_Units();
    // Cleared only while it still points here, so a window registered since then keeps its place.
    if (Popup_Main_Window() == this)
        Set_Popup_Main_Window(nullptr);
    Main_Controls_Set_Root(nullptr);
    Main_Shown = false;
    Controls_Ready = false;
}

void Neutral_Host_Window::Build_Sheets()
{
    Panel_Strip = new Panel_Control(this);
    Panel_Strip->setObjectName(QStringLiteral("Panel_Strip"));
    Panel_Strip->Set_Bevel(Panel_Control::Bevel::None);
    Panel_Strip->setGeometry(0, 0, 780, 520);
    Sheets = new QStackedWidget(Panel_Strip);
    Sheets->setObjectName(QStringLiteral("Sheets"));
    Sheets->setGeometry(0, 0, 780, 420);
    // Addresses of the members, so that the loop can store each new sheet in its own pointer.
    QWidget** sheets[] = {&Sheet_General, &Sheet_Configuration, &Sheet_Calibration, &Sheet_Oscilloscope,
                          &Sheet_AutoCalibration, &Sheet_Errors, &Sheet_Settings, &Sheet_About};
    for (int page = 0; page < int(std::size(sheets)); ++page) {
        auto* sheet = new QWidget;
        sheet->setObjectName(Frame_Host.page_sheets.value(page));
        // The stack takes ownership, and the sheet's index in it becomes page, which Show_Sheet
        // relies on.
        Sheets->addWidget(sheet);
        *sheets[page] = sheet;
    }
}

void Neutral_Host_Window::Start_Up()
{
    Program_Start_Link(*this, *Link);
}

void Neutral_Host_Window::Show_Sheet(Shown_View view)
{
    // The view is recorded even when Sheet_Views lacks it; the page number and the stack then stay
    // as they were. Oscilloscope, for one, gives page 3.
    Frame_Host.shown = view;
    for (int page = 0; page < int(std::size(Sheet_Views)); ++page)
        if (Sheet_Views[page] == view) {
            Frame_Host.page = page;
            Sheets->setCurrentIndex(page);
        }
}

void Neutral_Host_Window::FormShow()
{
    Main_Shown = true;
    PSW_Title();  // the owner's name joins the caption once the window shows
    Popup_Main_Window_Shown();
}

void Neutral_Host_Window::FormActivate()
{
    Controls_Ready = true;
}

void Neutral_Host_Window::Shut_Down_Steps()
{
    if (ComPort && ComPort->Connected())
        ComPort->Port_Close();
    // The leading :: picks the timers at global scope; one that is null is passed over.
    for (TTimer* timer : {::Timer_Transmit_Now, ::Timer_Transmit_Save})
        if (timer)
            timer->Set_Enabled(false);
}

void Neutral_Window_Test::SetUp()
{
    ASSERT_TRUE(work.isValid());
    old_dir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    Program_State_Reset();
}

void Neutral_Window_Test::TearDown()
{
    // The window goes while the work folder is still current and before the state is reset, so
    // nothing its destructor does lands on fresh state. The folder itself is removed later, with
    // the work member.
    Finish();
    Program_State_Reset();
    QDir::setCurrent(old_dir);
}

Neutral_Host_Window& Neutral_Window_Test::Start(const Link_Timing& timing, const QString& program)
{
    // Assigning over the old pointer would construct the new window first and destroy the old one
    // after it, and that destructor would clear the controls' root the new window had just set.
    Finish();
    window = std::make_unique<Neutral_Host_Window>(timing, program);
    return *window;
}

void Neutral_Window_Test::Show(Neutral_Host_Window& w)
{
    w.show();
    // Exposure is required, while the wait for activation below may run out without failing the
    // test. A failed assertion leaves only this function, not the calling test.
    ASSERT_TRUE(Wait_Until([&] { return w.windowHandle() && w.windowHandle()->isExposed(); }, 2000));
    w.activateWindow();
    Wait_Until([&] { return w.isActiveWindow(); }, 2000);
}

void Neutral_Window_Test::Write_File(const QString& name, const QByteArray& bytes) const
{
    // Lets name carry subfolders that do not exist yet.
    QDir().mkpath(QFileInfo(Path(name)).absolutePath());
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace test_support
