#pragma once
// What both programs' main windows share: the one shut-down, with the close
// that waits for a running calibration to end on petrol; the form events
// (show, activation) handed to the program's own handlers; a resize that
// starts the window's rescale; and the design size again after a restore,
// for a fixed-border window that the platform may not give it back.

#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>

#include "frame/frame_host.h"

class Link_Driver;
class Program_Shut_Down;
class QApplication;
class Run_Close_Guard;
class TComPort;
class TTimer;

// The frame's steps every program's main window answers the same way: whether
// it takes input.
class Program_Frame_Host : public Frame_Host {
public:
    explicit Program_Frame_Host(QWidget& window) : main_window_(window) {}
    void Enable_Main_Window(bool on) override;
    bool Main_Window_Enabled() const override;

private:
    QWidget& main_window_;
};

class Program_Main_Window : public QWidget {
    Q_OBJECT

public:
    explicit Program_Main_Window(QWidget* parent = nullptr);
    ~Program_Main_Window() override;

    // The shut-down of the program; runs once, whatever triggers it. A close
    // while an automatic calibration or adjustment runs waits for the run to
    // put the car back first (config/run_close_guard.h).
    void Shut_Down();
    bool Is_Shut_Down() const;

    TComPort* ComPort = nullptr;
    // The link on ComPort; its timers are the window's link timers
    // (Timer_Sending, Timer_Connect, Timer_Check_Tx, Timer_Wait).
    Link_Driver* Link = nullptr;

    // ---- the timers both programs' main windows have ----
    TTimer* Timer_Sending = nullptr;
    TTimer* Timer_Connect = nullptr;
    TTimer* Timer_Check_Tx = nullptr;
    TTimer* Timer_Error = nullptr;
    TTimer* Timer_Transmit_Now = nullptr;
    TTimer* Timer_Transmit_Save = nullptr;
    TTimer* Timer_Wait = nullptr;
    TTimer* Timer_Cut_Off = nullptr;
    TTimer* Timer_Short_Pulse = nullptr;
    // Started by every resize; its tick rescales the window's panel.
    TTimer* Timer_Resize = nullptr;

    // The rescale: the panel follows a window whose size changed since the
    // last, then the program's own steps run at the new size.
    void Timer_ResizeTimer();
    QSize Remembered_Size() const { return remembered_size_; }

signals:
    // The window closed (shut-down done): the program ends.
    void Closed();

protected:
    // The program's shut-down steps (the port closed, the settings written,
    // ...), and the link whose running calibration a close waits for. A
    // program whose runs are more than the calibration page's gives their
    // Stop and their test (both or neither).
    void Bind_Shut_Down(Link_Driver& link, std::function<void()> steps, std::function<void()> press_stop = {},
                        std::function<bool()> running = {});

    // The shut-down steps both programs take, in this order: the port closed
    // (its close event could otherwise re-arm the send timer), the parameter-
    // change timers stopped (they outlive the window), after_port, the
    // settings written at exit with the page shown and the program's own unit
    // keys, after_settings (when there are settings), and the loader program
    // replaced. A failure is told.
    struct Exit_Steps {
        int Page_Shown = 0;
        std::function<void()> Unit_Keys;
        std::function<void()> After_Port;
        std::function<void()> After_Settings;
    };
    void Shut_Down_Port_And_Settings(const Exit_Steps& steps);

    virtual void FormShow() = 0;
    virtual void FormActivate() = 0;
    // Whether a resize now starts the rescale (a panel of fixed size may be shown).
    virtual bool Rescale_Follows_Resize() const { return true; }

    // The client size the window was designed for; set by the program's start-up.
    QSize client_size_at_create_;
    // The size the panel was last rescaled for.
    QSize remembered_size_;
    // The panel the rescale scales, and what the program does after it.
    void Bind_Rescale(QWidget& panel, std::function<void()> after);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* rescaled_panel_ = nullptr;
    std::function<void()> after_rescale_;
    std::unique_ptr<Program_Shut_Down> shut_down_;
    std::unique_ptr<Run_Close_Guard> close_guard_;
};

// A program's message loop on its main window (Run_Main_Window): it ends
// once the window has closed, whatever other window is still open. The
// exit code.
int Run_Program_Main_Window(QApplication& app, Program_Main_Window& window);
