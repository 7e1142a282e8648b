#include "workshop/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "config/acb_adjust.h"
#include "config/config_file_hooks.h"
#include "frame/frame_host.h"
#include "frame/frame_state.h"
#include "frame/program_profile.h"
#include "shell/views/general_page_handlers.h"
#include "config/views/hints.h"
#include "frame/views/fitted_captions.h"
#include "frame/views/main_controls.h"
#include "frame/views/message_popups.h"
#include "frame/views/program_shut_down.h"
#include "frame/views/window_position.h"
#include "link/request_codes.h"
#include "frame/settings.h"
#include "config/views/acb_page_handlers.h"
#include "config/views/cfg_help_panel.h"
#include "frame/views/text_apply.h"
#include "frame/view_steps.h"
#include "config/views/psw_window.h"
#include "config/views/car_file_page_view.h"
#include "workshop/workshop_frame_host.h"
#include "workshop/workshop_link_host.h"
#include "link/link_driver.h"
#include "link/protocol_families.h"
#include "config/run_close_guard.h"
#include "platform/com_port.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"
#include "shell/views/page_set.h"

TForm_ZelmarGAS* Form_ZelmarGAS = nullptr;

TForm_ZelmarGAS::TForm_ZelmarGAS(const QString& program_path, const Link_Timing& timing) : Pages_Main_Window(nullptr)
{
    Form_ZelmarGAS = this;
    // Before any control takes its font from the application (the window
    // itself was made with the desktop's).
    Use_Design_Font();
    setFont(QApplication::font());
    setObjectName(QStringLiteral("Form_ZelmarGAS"));
    // A fixed-border window: only maximising changes its size.
    setMinimumSize(Frame_Client_Width, Frame_Client_Height);
    resize(Frame_Client_Width, Frame_Client_Height);
    setWindowTitle(Application_Title.isEmpty() ? Current_Profile().Product_Name : Application_Title);

    Build_Frame();
    // Leaving the start panel may leave a window that was maximised meanwhile.
    if (Frame.Panel_New_Car)
        Frame.Panel_New_Car->installEventFilter(this);
    ComPort = new TComPort(this);
    ComPort->setObjectName(QStringLiteral("ComPort"));
    Link = new Link_Driver(*ComPort, timing, this);
    Register_Protocol_Families(*Link);
    Bind_Shut_Down(*Link, [this] { Shut_Down_Steps(); });
    Bind_Keys();
    Create_Timers();
    Bind_Timers();
    FormCreate(program_path.isEmpty()
                   ? Program_Start_Path(QCoreApplication::arguments().value(0), QCoreApplication::applicationFilePath())
                   : program_path);
}

TForm_ZelmarGAS::~TForm_ZelmarGAS()
{
    Shut_Down();
    // Before the port goes: the driver unbinds the port's events.
    Unbind_Page_Units();
    if (Form_ZelmarGAS == this)
        Form_ZelmarGAS = nullptr;
    if (Popup_Main_Window() == this)
        Set_Popup_Main_Window(nullptr);
    Bind_Frame_Host(false);
    Main_Controls_Set_Root(nullptr);
    Main_Shown = false;
    Controls_Ready = false;
}

QWidget* TForm_ZelmarGAS::Tab_Sheet(int page) const
{
    return PageControl_ZelmarGAS ? PageControl_ZelmarGAS->widget(page) : nullptr;
}

