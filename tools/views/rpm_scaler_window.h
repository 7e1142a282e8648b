#pragma once
// The prescaler and threshold search window: with the engine idling it tries
// RPM sources (and thresholds, where the firmware has one) until the ECU reads
// an idle speed, one step per answer. A top-level window without a Qt parent
// that stays on top; while shown the main window is disabled.

#include <QWidget>
#include <optional>
#include <vector>

#include "frame/views/pages/control_names.h"
#include "config/temporary_runs.h"
#include "tools/rpm_scaler.h"
#include "link/reply_ticks.h"
#include "record/ecu_image.h"

class Image_Control;
class QLabel;
class Panel_Control;
class Speed_Button;

#define RPM_SCALER_WINDOW_CONTROLS(X)           \
    X(Panel_Control, Panel_RPM_Scaler_GEN)      \
    X(Panel_Control, Panel_RPM_RPM)             \
    X(QLabel, Label_RPM_RPM)                    \
    X(QLabel, Label_RPM_RPM_Data)               \
    X(Panel_Control, Panel_RPM_Scaler)          \
    X(QLabel, Label_RPM_Scaler)                 \
    X(QLabel, Label_RPM_Scaler_Data)            \
    X(Panel_Control, Panel_RPM_Sensitiv)        \
    X(QLabel, Label_RPM_Sensitiv)               \
    X(QLabel, Label_RPM_Sensitiv_Data)          \
    X(Panel_Control, Panel_RPM_Comments)        \
    X(QLabel, Label_RPM_Comments)               \
    X(Speed_Button, Button_RPM_StartStop)       \
    X(Image_Control, Image_RPM_Scaler_Time)     \
    X(QLabel, Label_RPM_Timer_Interval)

const std::vector<Control_Name>& RPM_Scaler_Window_Names();

extern bool RPM_Scaler_Running;

// What an RPM run (the sweep, the prescaler search) starts from and gives
// back: the configuration the ECU held at its start; with no ECU, the
// record's, since nothing goes anywhere. Nothing, with the user told, while
// an ECU answers whose configuration is not known.
std::optional<Configuration_Class> RPM_Run_Start_Configuration(const ECU_Image& start);

QColor Scaler_Colour_Value(Scaler_Colour c);

class TForm_RPM_Scaler : public QWidget {
    Q_OBJECT
public:
    TForm_RPM_Scaler();

    RPM_SCALER_WINDOW_CONTROLS(ZG_VIEW_MEMBER)

    RPM_Scaler_Search Search;
    int RPM_Scaler_Wheel = -1;

    void RPM_Scaler_Tick();
    void Button_RPM_StartStopClick();
    void RPM_Scaler_Lang_Captions();
    // The program closes: the search puts back the threshold and source it
    // found at its start; asked again, it hurries.
    void Give_Back_For_Close();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Build_Controls();
    void Show_Panels();
    void Set_Sensitiv(int v);
    void Set_Source(int position);
    void End();
    // The window was closed mid-search: it closes now that the restore is done.
    void Close_If_Asked();
    QString Close_Report() const;

    // One step of the search after every answer, while the window lives.
    Reply_Tick_List::Registration tick_;
    bool main_was_enabled_ = true;
    bool close_when_ended_ = false;
    bool holding_main_ = false;
    // Another ECU answers than the one the search started on: it ends, and
    // sends that one nothing.
    void End_On_Another_ECU();

    // The threshold (0.01 V) and source (1..6) the search found at its start,
    // and what the ECU held then: its give-back goes to that ECU only.
    int start_sensitiv_ = RPM_Factory_Sensitiv;
    int start_source_pos_ = RPM_Factory_Source_Pos;
    ECU_Image start_image_;
    Temporary_Run_Registration temporary_;
};

extern TForm_RPM_Scaler* Form_RPM_Scaler;

// Creates (on) or destroys (off) the window and binds its hooks.
void Bind_RPM_Scaler_Window(bool on);
