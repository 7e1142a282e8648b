#pragma once
// The lambda corrector window: edits the three corrector words (mode,
// emulation period and duty, zones and factors, work on gas or petrol) and
// draws the lambda input and output as two scrolling traces. A top-level
// window without a Qt parent; it lives for the whole run.

#include <QWidget>
#include <vector>

#include "frame/views/pages/control_names.h"
#include "tools/lambda_corrector.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QPushButton;
class Speed_Button;
class TTimer;
class Up_Down;

#define LAMBDA_WINDOW_CONTROLS(X)                  \
    X(QFrame, Panel_Lambda_Draw)                   \
    X(QLabel, Label_Lambda_Input)                  \
    X(QLabel, Image_Lambda_Input)                  \
    X(QLabel, Label_Lambda_Output)                 \
    X(QLabel, Image_Lambda_Output)                 \
    X(QLabel, Label_Lambda_Input_Period)           \
    X(QSlider, TrackBar_Lambda_Scan)               \
    X(Speed_Button, Button_Lambda_Correct_CFG)     \
    X(QGroupBox, GroupBox_Lambda_Mode)             \
    X(QRadioButton, RadioButton_Lambda_Translation) \
    X(QRadioButton, RadioButton_Lambda_Emulation)  \
    X(QRadioButton, RadioButton_Lambda_Correction) \
    X(QLabel, Label_Lambda_Translation)            \
    X(QLabel, Label_Lambda_Emulation)              \
    X(QLabel, Label_Lambda_Correction)             \
    X(QGroupBox, GroupBox_Lambda_Work)             \
    X(QCheckBox, CheckBox_Lambda_Gas)              \
    X(QCheckBox, CheckBox_Lambda_Petrol)           \
    X(QLabel, Label_Lambda_Gas)                    \
    X(QLabel, Label_Lambda_Petrol)                 \
    X(QFrame, Panel_Lambda_Setting)                \
    X(QGroupBox, GroupBox_Lambda_Set_Emulation)    \
    X(QLabel, Label_Lambda_Set_Emul_Period)        \
    X(QLineEdit, Edit_Lambda_Period)               \
    X(Up_Down, UpDown_Lambda_Period)               \
    X(QSlider, TrackBar_Lambda_Period)             \
    X(QLabel, Label_Lambda_Set_Emul_DutyCycle)     \
    X(QLineEdit, Edit_Lambda_DutyCycle)            \
    X(Up_Down, UpDown_Lambda_DutyCycle)            \
    X(QSlider, TrackBar_Lambda_DutyCycle)          \
    X(QLabel, Image_Lambda_Emul)                   \
    X(QGroupBox, GroupBox_Lambda_Set_Correction)   \
    X(QLabel, Label_Lambda_Set_Corr_Range)         \
    X(QLineEdit, Edit_Lambda_Range_10)             \
    X(QLineEdit, Edit_Lambda_Range_11)             \
    X(Up_Down, UpDown_Lambda_Range_1)              \
    X(QLineEdit, Edit_Lambda_Range_20)             \
    X(QLineEdit, Edit_Lambda_Range_22)             \
    X(Up_Down, UpDown_Lambda_Range_2)              \
    X(QLineEdit, Edit_Lambda_Range_30)             \
    X(QLineEdit, Edit_Lambda_Range_33)             \
    X(QLabel, Label_Lambda_Range_1)                \
    X(QLabel, Label_Lambda_Range_2)                \
    X(QLabel, Label_Lambda_Range_3)                \
    X(QLabel, Label_Lambda_Set_Corr_Factor)        \
    X(QLineEdit, Edit_Lambda_Range_ms_1)           \
    X(Up_Down, UpDown_Lambda_Range_ms_1)           \
    X(QLineEdit, Edit_Lambda_Range_ms_2)           \
    X(Up_Down, UpDown_Lambda_Range_ms_2)           \
    X(QLineEdit, Edit_Lambda_Range_ms_3)           \
    X(Up_Down, UpDown_Lambda_Range_ms_3)           \
    X(QCheckBox, CheckBox_Factor_ALL)              \
    X(QLabel, Label_Lambda_Set_Corr_Same)          \
    X(QRadioButton, RadioButton_Lambda_Make_Rich)  \
    X(QRadioButton, RadioButton_Lambda_Make_Without) \
    X(QRadioButton, RadioButton_Lambda_Make_Poor)  \
    X(QLabel, Label_Lambda_Set_Corr_Rich)          \
    X(QLabel, Label_Lambda_Set_Corr_Without)       \
    X(QLabel, Label_Lambda_Set_Corr_Poor)          \
    X(QPushButton, Button_Lambda_MAX)              \
    X(QPushButton, Button_Preview_Calc_CFG)        \
    X(QLineEdit, Edit_Liambda_Corr_U)              \
    X(QLineEdit, Edit_Liambda_Corr_H)              \
    X(QLineEdit, Edit_Liambda_Corr_L)

