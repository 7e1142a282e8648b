#pragma once
// The firing-order diagnostic (workshop program only): finds the injectors'
// firing order from the start offsets, then shows per cylinder the averaged
// time from the previous injector's start, in milliseconds and in percent of
// the engine period. Opened by the injection window's Button_Inject_Diagnostic;
// stays on top, without a Qt parent.

#include <QWidget>
#include <vector>

#include "frame/views/pages/control_names.h"

class Panel_Control;
class QLabel;
class QLineEdit;
class QPushButton;
class TTimer;
class Up_Down;

#define INJECT_DIAGNOSTIC_CONTROLS(X)     \
    X(Panel_Control, Panel_PID_1)         \
    X(Panel_Control, Panel_PID_2)         \
    X(Panel_Control, Panel_PID_3)         \
    X(Panel_Control, Panel_PID_4)         \
    X(Panel_Control, Panel_PID_5)         \
    X(Panel_Control, Panel_PID_6)         \
    X(Panel_Control, Panel_PID_7)         \
    X(Panel_Control, Panel_PID_8)         \
    X(QLabel, Label_PID_Order)            \
    X(QLabel, Label_PID_Averaging)        \
    X(QLineEdit, Edit_PID_Averaging)      \
    X(Up_Down, UpDown_PID_Averaging)      \
    X(QPushButton, Button_DIP_Detect)

const std::vector<Control_Name>& Inject_Diagnostic_Names();

inline constexpr int PID_Order_Wait_Ms = 2000;

class TForm_Inject_Diagnostic : public QWidget {
    Q_OBJECT
public:
    TForm_Inject_Diagnostic();

    INJECT_DIAGNOSTIC_CONTROLS(ZG_VIEW_MEMBER)
    TTimer* Timer_PID;

    Panel_Control* Panel(int k) const;  // 1..8

    void FormShow();
    void FormClose();
    void PID_Start();
    void Timer_PIDTimer();
    void PID_Prepare();
    void UpDown_PID_AveragingClick();
    void PID_Show_Intervals();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

extern TForm_Inject_Diagnostic* Form_Inject_Diagnostic;

// Shown (the diagnostic runs) or closed.
void Inject_Diagnostic_Show(bool on);
// The live decoder's averaging buffers and intervals emptied.
void PID_Clear_Buffers();
