#pragma once
// The test-drive window (Form_ZK_Drive): the dispersal time of the car between
// two engine speeds, in tenths of a second. The bounds are engine speeds, or
// road speeds turned into engine speeds by a ratio captured while driving
// steadily at the lower speed (Set). Each live answer's engine speed arms,
// starts and stops the measurement; the panel's colour tells the state.

#include <QColor>
#include <QWidget>

#include "frame/views/pages/control_names.h"
#include "link/reply_ticks.h"

class QLabel;
class QRadioButton;
class QSpinBox;
class QPushButton;
class Panel_Control;
class TTimer;

#define DRIVE_WINDOW_CONTROLS(X)                 \
    X(Panel_Control, Panel_ZK_Drive)             \
    X(QRadioButton, RadioButton_Drive_RPM)       \
    X(QRadioButton, RadioButton_Drive_Speed)     \
    X(QLabel, Label_Drive_RPM)                   \
    X(QLabel, Label_Drive_Speed)                 \
    X(QLabel, Label_Drive_From)                  \
    X(QLabel, Label_Drive_To)                    \
    X(QSpinBox, SpinEdit_Drive_Speed_From)       \
    X(QSpinBox, SpinEdit_Drive_Speed_To)         \
    X(QSpinBox, SpinEdit_Drive_RPM_From)         \
    X(QSpinBox, SpinEdit_Drive_RPM_To)           \
    X(QPushButton, Button_Drive_Set)             \
    X(QLabel, Label_Drive_Set_Right)             \
    X(QLabel, Label_Drive_Set_Up1)               \
    X(QLabel, Label_Drive_Set_Up2)               \
    X(Panel_Control, Panel_Drive_Time)           \
    X(QLabel, Label_Drive_Time)                  \
    X(QLabel, Label_Drive_Current_Time)          \
    X(QLabel, Label_Drive_RPM_Current)

// Panel colours of the measurement states.
inline const QColor Drive_Armed_Colour{0xFF, 0xFF, 0x80};
inline const QColor Drive_Timing_Colour{0x9F, 0xFE, 0x01};
inline const QColor Drive_Result_Colour{0xFF, 0x8C, 0x8C};

class TForm_ZK_Drive : public QWidget {
public:
    TForm_ZK_Drive();
    ~TForm_ZK_Drive() override;

    DRIVE_WINDOW_CONTROLS(ZG_VIEW_MEMBER)
    TTimer* Timer_ZK_Drive = nullptr;

    bool Drive_Ratio_Set = false;
    int Drive_Ratio_RPM = 0;
    int Drive_Ratio_Speed = 0;
    bool Drive_Need_Low = true;
    int Drive_Ticks = 0;

    // One live answer's engine speed.
    void Drive_On_Sample(int rpm);
    void Timer_ZK_DriveTimer();
    void Button_Drive_SetClick();
    void Drive_Show_Mode(bool speed_mode);
    QColor Panel_Colour() const;
    QColor Time_Colour() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Build();
    // The language's font on the window and the controls with a font of their own, then the captions.
    void Lang_Apply();
    void Lang_Captions();
    void Drive_Enable_Time(bool on);
    void Set_Time_Colour(const QColor& colour);
    void Mode_Click();
    void Speed_From_Change();
    void Speed_To_Change();
    void RPM_From_Change();
    void RPM_To_Change();

    Reply_Tick_List::Registration tick_;
};

// Drive_Window_Open: the window is shown and takes the live engine speed.
extern bool Drive_Window_Open;
// The window of the running program, made on first use; shown and raised.
TForm_ZK_Drive& Drive_Window();
void Drive_Window_Show();
// Closes and destroys the window (the program's windows go).
void Drive_Window_Destroy();
