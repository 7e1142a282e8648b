#pragma once
// The new-car wizard Form_ZK_Input: 13 steps from connecting the ECU and the
// car's data to the gas settings, each Next saving the steps done so far into
// the car's file; the end sends the configuration and offers the automatic
// calibration. A top-level window without a Qt parent (the main window is
// disabled while it is open); it has no close button: a close request or Esc
// acts as Cancel while Cancel is enabled.

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "record/calibration_curve.h"
#include "config/temporary_runs.h"
#include "record/change_notice.h"
#include "record/configuration_record.h"
#include "record/ecu_image.h"
#include "record/read_bytes.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/control_names.h"
#include "link/link_host.h"
#include "link/param_neighbours.h"

class Panel_Control;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TForm_ZelmarGAS;
class TTimer;
struct Wizard_Steps_View;

#define WIZARD_CONTROLS(X)                          \
    X(Panel_Control, Panel_ZK_Input)                \
    X(QPushButton, Button_IN_Back)                  \
    X(QPushButton, Button_IN_Next)                  \
    X(QPushButton, Button_IN_Cancel)                \
    X(QWidget, Panel_IN_Connect)                    \
    X(QWidget, Panel_IN_Car)                        \
    X(QWidget, Panel_IN_Information)                \
    X(QWidget, Panel_IN_Config)                     \
    X(QWidget, Panel_IN_RPM)                        \
    X(QWidget, Panel_IN_GasType)                    \
    X(QWidget, Panel_IN_Inject_Gas)                 \
    X(QWidget, Panel_IN_Inject_Petrol)              \
    X(QWidget, Panel_IN_Switch_Gas)                 \
    X(QWidget, Panel_IN_Switch_Petrol)              \
    X(QWidget, Panel_IN_Lambda)                     \
    X(QWidget, Panel_IN_MAP)                        \
    X(QWidget, Panel_IN_ACB)                        \
    X(QWidget, Panel_IN_Level)                      \
    X(QGroupBox, GroupBox_IN_Connect)               \
    X(QLabel, Label_IN_Prompt_Connect)              \
    X(QLabel, Label_IN_Prompt_Engine)               \
    X(Panel_Control, Panel_ConnectStatus)           \
    X(Panel_Control, Panel_EngineStatus)            \
    X(QGroupBox, GroupBox_IN_Car)                   \
    X(QLabel, Label_Car_File)                       \
    CAR_FIELD_CONTROLS(X)                           \
    X(QLabel, Label_CFG_AutoSave)                   \
    X(QGroupBox, GroupBox_IN_Car_Date)              \
    X(QLabel, Label_Date_Current)                   \
    X(QLabel, Label_Date_Current_set)               \
    X(QLabel, Label_Date_Save)                      \
    X(QLabel, Label_Date_Save_set)                  \
    X(QLabel, Label_Date_Mounting)                  \
    X(QLineEdit, Edit_Date_Mounting_set)            \
    X(QGroupBox, GroupBox_IN_Information)           \
    X(QGroupBox, GroupBox_IN_User)                  \
    CAR_OWNER_CONTROLS(X)                           \
    X(QGroupBox, GroupBox_IN_Comments)              \
    X(QPlainTextEdit, Memo_Car_Comments)            \
    X(QGroupBox, GroupBox_IN_Config)                \
    X(QLabel, Label_IN_CFG)                         \
    X(QPushButton, Button_IN_CFG_Load)              \
    X(QGroupBox, GroupBox_IN_ACB)                   \
    X(QLabel, Label_IN_ACB)                         \
    X(QPushButton, Button_IN_Start_ACB)             \
    X(QLabel, Label_IN_ACB_Wait)                    \
    X(QLabel, Label_IN_About_Technic)               \
    X(QLabel, Label_IN_About_Technic_Email)

const std::vector<Control_Name>& Wizard_Names();

