#pragma once
// The injection-type detection window: at idling speed it asks the ECU to
// detect the petrol injection type (request 24), turns a wheel while the ECU
// works, marks the type found and closes itself about 3.5 s later. Below
// idling speed it prompts and rechecks every second. Stays on top, without a
// Qt parent.

#include <QWidget>
#include <functional>
#include <vector>

#include "frame/views/pages/control_names.h"
#include "link/live_data_host.h"
#include "link/reply_ticks.h"

class Image_Control;
class Panel_Control;
class QLabel;
class TTimer;

#define INJECT_DETECT_CONTROLS(X)                \
    X(Panel_Control, Panel_WID_Sequent)          \
    X(Panel_Control, Panel_WID_NoSequent)        \
    X(Panel_Control, Panel_WID_Mono)             \
    X(Image_Control, Image_Wait_Inject_Detect)   \
    X(QLabel, Label_Wait_Inject_Detect)          \
    X(QLabel, Label_Inject_Detect)

const std::vector<Control_Name>& Inject_Detect_Names();

class TForm_Inject_Detect : public QWidget {
    Q_OBJECT
public:
    TForm_Inject_Detect();

    INJECT_DETECT_CONTROLS(ZG_VIEW_MEMBER)
    TTimer* Timer_Inject_Detect;

    void FormActivate();
    void FormClose();
    void Inject_Detect_Request(bool ok);
    void Timer_Inject_DetectTimer();
    void Inject_Detect_Tick();
    void Inject_Detect_Color_Panels(const QColor& colour);
    void Inject_Detect_Lang_Captions();
    // The ECU's result (script action 150): the type the configuration now holds.
    void Inject_Detect_Result(Inject_Detect_Kind kind);

    // A result was shown since the window opened.
    bool Result_Shown() const { return result_shown_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool result_shown_ = false;
    // The link's connection count when the request was queued.
    long asked_in_connection_ = 0;
    // One step of the detection after every answer, while the window lives.
    Reply_Tick_List::Registration tick_;
};

extern TForm_Inject_Detect* Form_Inject_Detect;
// Set by the program: the main window reads the ECU's data again when it is
// next activated (the detection changed the ECU's configuration).
extern std::function<void()> Inject_Detect_Reread;

// The opener's button went down (show) or up (close).
void Inject_Detect_Window_Show(int caller, bool down);
// The result, while the window is open.
void Inject_Detect_Result(Inject_Detect_Kind kind);
