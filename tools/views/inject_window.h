#pragma once
// The injection timing window: when each cylinder's petrol and gas injectors
// open over one engine cycle, their times in microseconds, and the openers of
// the injection-type detection and the firing-order diagnostic. Shown while
// the General page's Button_GEN_Inject is down; stays on top, without a Qt parent.

#include <QWidget>
#include <vector>

#include "frame/views/pages/control_names.h"

class Inject_Chart_View;
class Panel_Control;
class QCheckBox;
class QLabel;
class QLineEdit;
class Speed_Button;

#define INJECT_WINDOW_CONTROLS(X)               \
    X(Inject_Chart_View, Image_Inject)          \
    X(Panel_Control, Panel_Inject_Gas)          \
    X(Panel_Control, Panel_Inject_Gas1)         \
    X(Panel_Control, Panel_Inject_Petrol)       \
    X(Panel_Control, Panel_Inject_Petrol1)      \
    X(QLineEdit, Edit_Inject_Gas1_ON)           \
    X(QLineEdit, Edit_Inject_Gas2_ON)           \
    X(QLineEdit, Edit_Inject_Gas3_ON)           \
    X(QLineEdit, Edit_Inject_Gas4_ON)           \
    X(QLineEdit, Edit_Inject_Gas5_ON)           \
    X(QLineEdit, Edit_Inject_Gas6_ON)           \
    X(QLineEdit, Edit_Inject_Gas7_ON)           \
    X(QLineEdit, Edit_Inject_Gas8_ON)           \
    X(QLineEdit, Edit_Inject_Petrol1_ON)        \
    X(QLineEdit, Edit_Inject_Petrol2_ON)        \
    X(QLineEdit, Edit_Inject_Petrol3_ON)        \
    X(QLineEdit, Edit_Inject_Petrol4_ON)        \
    X(QLineEdit, Edit_Inject_Petrol5_ON)        \
    X(QLineEdit, Edit_Inject_Petrol6_ON)        \
    X(QLineEdit, Edit_Inject_Petrol7_ON)        \
    X(QLineEdit, Edit_Inject_Petrol8_ON)        \
    X(QLabel, Label_Inject_Period)              \
    X(QLineEdit, Edit_Inject_Period)            \
    X(QCheckBox, CheckBox_Inject_Gas_Line)      \
    X(QLabel, Label_Inject_Gas_Line)            \
    X(QCheckBox, CheckBox_Inject_Petrol_Line)   \
    X(QLabel, Label_Inject_Petrol_Line)         \
    X(Speed_Button, Button_Inject_Detect)       \
    X(Speed_Button, Button_Inject_Diagnostic)

const std::vector<Control_Name>& Inject_Window_Names();

class TForm_Inject : public QWidget {
    Q_OBJECT
public:
    TForm_Inject();

    INJECT_WINDOW_CONTROLS(ZG_VIEW_MEMBER)

    // Cylinder k's edits (1..8).
    QLineEdit* Petrol_Edit(int k) const;
    QLineEdit* Gas_Edit(int k) const;

    void FormActivate();
    void FormClose();
    void Inject_Show_Settings();
    void Inject_Lang_Captions();
    // The times into the edits (Inject_Show_Values) and the picture redrawn.
    void Inject_Draw();
    void CheckBox_Inject_Gas_LineClick();
    void CheckBox_Inject_Petrol_LineClick();
    void Button_Inject_DetectClick();
    void Button_Inject_DiagnosticClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TForm_Inject* Form_Inject;

// The edits' rule: cylinders 1..4 always, 5 above 4, 6 above 5, 7 and 8 for 8.
bool Inject_Cylinder_Shown(int cylinder, int inject_num);
