/*
 * Carries a program's main window through showing, resizing and closing. A close event goes to the
 * shut-down object, which can ask the close guard whether to wait; once the close goes through,
 * Closed is emitted and the message loop is told to quit. A resize only starts a timer, and its
 * tick does the rescaling. Both paths need binding first: without Bind_Shut_Down a close is a
 * plain widget close, and without Bind_Rescale no panel is scaled.
 */
#include "shell/views/program_main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>

#include "config/param_change.h"
#include "config/run_close_guard.h"
#include "config/views/acb_page_handlers.h"
#include "frame/key_file.h"
#include "frame/program_files.h"
#include "frame/settings.h"
#include "frame/user_message.h"
#include "frame/views/program_shut_down.h"
#include "frame/views/rescale_panel.h"
#include "frame/work_paths.h"
#include "platform/com_port.h"
#include "platform/vcl_timer.h"
#include "tools/views/loader_window.h"

Program_Main_Window::Program_Main_Window(QWidget* parent) : QWidget(parent) {}

// Defined here because the unique_ptr members need the complete types of the shut-down and the
// guard, which the header only declares.
Program_Main_Window::~Program_Main_Window() = default;

void Program_Main_Window::Bind_Shut_Down(Link_Driver& link, std::function<void()> steps,
                                         std::function<void()> press_stop, std::function<bool()> running)
{
    shut_down_ = std::make_unique<Program_Shut_Down>(*this);
    shut_down_->Steps = [steps = std::move(steps)] {
        // An open loader window lets go of the link and goes first, or it
        // would hold the program open: its close waits for the boot loader's
        // answer, which the closed port never brings.
        Loader_Window_Program_Closes();
        if (steps)
            steps();
    };
    // Without a Stop of its own, the program gets the calibration page's.
    if (!press_stop)
        press_stop = ACB_Press_Stop;
    close_guard_ = std::make_unique<Run_Close_Guard>(*this, link, std::move(press_stop), [this] { close(); },
                                                     std::move(running));
    // Unattended() is asked at each close, not once at binding, so the guard gets the state of
    // that moment.
    shut_down_->Close_Waits = [this] { return close_guard_->Close_Waits(shut_down_->Unattended()); };
}

void Program_Main_Window::Shut_Down_Port_And_Settings(const Exit_Steps& steps)
{
    if (ComPort && ComPort->Connected())
        ComPort->Port_Close();
    // These are the global timers, not the window's members, and either may still be null.
    for (TTimer* timer : {::Timer_Transmit_Now, ::Timer_Transmit_Save})
        if (timer)
            timer->Set_Enabled(false);
    if (steps.After_Port)
        steps.After_Port();
    if (Settings) {
        // A failed write is reported but does not end the shut-down: After_Settings still runs.
        // Without Settings both are skipped.
        if (!Settings_Exit_Write(steps.Page_Shown, steps.Unit_Keys))
            Show_Msg_OK(false, Key_File_Error, 1);
        if (steps.After_Settings)
            steps.After_Settings();
    }
    QString error;
    // A failure that comes with an empty error text shows no message.
    if (!Replace_Loader_Program(Work_Dir, &error) && !error.isEmpty())
        Show_Msg_OK(false, error, 1);
}

void Program_Main_Window::Shut_Down()
{
    if (shut_down_)
        shut_down_->Run();
}

bool Program_Main_Window::Is_Shut_Down() const
{
    // Also false as long as no shut-down has been bound.
    return shut_down_ && shut_down_->Done();
}

void Program_Main_Window::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void Program_Main_Window::closeEvent(QCloseEvent* event)
{
    if (!shut_down_) {
        QWidget::closeEvent(event);
        return;
    }
    if (shut_down_->Close_Event(event))
        emit Closed();
}

void Program_Main_Window::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (Timer_Resize && Rescale_Follows_Resize())
        Timer_Resize->Set_Enabled(true);
}

void Program_Main_Window::Bind_Rescale(QWidget& panel, std::function<void()> after)
{
    rescaled_panel_ = &panel;
    after_rescale_ = std::move(after);
    // The tick is attached only if the timer already exists, so Timer_Resize has to be created
    // before this call.
    if (Timer_Resize)
        Timer_Resize->OnTimer = [this] { Timer_ResizeTimer(); };
}

void Program_Main_Window::Timer_ResizeTimer()
{
    // A resize that ended where it began (an X window shown or moved) has
    // nothing to rescale; the timer must not tick on a hundred times a second.
    if (Timer_Resize)
        Timer_Resize->Set_Enabled(false);
    // The size is compared at the tick, not at each event: 800x600 dragged to 900x700 and back
    // before the tick leaves nothing to do.
    if (size() == remembered_size_ || !rescaled_panel_)
        return;
    Rescale_Panel(*this, *rescaled_panel_, client_size_at_create_);
    // Stored before the program's own steps run, so they already read the new size from
    // Remembered_Size().
    remembered_size_ = size();
    if (after_rescale_)
        after_rescale_();
}

// The restore applies only when the window is neither minimised, maximised nor full screen. A
// design size not yet set counts as empty and causes no resize.
void Program_Main_Window::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A fixed-border window that is no longer maximised has its design size
    // again, whether or not the platform restores the old geometry.
    if (event->type() == QEvent::WindowStateChange && windowState() == Qt::WindowNoState
        && size() != client_size_at_create_ && !client_size_at_create_.isEmpty())
        resize(client_size_at_create_);
}

bool Program_Main_Window::event(QEvent* event)
{
    // The program's handler runs before Qt's own handling of the activation; for a show it is the
    // other way round.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}

void Program_Frame_Host::Enable_Main_Window(bool on)
{
    main_window_.setEnabled(on);
}

bool Program_Frame_Host::Main_Window_Enabled() const
{
    return main_window_.isEnabled();
}

int Run_Program_Main_Window(QApplication& app, Program_Main_Window& window)
{
    // Queued, so quit runs from the event loop after the close event has returned, and a close
    // before the loop starts still ends it.
    QObject::connect(&window, &Program_Main_Window::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    return Run_Main_Window(app, window);
}
