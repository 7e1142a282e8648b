#pragma once
// The simulator window of the workshop program: one vertical track bar per
// live value, the read-only edits that show each value, and the automatic
// sweep of the petrol time. Each bar writes its part of the simulated frame
// (link/simulator.h), which is then decoded like an ECU's answer, so the
// pages show the simulated engine. A top-level window, always on top.

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "frame/views/pages/control_names.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TTimer;
class Up_Down;

// X(Kind, Name) for every control of the window, in creation order.
#define FORM_SIM_CONTROLS(X)              \
    X(QLabel, Label_Sim_RPM)              \
    X(QLineEdit, Edit_Sim_RPM)            \
    X(QSlider, TrackBar_Sim_RPM)          \
    X(QLabel, Label_Sim_T_Vap)            \
    X(QLineEdit, Edit_Sim_T_Vap)          \
    X(QSlider, TrackBar_Sim_T_Vap)        \
    X(QLabel, Label_Sim_T_Gas)            \
    X(QLineEdit, Edit_Sim_T_Gas)          \
    X(QSlider, TrackBar_Sim_T_Gas)        \
    X(QLabel, Label_Sim_T_Inside)         \
    X(QLineEdit, Edit_Sim_T_Inside)       \
    X(QSlider, TrackBar_Sim_T_Inside)     \
    X(QLabel, Label_Sim_PressVap)         \
    X(QLineEdit, Edit_Sim_PressVap)       \
    X(QSlider, TrackBar_Sim_PressVap)     \
    X(QLabel, Label_Sim_PressCollect)     \
    X(QLineEdit, Edit_Sim_PressCollect)   \
    X(QSlider, TrackBar_Sim_PressCollect) \
    X(QLabel, Label_Sim_PressDiff)        \
    X(QLineEdit, Edit_Sim_PressDiff)      \
    X(QLabel, Label_Sim_power)            \
    X(QLineEdit, Edit_Sim_power)          \
    X(QSlider, TrackBar_Sim_power)        \
    X(QLabel, Label_Sim_Liambda)          \
    X(QLineEdit, Edit_Sim_Liambda)        \
    X(QSlider, TrackBar_Sim_Liambda)      \
    X(QLabel, Label_Sim_Petrol)           \
    X(QLineEdit, Edit_Sim_Petrol)         \
    X(QSlider, TrackBar_Sim_Petrol)       \
    X(QLabel, Label_Sim_Fors1)            \
    X(QLineEdit, Edit_Sim_Fors1)          \
    X(QSlider, TrackBar_Sim_Fors1)        \
    X(QLabel, Label_Sim_Fors2)            \
    X(QLineEdit, Edit_Sim_Fors2)          \
    X(QSlider, TrackBar_Sim_Fors2)        \
    X(QLabel, Label_Sim_Fors3)            \
    X(QLineEdit, Edit_Sim_Fors3)          \
    X(QSlider, TrackBar_Sim_Fors3)        \
    X(QLabel, Label_Sim_Fors4)            \
    X(QLineEdit, Edit_Sim_Fors4)          \
    X(QSlider, TrackBar_Sim_Fors4)        \
    X(QLabel, Label_Sim_Fors5)            \
    X(QLineEdit, Edit_Sim_Fors5)          \
    X(QSlider, TrackBar_Sim_Fors5)        \
    X(QLabel, Label_Sim_Fors6)            \
    X(QLineEdit, Edit_Sim_Fors6)          \
    X(QSlider, TrackBar_Sim_Fors6)        \
    X(QCheckBox, CheckBox_Sim_Auto)       \
    X(QLabel, Label_Sim_Speed)            \
    X(QLineEdit, Edit_Sim_Speed)          \
    X(Up_Down, UpDown_Sim_Speed)          \
    X(QLabel, Label_Sim_Step)             \
    X(QLineEdit, Edit_Sim_Step)           \
    X(Up_Down, UpDown_Sim_Step)           \
    X(QCheckBox, CheckBox_Sim_Back)       \
    X(QPushButton, Button_Sim_Apply)

class TForm_Sim : public QWidget {
    Q_OBJECT

public:
    // main_window: the window whose state the keys change; shut_down: what F10 runs.
    TForm_Sim(QWidget* main_window, std::function<void()> shut_down);

    FORM_SIM_CONTROLS(ZG_VIEW_MEMBER)
    TTimer* Timer_Sim_Auto_Fors = nullptr;

    // The track bar of cylinder 1..6 and its edit.
    QSlider* Fors_Bar(int cylinder) const;
    QLineEdit* Fors_Edit(int cylinder) const;

    // Factors, sweep and bars back to their start (the bars' handlers run
    // for the bars that move).
    void Sim_Default();

    void TrackBar_Sim_RPMChange();
    void TrackBar_Sim_T_VapChange();
    void TrackBar_Sim_T_GasChange();
    void TrackBar_Sim_T_InsideChange();
    void TrackBar_Sim_PressVapChange();
    void TrackBar_Sim_PressCollectChange();
    void TrackBar_Sim_powerChange();
    void TrackBar_Sim_LiambdaChange();
    void TrackBar_Sim_ForsChange(int cylinder);
    void TrackBar_Sim_PetrolChange();
    void Button_Sim_ApplyClick();
    void CheckBox_Sim_AutoClick();
    void Timer_Sim_Auto_ForsTimer();

    // Centred on the screen while the main window is maximised, else right
    // below it at its left edge.
    void Place_By_Main_Window();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Build();
    void Bind();
    // The number in an edit; a text that is none is reported (once per text).
    bool Edit_Number(const QLineEdit* edit, int& value);

    QWidget* main_window_;
    std::function<void()> shut_down_;
    QString last_bad_number_;
    bool closing_ = false;
};

// Kind and name of every control of the window.
const std::vector<Control_Name>& Form_Sim_Names();

// The running program's simulator window; null before Sim_Window_Create.
extern TForm_Sim* Form_Sim;
// Creates the window (hidden) and binds the main window's CheckBox_Sim and
// the page change's refresh to it.
void Sim_Window_Create(QWidget* main_window, std::function<void()> shut_down);
void Sim_Window_Destroy();
// Closes the window when it is shown (the simulation ends).
void Sim_Window_Close();
// The automatic sweep stops (shut-down).
void Sim_Window_Stop();

// The main window's CheckBox_Sim: checked shows the window and starts a
// complete simulated frame; unchecked closes the window.
void CheckBox_SimClick(bool checked);