class TForm_ZK_Input : public QWidget {
    Q_OBJECT
public:
    explicit TForm_ZK_Input(TForm_ZelmarGAS& main_window);
    ~TForm_ZK_Input() override;

    WIZARD_CONTROLS(ZG_VIEW_MEMBER)
    // The save wait of step 13 (10000 ms) and, apart from it, the refresh
    // after the injection-type detection (100 ms).
    TTimer* Timer_Wait_Save = nullptr;
    TTimer* Timer_Detect_Refresh = nullptr;
    Wizard_Steps_View* Steps = nullptr;

    int IN_Panel_Width = 0;
    int IN_Panel_Height = 0;

    // "New car" or "Step by step": shown, prepared and started.
    void Open();
    void IN_Init_Form();
    void IN_Apply_Texts();
    void IN_Set_Texts();
    void IN_Set_Help_Cursor();
    void IN_Show_Step();
    void IN_Start();
    void IN_Show_Connect_Status();
    void IN_Show_Car_Data();
    // Car data, then every step control.
    void IN_Show_Configuration();
    void IN_Enable_Car_Fields(bool on);
    QString IN_Car_File_State();
    bool IN_Edit_Focused() const;
    void IN_Focus_Prev();
    void IN_Focus_Next();
    // Writes steps 1..IN_Step (after the overwrite question on step 2), then
    // runs then when the wizard may go on; nothing runs after a refusal.
    void IN_Save_Steps(std::function<void()> then);

    void Button_IN_BackClick();
    void Button_IN_NextClick();
    void Button_IN_CancelClick();
    void Button_IN_Start_ACBClick();
    void Button_IN_CFG_LoadClick();
    void Timer_Wait_SaveTimer();
    void Edit_Car_NumChange();
    void Memo_Car_CommentsChange();
    // One key aimed at the window (it sees every key first).
    void FormKeyDown(int key);

    // What the link and the live data tell the wizard.
    void Link_Event(Wizard_Link_Event event);
    void Engine_Status(bool running);
    void Data_Saved();
    void Show_Current_RPM(int rpm);
    // The injection-type detection found a type, or its window closed.
    void Inject_Detect_Result();
    void Inject_Detect_Closed();

    // A close of the program (its window, F10, a signal, a logout) while the
    // wizard is open is its Cancel, also while the end waits for the ECU's
    // save or a question is open; the ECU's car is not read again. The close
    // then waits for what goes back to reach the ECU.
    void Cancel_For_Close();