void TForm_ZelmarGAS::Build_Frame()
{
    Panel_ZelmarGAS = new Panel_Control(this);
    Panel_ZelmarGAS->setObjectName(QStringLiteral("Panel_ZelmarGAS"));
    Panel_ZelmarGAS->Set_Bevel(Panel_Control::Bevel::None);
    Panel_ZelmarGAS->setGeometry(0, 0, Frame_Client_Width, Frame_Client_Height);
    QFont font = Panel_ZelmarGAS->font();
    font.setFamily(QStringLiteral("Tahoma"));
    Panel_ZelmarGAS->setFont(font);

    PageControl_ZelmarGAS = new Fitted_Tab_Widget(Panel_ZelmarGAS);
    PageControl_ZelmarGAS->setObjectName(QStringLiteral("PageControl_ZelmarGAS"));
    PageControl_ZelmarGAS->setGeometry(0, 0, Frame_Client_Width, Frame_Strip_Top);
    PageControl_ZelmarGAS->setFocusPolicy(Qt::NoFocus);
    // All eight tabs stay in sight, as their function keys promise; only
    // captions too wide for their share are cut, at their end.
    PageControl_ZelmarGAS->setUsesScrollButtons(false);
    PageControl_ZelmarGAS->setElideMode(Qt::ElideRight);
    QFont tab_font = PageControl_ZelmarGAS->tabBar()->font();
    tab_font.setPixelSize(std::max(1, int(std::lround(QFontInfo(tab_font).pixelSize() * 0.85))));
    PageControl_ZelmarGAS->tabBar()->setFont(tab_font);
    QWidget** sheets[Main_Page::Count] = {&TabSheet_General,      &TabSheet_Configuration,   &TabSheet_Calibration,
                                          &TabSheet_Oscilloscope, &TabSheet_AutoCalibration, &TabSheet_Errors,
                                          &TabSheet_Settings,     &TabSheet_About};
    for (int page = 0; page < Main_Page::Count; ++page) {
        auto* sheet = new QWidget;
        const QString name = QLatin1String(Main_Page::Sheet_Names[page]);
        sheet->setObjectName(name);
        // Until the language is applied: the key and the sheet's own name.
        PageControl_ZelmarGAS->addTab(sheet, QStringLiteral("F%1 ").arg(page + 1) + name.section(QLatin1Char('_'), 1));
        *sheets[page] = sheet;
    }
    Build_Pages({TabSheet_General, TabSheet_Configuration, TabSheet_Calibration, TabSheet_Oscilloscope,
                 TabSheet_AutoCalibration, TabSheet_Errors, TabSheet_Settings, TabSheet_About, Panel_ZelmarGAS});
    // A language with longer words must not cut the buttons' captions at both ends.
    Fit_Push_Button_Captions(Panel_ZelmarGAS);

    connect(PageControl_ZelmarGAS, &QTabWidget::currentChanged, this, [this] { PageControl_ZelmarGASChange(); });
}

void TForm_ZelmarGAS::Set_Window_Position()
{
    Set_Main_Window_Position(*this);
}

void TForm_ZelmarGAS::Select_Start_Page()
{
    if (auto* acb = Main_Control_As<QTabWidget>(QStringLiteral("PageControl_ACB"))) {
        const QSignalBlocker blocker(acb);
        acb->setCurrentIndex(0);
    }
    ACB_Page_Setup();
    const int page = Settings && Settings->Select_Page ? Settings->Page_Number : 0;
    const QSignalBlocker blocker(PageControl_ZelmarGAS);
    PageControl_ZelmarGAS->setCurrentIndex(page >= 0 && page < Main_Page::Count ? page : 0);
}

void TForm_ZelmarGAS::Show_Page(int page)
{
    if (page < 0 || page >= Main_Page::Count)
        return;
    {
        const QSignalBlocker blocker(PageControl_ZelmarGAS);
        PageControl_ZelmarGAS->setCurrentIndex(page);
    }
    PageControl_ZelmarGASChange();
}

void TForm_ZelmarGAS::PageControl_ZelmarGASChange()
{
    // The grid lies over the section list: coming back finds the list.
    if (PageControl_ZelmarGAS->currentIndex() != Main_Page::Configuration)
        CFG_Help_Leave_Grid();
    if (RPM_Depend_On && View_Steps.RPM_Depend_Show)
        View_Steps.RPM_Depend_Show(false);
    // Without an ECU the simulated values fill the new page.
    if (!ECU_Connected)
        Frame_Host_Get().Simulator_Refresh();
    Update_Hints();
}

void TForm_ZelmarGAS::Toggle_Maximised()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

bool TForm_ZelmarGAS::New_Car_Panel_Shown() const
{
    return Frame.Panel_New_Car && !Frame.Panel_New_Car->isHidden();
}

void TForm_ZelmarGAS::FormShow()
{
    Main_Shown = true;
    PSW_Title();
    // What the start could not take from the last car file: told now that there is a window to tell it on.
    Car_File_Tell_Waiting();
    // Warnings of the start-up come up in front of the window now shown.
    Popup_Main_Window_Shown();
}

void TForm_ZelmarGAS::FormActivate()
{
    Controls_Ready = true;
    if (ECU_Connected && Reread_Wanted) {
        Reread_Wanted = false;
        Queue_Pending_Command(Cmd_Receive_CFG);
    }
}

