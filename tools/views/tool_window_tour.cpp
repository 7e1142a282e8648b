/*
 * Takes a visitor callback through the tool windows one at a time, in a fixed order and under
 * fixed names. For a plain window, Tour_Visit_Window shows it, lets it settle, passes it to the
 * callback and closes it before the next one comes up. The RPM window goes through the open and
 * close hooks in View_Steps instead, and the two message windows get their text before they are
 * visited.
 */
#include "tools/views/tool_window_tour.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QWidget>

#include "config/views/psw_window.h"
#include "frame/run_hook.h"
#include "frame/view_steps.h"
#include "frame/views/history_window.h"
#include "frame/views/message_popups.h"
#include "link/views/port_search.h"
#include "tools/views/drive_window.h"
#include "tools/views/inject_detect_window.h"
#include "tools/views/inject_diagnostic_window.h"
#include "tools/views/inject_window.h"
#include "tools/views/lambda_window.h"
#include "tools/views/loader_window.h"
#include "tools/views/min_max_window.h"
#include "tools/views/rpm_scaler_window.h"
#include "tools/views/rpm_window.h"

void Tour_Visit_Window(QWidget* tool, const QString& name, const Tour_Visit& visit,
                       std::initializer_list<QAbstractButton*> choices)
{
    // A window that was not made is skipped here, so callers can pass global pointers unchecked.
    if (!tool)
        return;
    tool->show();
    Tour_Settle();
    visit(name, tool);
    for (QAbstractButton* choice : choices) {
        // A missing or disabled choice gets no view. Otherwise the view's name is the window's
        // plus the button's object name: name "Form_ZK_Drive" and button "X" give
        // "Form_ZK_Drive_X".
        if (!choice || !choice->isEnabled())
            continue;
        choice->click();
        Tour_Settle();
        visit(name + QLatin1Char('_') + choice->objectName(), tool);
    }
    // The size is tested first because an empty list has no first element to read.
    if (choices.size() > 0 && *choices.begin())
        (*choices.begin())->click();
    tool->close();
    Tour_Settle();
}

void Tour_Shared_Tool_Windows(const Tour_Visit& visit, bool main_shown)
{
    Tour_Visit_Window(Form_Loader, QStringLiteral("Form_Loader"), visit);
    // The RPM settings window is opened and captioned by its own opener.
    if (Form_RPM && View_Steps.Open_RPM_Window) {
        View_Steps.Open_RPM_Window();
        Tour_Settle();
        visit(QStringLiteral("Form_RPM"), Form_RPM);
        Run_Hook(View_Steps.Close_RPM_Window);
        Tour_Settle();
    }
    Tour_Visit_Window(Form_Inject, QStringLiteral("Form_Inject"), visit);
    TForm_ZK_Drive& drive = Drive_Window();
    Tour_Visit_Window(&drive, QStringLiteral("Form_ZK_Drive"), visit,
                      {drive.RadioButton_Drive_RPM, drive.RadioButton_Drive_Speed});
    Tour_Visit_Window(Form_RPM_Scaler, QStringLiteral("Form_RPM_Scaler"), visit);
    Tour_Visit_Window(Form_Inject_Detect, QStringLiteral("Form_Inject_Detect"), visit);
    Tour_Visit_Window(Form_History, QStringLiteral("Form_History"), visit);
    Tour_Visit_Window(Form_Inject_Diagnostic, QStringLiteral("Form_Inject_Diagnostic"), visit);
    Tour_Visit_Window(Form_Port, QStringLiteral("Form_Port"), visit);
    Tour_Visit_Window(Form_PSW, QStringLiteral("Form_PSW"), visit);
    // The list below reads members through Form_Lambda before Tour_Visit_Window could test it for
    // null, so the test has to stand here.
    if (Form_Lambda)
        Tour_Visit_Window(Form_Lambda, QStringLiteral("Form_Lambda"), visit,
                          {Form_Lambda->RadioButton_Lambda_Translation, Form_Lambda->RadioButton_Lambda_Emulation,
                           Form_Lambda->RadioButton_Lambda_Correction});
    Tour_Visit_Window(Form_Min_Max, QStringLiteral("Form_Min_Max"), visit);
    // The pop-ups with a message each.
    if (main_shown) {
        Show_Popup_Message({true, QStringLiteral("Error_CFG_Receiv"), 1});
        Tour_Visit_Window(Form_MsgOK, QStringLiteral("Form_MsgOK"), visit);
        Show_Timed_Message(QStringLiteral("Loader"), 5000);
        Tour_Visit_Window(Form_MSG, QStringLiteral("Form_MSG"), visit);
    }
}