const std::vector<Control_Name>& Lambda_Window_Names();

// Set while the window is shown: the live data feed it and a transfer of the
// corrector packs its controls first.
extern bool Lambda_Window_Open;

class TForm_Lambda : public QWidget {
    Q_OBJECT
public:
    TForm_Lambda();
    ~TForm_Lambda() override;

    LAMBDA_WINDOW_CONTROLS(ZG_VIEW_MEMBER)
    TTimer* Timer_Lambda_Period = nullptr;

    Lambda_Traces Traces;
    Lambda_Period_Meter Period_Meter;
    int Lambda_Factor_Row = 0;  // 0 none, 1..3
    double Lambda_Y_Scale = 1.0;
    double Lambda_X_Step = 1.0;

    // The controls as data, and their words.
    Lambda_Controls Controls() const;
    // Packs the controls into the configuration's words (only after the
    // user changed something since they were shown: words read from the ECU
    // go back as the same bytes) and shows them in the service edits.
    void Lambda_Build_Corrector();
    // The main button's caption; the controls too while the window is open.
    void Lambda_Show_Corrector();
    // The mode the window's radios choose (it names the button while open).
    int Lambda_Chosen_Mode() const;
    void Lambda_Add_Sample();
    // New length (or creation): both traces emptied, scales taken again.
    void Lambda_Reset_Traces(bool at_creation = false);
    // The vertical scale from the configuration's lambda type (shown, or the
    // type changed); a new scale starts the traces again.
    void Lambda_Take_Scale();
    // An edit the user made that is not in the words yet.
    bool Edited() const { return edited_; }

    // Handlers, as the user's actions reach them.
    void Select_Factor_Row(int row);
    void Apply_Sign(int sign);  // +1 rich, 0 without, -1 lean
    void Button_Lambda_MAXClick();
    void Button_Lambda_Correct_CFGClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Build_Controls();
    void Bind_Handlers();
    void Lang_Captions();
    void Lambda_Show_Mode();
    void Show_Controls(const Lambda_Controls& c);
    void Show_Factor(int row, int position);
    void Sign_From_Value(int position);
    void Mark_Factor_Row();
    void Unselect_Factor();
    void Copy_Factor_Row();
    void Show_Zone_Rows(bool shown);
    void Range_1_Changed();
    void Range_2_Changed();
    // The read-only edits that repeat the boundaries.
    void Mirror_Ranges();
    void Same_Factors_Changed(bool on);
    void Show_Hex(const Lambda_Words& w);
    void Draw_Emulation();
    void Draw_Trace(QLabel* image, const int* y);
    double Lambda_Y_Scale_Now() const;
    void Set_Emulation(int period, int duty);
    void Edit();
    Up_Down* Factor_Up_Down(int row) const;
    QLineEdit* Factor_Edit(int row) const;

    bool showing_ = false;  // the words are being shown: nothing is an edit
    bool edited_ = false;
};

extern TForm_Lambda* Form_Lambda;

// The Configuration page's button caption for the mode of U.
void Lambda_Show_Button_Caption(int u);
// The words shown: the button always, the window while it is open.
void Lambda_Show_Corrector();
// The button's caption again for the mode in force (the open window's
// choice, else the words'), as after a language pass; nothing else changes.
void Lambda_Refresh_Button_Caption();
// Creates (on) or destroys (off) the window and binds its hooks.
void Bind_Lambda_Window(bool on);
