#pragma once
// The installation check on the installer's main window: its message panel,
// values panel, wait dial, Start control and forcing buttons as the check's
// view; its dialogs; its steps in the link's per-reply gate; Start and key S
// bound to it; and a close of the window while it runs, which ends it on
// petrol. Made with the main window and gone with it.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "config/temporary_runs.h"
#include "installer/install_check.h"
#include "link/reply_step_gate.h"
#include "record/change_notice.h"

class TForm_DrovaGAS;
class TTimer;

namespace drova {

class TForm_Injection_Set;
class TForm_RPM_set;

// The dialogs of the main window's life; null while none is made.
extern TForm_RPM_set* Form_RPM_set;
extern TForm_Injection_Set* Form_Injection_Set;

class Check_Calibration_Wiring;
class Check_Prescaler_Wiring;

class Drova_Check_View : public Check_View {
public:
    explicit Drova_Check_View(TForm_DrovaGAS& window) : window_(window) {}

    void Show_Message(const QString& text, Msg_Picture picture, const QColor& colour) override;
    void Set_Message_Text(const QString& text) override;
    void Show_Data_Panel(bool shown) override;
    void Show_Limits(const QString& label_low, const QString& low, const QString& label_high,
                     const QString& high) override;
    void Show_Wait(bool shown) override;
    void Wait_Tick() override;
    void Start_Control(const QString& caption, bool enabled, bool down) override;
    void Press_Gas_Inject(int cylinder) override;
    void Release_Gas_Injects() override;
    void Configuration_Shown() override;
    void Calibration_Shown() override;
    void Show_Injection_Set() override;
    void Close_Injection_Set() override;
    void Show_RPM_Set(bool with_threshold) override;
    void Close_RPM_Set() override;
    void Demo_Restart() override;
    bool Window_Edits_Unsent() override;
    void Edit_Windows_Enabled(bool enabled) override;

    // The wait dial's highlighted tick; -1 before the first.
    int Wait_Dial_Tick = -1;

private:
    void Draw_Wait_Dial();

    TForm_DrovaGAS& window_;
};

class Install_Check_Wiring : public QObject {
public:
    // steps: the check's part of the link's per-reply gate; timer: Timer_SCR.
    Install_Check_Wiring(TForm_DrovaGAS& window, Reply_Step_Gate::Check_Steps& steps, TTimer* timer);
    ~Install_Check_Wiring() override;
    Install_Check_Wiring(const Install_Check_Wiring&) = delete;
    Install_Check_Wiring& operator=(const Install_Check_Wiring&) = delete;

    // For the window's close: a tool of the check (the prescaler search, the
    // automatic calibration) runs, and the Stop that makes it put back what
    // it changed. The close waits for it (config/run_close_guard.h).
    bool Tool_Running() const;
    void Stop_For_Close();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm_DrovaGAS& window_;
    Reply_Step_Gate::Check_Steps& steps_;
    Drova_Check_View view_;
    std::unique_ptr<TForm_RPM_set> rpm_set_;
    std::unique_ptr<TForm_Injection_Set> injection_set_;
    std::unique_ptr<Check_Calibration_Wiring> calibration_;
    std::unique_ptr<Check_Prescaler_Wiring> prescaler_;
    Temporary_Run_Registration temporary_;
    Reply_Tick_List::Registration other_ecu_;
};

// The screenshot tour: the main window's message panel as the check shows
// it (a test with its limits and the wait dial, a failure), then the start
// text again; the two dialogs, each filled as it is when it comes up.
void Tour_Check_Panel(const std::function<void(const QString&, QWidget*)>& visit, TForm_DrovaGAS& window);
void Tour_Check_Dialogs(const std::function<void(const QString&, QWidget*)>& visit);

}  // namespace drova
