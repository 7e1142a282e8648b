#pragma once
// The current/min/max window: a fixed-width table of the live values with
// their extremes since the last reset, refreshed after every live answer for
// a chosen number of seconds. Opened and closed by the General page's
// CheckBox_Extremum; stays on top, never modal, without a Qt parent.

#include <QWidget>
#include <vector>

#include "frame/views/pages/control_names.h"
#include "tools/min_max_table.h"

class Panel_Control;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TTimer;
class Up_Down;

#define MIN_MAX_WINDOW_CONTROLS(X)                  \
    X(Panel_Control, Panel_Min_Max)                 \
    X(QPlainTextEdit, Memo_Min_Max)                 \
    X(QPushButton, Button_Min_Max)                  \
    X(QLineEdit, Edit_Tmr_Sec)                      \
    X(Up_Down, UpDown_Tmr_Sec)                      \
    X(QCheckBox, CheckBox_Min_Max_Stop)             \
    X(QLineEdit, Edit_Tmr)                          \
    X(QCheckBox, CheckBox_Min_Max_Another)          \
    X(QRadioButton, RadioButton_Max_Min_Gas)        \
    X(QRadioButton, RadioButton_Max_Min_Petrol)     \
    X(QLineEdit, Edit_Inject_Num)                   \
    X(Up_Down, UpDown_Inject_Num)                   \
    X(QCheckBox, CheckBox_Min_Max_External)         \
    X(QLabel, Label5)                               \
    X(QLabel, Label6)                               \
    X(QLabel, Label1)

const std::vector<Control_Name>& Min_Max_Window_Names();

// The window is shown.
extern bool Min_Max_Shown;
// Seconds counted since the last reset.
extern int Min_Max_Seconds;

class TForm_Min_Max : public QWidget {
    Q_OBJECT
public:
    TForm_Min_Max();

    MIN_MAX_WINDOW_CONTROLS(ZG_VIEW_MEMBER)
    TTimer* Timer_Tmr;

    void FormShow();
    void FormClose();
    void Button_Min_MaxClick();
    void Timer_TmrTimer();
    // After each live answer: the table, while shown and counting.
    void Min_Max_Update();
    void Min_Max_Reset();

    Min_Max_Table Table;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

extern TForm_Min_Max* Form_Min_Max;
