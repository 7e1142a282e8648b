#pragma once
// The installer's main window `TForm_DrovaGAS`: a fixed 780 x 520 skinned
// client panel with the live display's place, the injector panels, the Start
// and message panel, the calibration diagram, the short configuration, the
// column of picture buttons, the switch panel and the status bar. It sees
// every key first (a Key_Preview), rescales its panel with the window and
// repaints its pictures at the new size, and runs the shut-down once,
// whatever ends the program.

#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "shell/views/program_main_window.h"
#include "installer/views/drova_main_view.h"
#include "link/link_timing.h"

class Key_Act;
struct Key_Event;
class TTimer;

namespace drova {
class Install_Check_Wiring;

// Picture button n (1..12) shows its Up, Down or Move picture by the flags.
void Skin_Button_State(Drova_Main_View& view, int n, bool up, bool down, bool move);
// Every button Up, then button n (0: none) in its hover picture; the Injection
// button stays Down while its window is open, Start while the check runs.
void Skin_Button_Hover(Drova_Main_View& view, int n, bool injection_open, bool check_running);

}  // namespace drova

class TForm_DrovaGAS : public Program_Main_Window {
    Q_OBJECT

public:
    // program_path names the program file (its base name names the settings
    // and table files, and brands the windows); empty: this process's own
    // file. The work folder is the current one. timing: the link's intervals.
    explicit TForm_DrovaGAS(const QString& program_path = QString(),
                            const Link_Timing& timing = Product_Link_Timing);
    ~TForm_DrovaGAS() override;

    Drova_Main_View View;

    // ---- the thirteen timers (all stopped at start but Timer_Cut_Off): the
    // shared ones (Program_Main_Window) and the window's own ----
    TTimer* Timer_SCR = nullptr;
    TTimer* Timer_Pult = nullptr;
    TTimer* Timer_Demo = nullptr;

    // ---- view state ----
    // The injection chart window is open (its button stays Down).
    bool Inject_Window_Open = false;

    // ---- operations ----
    // After all windows exist: settings, lists, the first display.
    void Startup_Wiring();
    void Set_Window_Position();
    void Toggle_Maximised();
    // The main window's captions in the language (the picture buttons' at a
    // size that fits their pictures).
    void Lang_Main_Captions();
    // Start's caption at a size that fits its picture, after the check set
    // it: from the captions' size, smaller only where it must.
    void Fit_Start_Caption();

    // A picture button's mouse-down, its action, and its mouse-up.
    void Picture_Button_Down(Skin_Button button);
    void Picture_Button_Up(Skin_Button button);
    // A click on the button: down and up, as the mouse gives them.
    void Click_Picture_Button(Skin_Button button);
    // Its action alone (the mouse-down's). Start: the installation check
    // (drova::Wizard_Running holds it down while it runs).
    void Picture_Button_Action(Skin_Button button);
    // The installation check behind Start (installer/views/install_check_view).
    std::function<void()> Start_Check_Action;

    // The window's controls that need a connected ECU (the panels' too);
    // the values panel, wait dial and run gauge only while a run shows them.
    void Enable_ECU_Controls(bool on);

    // The hot-key table: what a key aimed at this window does now.
    Key_Act Hot_Key_Act(const Key_Event& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build_Window();
    void Build_Areas();
    void Build_Places();
    void Build_Message_Panel();
    void Build_Status_Bar();
    void Build_Picture_Buttons();
    void Build_Panels();
    void Create_Timers();
    void Name_Link_Timers();
    void Bind_Timers();
    void Bind_Keys();
    void Bind_Neighbours(bool on);
    void FormCreate(const QString& program_path);
    void FormShow() override;
    void FormActivate() override;
    void Shut_Down_Steps();
    void Fit_Picture_Captions();
    // The captions left of the configuration panel's lists, after a rescale
    // or a change of language.
    void Fit_Config_Captions();
    void Loader_Action();
    void Injection_Action();
    // After the panel's rescale: the captions and the status bar's cells at the new size.
    void After_Rescale();

    struct Hosts;
    std::unique_ptr<Hosts> hosts_;
    // The installation check behind Start, in the link's per-reply gate.
    std::unique_ptr<drova::Install_Check_Wiring> check_;
    std::unique_ptr<Drova_Diagram_Panel> diagram_;
    std::unique_ptr<Drova_Config_Panel> config_;
    std::unique_ptr<Drova_Injector_Panels> injectors_;
    std::unique_ptr<Drova_Live_View> live_;
};

// The main window of the running installer; null before its creation.
extern TForm_DrovaGAS* Form_DrovaGAS;
