/*
 * Turns calls from the request chain into changes on the main window, and answers its questions
 * from the buttons and the calibration's own state. An injection-mode change reaches the
 * AutoCalibration tabs here, but a running adjustment is not moved off its page. When a transfer
 * ends, the calibration is told first and its view timer is enabled after that.
 */
#include "workshop/workshop_exchange_host.h"

#include <QProgressBar>
#include <QSignalBlocker>
#include <QTabWidget>

#include "config/acb_script.h"
#include "config/acb_state.h"
#include "config/views/acb_page_handlers.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "platform/vcl_timer.h"
#include "frame/views/main_controls.h"
#include "workshop/main_window.h"
#include "platform/views/vcl_controls.h"

namespace {

constexpr int Gas_Fors_Buttons = 8;

}  // namespace

void Workshop_Exchange_Host::Transfer_Gauge_Progress(int step, bool done)
{
    Set_Gauge_Progress(window_.Frame.Gauge_Transmit, step, done);
}

void Workshop_Exchange_Host::Error_Status_Visible(bool visible)
{
    if (Panel_Control* panel = window_.Frame.Panel_ErrorStatus)
        panel->setVisible(visible);
}

void Workshop_Exchange_Host::Reply_Delay_Position(int position)
{
    if (Up_Down* delay = window_.STG.UpDown_Reply_Delay)
        delay->Set_Position(position);
}

void Workshop_Exchange_Host::ACB_Inject_Mode_Shown(bool mono)
{
    const Acb_View& acb = window_.ACB;
    // A running adjustment keeps its page; the release frees the controls.
    if (mono && acb.PageControl_ACB && !ACB_Running) {
        // Blocked signals let the first tab come up without running the handlers tied to a tab
        // change.
        const QSignalBlocker blocker(acb.PageControl_ACB);
        acb.PageControl_ACB->setCurrentIndex(0);
    }
    // Mono injection blanks the caption but keeps the tab, so tab indexes stay the same.
    Set_Control_Caption(acb.TabSheet_ACB_Adjustment,
                        mono ? QString() : Lang_Text(QStringLiteral("TabSheet_ACB_Adjustment")));
    if (mono)
        ACB_Unlock_Controls();
}

bool Workshop_Exchange_Host::ACB_Stopping()
{
    // The :: picks the global flag; the plain name would mean this method.
    return ::ACB_Stopping != 0;
}

void Workshop_Exchange_Host::ACB_Resume_After_Transfer(bool written)
{
    ACB_Transfer_Ended(written);
    if (Settings && Settings->ACB_Animate && window_.Timer_ACB_View)
        window_.Timer_ACB_View->Set_Enabled(true);
}

bool Workshop_Exchange_Host::Map_View_Shown()
{
    const Speed_Button* map = window_.CLB.Button_CLB_Mapa;
    return map && map->Down();
}

unsigned Workshop_Exchange_Host::Gas_Fors_Buttons_Down()
{
    unsigned down = 0;
    // Buttons count from 1 and bits from 0: buttons 1 and 3 down give 1 | 4 = 5. A missing button
    // leaves its bit clear.
    for (int button = 1; button <= Gas_Fors_Buttons; ++button) {
        const Speed_Button* b = window_.Frame.Gas_Fors(button);
        if (b && b->Down())
            down |= 1U << (button - 1);
    }
    return down;
}
