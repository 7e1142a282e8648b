/*
 * Takes the workshop's windows through their views and calls visit with a name and the window at
 * each one. A step changes what is shown, lets Tour_Settle run, visits, and puts the change back
 * before the next step. Much of that state is global (IN_Step, Settings, ECU_Model_Text), so a
 * value left changed would show in later pictures. Tour_Main_Window goes page by page and then to
 * the connected view; Tour_Tool_Windows takes the other windows.
 */
#include "workshop/window_tour.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QString>
#include <QTabWidget>
#include <QWidget>

#include "config/views/cfg_help_panel.h"
#include "config/views/configuration_files.h"
#include "config/views/dtb_window.h"
#include "config/views/psw_window.h"
#include "config/wizard_save.h"
#include "frame/run_hook.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "config/views/hints.h"
#include "link/link_state.h"
#include "frame/view_steps.h"
#include "frame/views/history_window.h"
#include "frame/user_message.h"
#include "frame/views/message_popups.h"
#include "shell/views/settings_page.h"
#include "link/views/port_search.h"
#include "platform/views/vcl_controls.h"
#include "tools/views/drive_window.h"
#include "tools/views/inject_detect_window.h"
#include "tools/views/inject_diagnostic_window.h"
#include "tools/views/inject_window.h"
#include "tools/views/lambda_window.h"
#include "tools/views/loader_window.h"
#include "tools/views/min_max_window.h"
#include "tools/views/osc_page_handlers.h"
#include "tools/views/rpm_scaler_window.h"
#include "tools/views/rpm_window.h"
#include "tools/views/tool_window_tour.h"
#include "workshop/exchange_log_window.h"
#include "workshop/form_sim.h"
#include "workshop/main_window.h"
#include "workshop/wizard_window.h"

namespace {

// Entry n names page n, and the switch in Tour_Main_Window uses the same numbers, so a change of
// page order must be made in both.
const char* const Page_Names[Main_Page::Count] = {"General",         "Configuration", "Calibration", "Oscilloscope",
                                                  "AutoCalibration", "Errors",        "Settings",    "About"};

// A toggle pressed, the view visited, the toggle released again.
void Visit_Pressed(Speed_Button* toggle, const QString& name, QWidget* window, const Tour_Visit& visit)
{
    // A click on a disabled button does nothing, so the picture would show the unpressed view
    // under the wrong name; it is left out instead.
    if (!toggle || !toggle->isEnabled())
        return;
    // The toggle must be released on entry: were it pressed already, this click would release it
    // and the last one press it again.
    toggle->click();
    Tour_Settle();
    visit(name, window);
    toggle->click();
    Tour_Settle();
}

void Visit_Sections(const QString& order_name, QWidget* window, const Tour_Visit& visit)
{
    // The count and the order are read from the help panel as it stands, so the caller sets basic
    // or extended first. Pictures are named by topic, not by position: topic 7 in the basic order
    // gives Configuration_basic_07.
    for (int k = 0; k < CFG_Help_Count; ++k) {
        const int topic = CFG_Help_Order[static_cast<std::size_t>(k)];
        CFG_Help_Select_Topic(topic);
        Tour_Settle();
        visit(QStringLiteral("Configuration_%1_%2").arg(order_name).arg(topic, 2, 10, QLatin1Char('0')), window);
    }
}

void Visit_Configuration(QWidget* window, const Tour_Visit& visit)
{
    // The order in use is told by its length alone, and must be read before the switching below
    // changes it.
    const bool basic = CFG_Help_Count == int(CFG_Help_Basic_Order().size());
    const int topic = CFG_Help_Topic;
    CFG_Help_Set_Extended();
    Visit_Sections(QStringLiteral("extended"), window, visit);
    CFG_Help_Set_Basic();
    Visit_Sections(QStringLiteral("basic"), window, visit);
    if (basic)
        CFG_Help_Set_Basic();
    else
        CFG_Help_Set_Extended();
    // The topic goes back after the order, since the visits have left another one selected.
    CFG_Help_Select_Topic(topic);
}

void Visit_AutoCalibration(TForm_ZelmarGAS& w, const Tour_Visit& visit)
{
    QTabWidget* inner = w.ACB.PageControl_ACB;
    const int shown = inner ? inner->currentIndex() : 0;
    // Without the inner pages the loop is skipped and only the script toggle is tried. Names count
    // from 1: index 0 gives AutoCalibration_1.
    for (int page = 0; inner && page < inner->count(); ++page) {
        inner->setCurrentIndex(page);
        Tour_Settle();
        visit(QStringLiteral("AutoCalibration_%1").arg(page + 1), &w);
    }
    if (inner)
        inner->setCurrentIndex(shown);
    Visit_Pressed(w.ACB.Button_ACB_Script, QStringLiteral("AutoCalibration_Script"), &w, visit);
}

void Visit_Wizard(const Tour_Visit& visit)
{
    TForm_ZK_Input* wizard = Form_ZK_Input;
    if (!wizard)
        return;
    const int step = IN_Step;
    wizard->show();
    wizard->IN_Apply_Texts();
    for (int s = 1; s <= IN_Step_Count; ++s) {
        // The step is set directly and drawn, not reached through the wizard's buttons.
        IN_Step = s;
        wizard->IN_Show_Step();
        Tour_Settle();
        visit(QStringLiteral("Wizard_%1").arg(s, 2, 10, QLatin1Char('0')), wizard);
    }
    // The end when the ECU never confirmed its save: the advice in place of the wait.
    const QString waiting = wizard->Label_IN_ACB_Wait->text();
    // The loop has left the wizard on its last step, so exchanging this one text is enough; the
    // old text is put back afterwards.
    wizard->Label_IN_ACB_Wait->setText(Lang_Text(QStringLiteral("Error_Wizard_Save_Not_Confirmed")));
    Tour_Settle();
    visit(QStringLiteral("Wizard_13_unconfirmed"), wizard);
    wizard->Label_IN_ACB_Wait->setText(waiting);
    IN_Step = step;
    wizard->IN_Show_Step();
    // Hidden, not closed: a close acts as Cancel and would forget the car.
    wizard->hide();
    Tour_Settle();
}

}  // namespace

