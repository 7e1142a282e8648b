#pragma once
// The RPM settings window: source, sensitivity threshold, filter and automatic
// filter of the engine-speed signal, mirrored with the Configuration page, and
// the sensitivity sweep that steps the threshold over 73 values while the
// engine idles and charts the speed read at each. A top-level window without
// a Qt parent that stays on top; it lives for the whole run.

#include <QWidget>

class QKeyEvent;
#include <vector>

#include "frame/views/pages/control_names.h"
#include "config/run_page_edits.h"
#include "config/temporary_runs.h"
#include "tools/rpm_sweep.h"
#include "link/reply_ticks.h"
#include "record/ecu_image.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class Speed_Button;
class Up_Down;

#define RPM_WINDOW_CONTROLS(X)                   \
    X(QFrame, Panel_RPM)                         \
    X(QLabel, Image_RPM)                         \
    X(QLabel, Label_RPM_Current)                 \
    X(QLineEdit, Edit_RPM_Current)               \
    X(QLabel, Label_RPM_Selected)                \
    X(QLineEdit, Edit_RPM_Cursor)                \
    X(QLabel, Label_RPM_RPM)                     \
    X(QLabel, Label_RPM_Sensitiv)                \
    X(QLineEdit, Edit_RPM_Sensitiv)              \
    X(Up_Down, UpDown_RPM_Sensitiv)              \
    X(QLabel, Label_RPM_Level_From)              \
    X(QLabel, Label_RPM_New_Sensitiv_Min)        \
    X(QLineEdit, Edit_RPM_Sensitiv_Cursor)       \
    X(QLabel, Label_RPM_Level_To)                \
    X(QLabel, Label_RPM_New_Sensitiv_Max)        \
    X(QLabel, Label_RPM_Prescaler)               \
    X(QComboBox, ComboBox_RPM_Source)            \
    X(QLabel, Label_RPM_Filter)                  \
    X(QLineEdit, Edit_RPM_Filter)                \
    X(Up_Down, UpDown_RPM_Filter)                \
    X(QCheckBox, CheckBox_RPM_AutoFilter)        \
    X(QLabel, Label_RPM_AutoFilter)              \
    X(QLabel, Label_RPM_Time)                    \
    X(QLineEdit, Edit_RPM_Timer)                 \
    X(Up_Down, UpDown_RPM_Timer)                 \
    X(QLabel, Label_RPM_Time_ms)                 \
    X(QProgressBar, Gauge_RPM_Diagnistics)       \
    X(QLineEdit, Edit_RPM_Gauge_Cnt)             \
    X(Speed_Button, Button_RPM_StartStop)        \
    X(QPushButton, Button_RPM_Transmitt)         \
    X(QPushButton, Button_RPM_Scaler)            \
    X(QFrame, Panel1)                            \
    X(QPushButton, Button_RPM_AutoSelect)        \
    X(QLineEdit, Edit_RPM_Proc)                  \
    X(Up_Down, UpDown_RPM_Proc)                  \
    X(QRadioButton, RadioButton_RPM_Min_Diff)    \
    X(QRadioButton, RadioButton_RPM_Min_Point)   \
    X(Speed_Button, Button_RPM_Clear)            \
    X(QLabel, Label_RPM_Prompt)

const std::vector<Control_Name>& RPM_Window_Names();

extern bool RPM_Window_Open;   // set by the Configuration page's RPM "Set" button
extern bool RPM_Form_Running;  // the sweep runs
extern RPM_Sweep_Values_Table RPM_Sweep_Values;
extern RPM_Tick_Counts RPM_Ticks;

// Chart geometry from the image size.
struct RPM_Chart_Geometry {
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
    double X_Step = 1.0;
    int Column(int x) const;  // the step under pixel column x, held to 1..73
    int X_Of(int step) const;
};
RPM_Chart_Geometry RPM_Chart_For(int width, int height);

class TForm_RPM : public QWidget {
    Q_OBJECT
public:
    TForm_RPM();

    RPM_WINDOW_CONTROLS(ZG_VIEW_MEMBER)

    RPM_Sweep Sweep;
    RPM_Chart_Geometry Chart;
    double Y_Scale = 0.0;
    bool RPM_Cursor_On = false;
    int RPM_Cursor_Index = 0;
    bool RPM_Selecting = false;
    bool RPM_Selection_On = false;
    int RPM_Selection_X1 = 0;
    int RPM_Selection_X2 = 0;
    int RPM_First_Index = 1;
    int RPM_Last_Index = 0;

    // The language's font on the window and its panel, the captions, and the
    // window's caption by the English-menu rule.
    void RPM_Lang_Apply();
    void RPM_Lang_Captions();
    void RPM_Init();
    void RPM_Compute_Tick_Counts();
    void RPM_Draw_Chart();
    // After the live decoder decoded the speed: recorded while the sweep button is down.
    void Speed_Decoded();
    void RPM_Sweep_Tick();
    void Button_RPM_StartStopClick();
    // The program closes: the sweep stops and puts back at once what it
    // found at its start; asked again, it hurries.
    void Give_Back_For_Close();
    void Select_Flat_Range(int a, int b);
    // The main window's controls mirrored here.
    void Show_Sensitiv(int increment, int position, const QString& text);
    void Show_Filter(int position, const QString& text);
    void Show_Auto_Filter(bool on);
    void Show_Source(const QString& source);
    // The chart's mouse, in image pixels.
    void Chart_Mouse_Down(Qt::MouseButton button, QPoint at);
    void Chart_Mouse_Move(QPoint at);
    void Chart_Mouse_Up(Qt::MouseButton button, QPoint at);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Build_Controls();
    void Bind_Handlers();
    void RPM_Sensitiv_Changed(bool going_up);
    void Auto_Filter_Changed(bool on);
    void RPM_Enable_Controls(bool on);
    void Clear();
    void Show_Gauge();
    void Show_Cursor(int column);
    // A restored value to the ECU.
    void Send_Restored(std::uint8_t code);
    void Send_Sweep_Value(std::uint8_t code);
    static void Take_Sweep_Field(std::uint8_t code);
    QString Close_Report() const;

    std::vector<std::pair<QWidget*, bool>> enabled_before_;
    // The fields this window's own controls changed since it opened: closed
    // unsent, they go back to what the ECU holds.
    bool edited_sensitiv_ = false;
    bool edited_filter_ = false;
    bool edited_auto_filter_ = false;
    // Another ECU answers than the one the sweep started on: it ends, and
    // sends that one nothing.
    void End_On_Another_ECU();
    // The threshold and automatic filter as the record holds them.
    void Show_Record_Values();

    // What the ECU held at the sweep's start: its give-back goes to that ECU only.
    ECU_Image start_image_;
    // The page's unsent edits of what the sweep tries, back once its give-back is out.
    Run_Page_Edits page_edits_;
    // One step of the sweep after every answer, while the window lives.
    Reply_Tick_List::Registration tick_;
    Temporary_Run_Registration temporary_;
};

extern TForm_RPM* Form_RPM;

// F10, the program's exit key, pressed in a window of the RPM tools: the
// main window closes as its own F10 closes it (a run there gives back what
// it found first). Such a window is a window of its own, and the main window
// is disabled while the prescaler search runs: its key would go nowhere.
bool RPM_Tools_Exit_Key(const QKeyEvent& event);

// Creates (on) or destroys (off) the window and binds its hooks.
void Bind_RPM_Window(bool on);