    // The overwrite question or a save is under way: no step moves.
    bool Busy() const { return asking_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The end's wait for the ECU's save.
    static constexpr int Save_Wait_Ms = 10000;

    void Build();
    void FormCreate();
    void Close_Wizard();
    // number_taken: a step-2 save whose number becomes the current file once written.
    void Write_Steps(const std::function<void()>& then, bool number_taken);
    // Cancel: what the opening found goes back (until the ECU has the car),
    // then the ECU's car is read again when read_ecu_again, after which the
    // page's edits unsent at the opening are shown again, still unsent.
    void Take_Back(bool read_ecu_again);
    // Cancel or a lost link: the car number is emptied and names no file.
    void Forget_Car_Number();
    void Arrive_At_End();
    void Load_File(const QString& path);
    void Sync_RPM_Set();
    // The typed number names the car's file now (Error_CurrentWrite, green).
    void Show_Number_Taken();
    // Cancel before the ECU has the car: the settings name what they named at
    // the opening, in memory and in the settings file, and the car files,
    // history copies and folders this opening wrote are as they were.
    void Restore_Settings_Found();

    TForm_ZelmarGAS& main_;
    std::array<QWidget*, 14> panels_{};
    std::array<QWidget*, 14> groups_{};
    QPointer<QObject> key_window_;
    bool asking_ = false;
    int opening_ = 0;
    QString file_name_at_open_;
    QString file_path_at_open_;
    QString file_name_written_;
    // The end's transfer started: the ECU holds the new car from then on.
    bool end_sent_ = false;
    // What the steps that write at once found, given back by Cancel: the
    // record as the page showed it (its unsent edits too), the same record
    // with every ECU field as the ECU held it (what goes back to the ECU),
    // the bytes read beside it, the count of whole writes then, and whether
    // anything was unsaved.
    Configuration_Class record_at_open_;
    Configuration_Class ecu_at_open_;
    std::shared_ptr<const Read_Bytes_Held> bytes_at_open_;
    // What the ECU held at the opening (record/ecu_image.h): what goes back
    // to it, and only to it.
    ECU_Image ecu_image_at_open_;
    // The curve with its idle point, which a configuration write may carry
    // (with the car file's data), as the page showed it at the opening.
    std::uint8_t last_point_at_open_ = 0;
    std::array<std::int32_t, CLB_Points_Max> petrol_at_open_{};
    std::array<std::int32_t, CLB_Points_Max> gas_at_open_{};
    std::uint8_t idle_at_open_ = 0;
    int writes_at_open_ = 0;
    QString ecu_car_name_at_open_;
    bool unsaved_at_open_ = false;
    // The per-cylinder factors, which a car file of step 4 brings too, as
    // the page showed them at the opening.
    std::array<std::uint8_t, Inject_Factor_Count> factors_at_open_{};
    // The record (found: as the page showed it, or as the ECU held it), the
    // bytes read beside it, the curve with its idle point and the factors as
    // found at the opening (as_ecu: each as the ECU held it where it was
    // known, else as the page showed it), with their change notices.
    void Put_Record_Back_Found(const Configuration_Class& found, bool as_ecu);
    // Another ECU answers than the one the wizard opened on: nothing goes back
    // to it, and the record keeps what its reading brought.
    void Give_Nothing_To_Another_ECU();
    // Cancel gives the ECU back what it held at the opening; unconnected, says what it still holds.
    void Give_ECU_Back_Found();
    // A connected Cancel: the page's edits unsent at the opening come back
    // once the give-back is sent and the reading queued (read; 0 for none) is in.
    struct Page_Edits_Owed {
        std::uint8_t Read = 0;
        bool Read_Taken = false;
        bool Read_Out = false;
    };
    std::optional<Page_Edits_Owed> page_edits_owed_;
    Reply_Tick_List::Registration page_edits_tick_;
    void Owe_Page_Edits(std::uint8_t read);
    void Page_Edits_Tick();
    // The page's edits back where the ECU still holds what it held at the
    // opening and the record still shows it; the ECU's values stay held.
    void Put_Page_Edits_Back();

    // The link went while the wizard was open: its Cancel, at once, with a
    // word to the user. The car files and settings go back now; what the
    // steps sent goes back once the same ECU answers again.
    void Cancel_For_Lost_Link();
    // The whole give-back's write leaves out what the opening's copy of the
    // ECU's image does not know (the curve, factor pairs); off once it ended.
    void Leave_Out_Unknown_Parts(bool on);
    // What the steps sent, owed since the link went: once the ECU the wizard
    // opened on answers again and has been read through, it goes back (a
    // link lost again on its way owes it again); another ECU gets nothing.
    struct Give_Back_Due {
        // The link's connections when it was owed, or when it went out.
        long Connections = 0;
        bool Sent = false;
        // Answers in a row with nothing of it waiting to go.
        int Quiet_Replies = 0;
    };
    std::optional<Give_Back_Due> owed_;
    Temporary_Run_Registration owed_run_;
    Reply_Tick_List::Registration owed_tick_;
    Reply_Tick_List::Registration owed_other_ecu_;
    void Owe_Give_Back();
    void Owed_Tick();
    void Owed_To_Another_ECU();
    void Owed_End();
};

extern TForm_ZK_Input* Form_ZK_Input;

// on: makes Form_ZK_Input for the main window and binds what the frame, the
// detection window and the start panel ask of it; off: unbinds and deletes it.
void Bind_Wizard_Window(bool on, TForm_ZelmarGAS* main_window);