void Tour_Main_Window(TForm_ZelmarGAS& w, const Tour_Visit& visit)
{
    const int shown = w.PageControl_ZelmarGAS->currentIndex();
    for (int page = 0; page < Main_Page::Count; ++page) {
        w.Show_Page(page);
        Tour_Settle();
        visit(QLatin1String(Page_Names[page]), &w);
        switch (page) {
        case 0:
            // With the service display already on, the plain General picture shows it and no
            // second one is taken. Settings_To_Page follows both changes, so the page goes back
            // along with the setting.
            if (Settings && !Settings->Service_Display) {
                // The service display adds the min/max switch and the exchange bytes.
                Settings->Service_Display = true;
                Settings_To_Page();
                Tour_Settle();
                visit(QStringLiteral("General_service"), &w);
                Settings->Service_Display = false;
                Settings_To_Page();
            }
            break;
        case 1:
            Visit_Configuration(&w, visit);
            break;
        case 2:
            // Each toggle is released before the next is pressed, so the two views are pictured
            // separately.
            Visit_Pressed(w.CLB.Button_CLB_Mapa, QStringLiteral("Calibration_Map"), &w, visit);
            Visit_Pressed(w.CLB.Button_CLB_Trace, QStringLiteral("Calibration_Trace"), &w, visit);
            break;
        case 4:
            Visit_AutoCalibration(w, visit);
            break;
        case 3:
            // While a record is written, its indicator shows.
            OSC_Tour_Recording([&](const QString& stage) {
                Tour_Settle();
                visit(QStringLiteral("Oscilloscope_") + stage, &w);
            });
            // Settles once more after the last stage, so the page is at rest before the tour
            // leaves it.
            Tour_Settle();
            break;
        case 7: {
            // Connected, the "T" and "R" lines name the ECU's program (up to 16 characters).
            const QString model = ECU_Model_Text;
            // The quotes belong to the text; the name between them has the full 16 characters.
            ECU_Model_Text = QStringLiteral("\"ZKs8 Sequent 4.5\"");
            Lang_Load();
            Lang_Key_Hints();
            Lang_Release();
            Tour_Settle();
            visit(QStringLiteral("About_connected"), &w);
            ECU_Model_Text = model;
            // The texts are loaded and applied a second time, or the page would keep the example
            // name after ECU_Model_Text is back.
            Lang_Load();
            Lang_Key_Hints();
            Lang_Release();
            break;
        }
        default:
            break;
        }
    }
    // This comes after the plain pages and may add no picture: it returns at once when an ECU is
    // connected, a port is open, bytes read are kept, settings are missing or the simulator is
    // checked.
    Tour_Connected_View(w, visit);
    w.Show_Page(shown);
    Tour_Settle();
}

void Tour_Tool_Windows(TForm_ZelmarGAS& w, const Tour_Visit& visit)
{
    // The main window is not pictured here; w only tells the shared tour whether it is visible.
    Tour_Visit_Window(Form_Sim, QStringLiteral("Form_Sim"), visit);
    Visit_Wizard(visit);
    Button_CFG_User_ViewClick();  // the clients database is made when first opened
    Tour_Visit_Window(Form_DTB, QStringLiteral("Form_DTB"), visit);
    Tour_Visit_Window(Form_ZK_Error, QStringLiteral("Form_ZK_Error"), visit);
    Tour_Shared_Tool_Windows(visit, w.isVisible());
}
