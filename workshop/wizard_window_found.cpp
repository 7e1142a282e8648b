// The new-car wizard's opening and its way out: what the ECU, the record and
// the settings held when it opened, and Cancel (also Esc, J and a close
// request), which gives them back until the ECU has the car.
#include "workshop/wizard_window.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "config/acb_adjust.h"
#include "config/car_file_journal.h"
#include "config/config_file.h"
#include "config/config_file_hooks.h"
#include "config/config_file_transmit.h"
#include "config/configuration_view.h"
#include "config/give_back.h"
#include "config/param_change.h"
#include "config/wizard_save.h"
#include "frame/frame_host.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "frame/user_message.h"
#include "frame/views/qt_user_dialogs.h"
#include "link/firmware_versions.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/param_encoders.h"
#include "link/param_neighbours.h"
#include "link/reply_ticks.h"
#include "link/request_codes.h"
#include "platform/vcl_timer.h"
#include "record/calibration_curve.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "record/ecu_image.h"
#include "record/read_bytes.h"
#include "workshop/main_window.h"

namespace {

// The record with every ECU field as the copy of the ECU's image holds it: a
// page's edit waiting for Transmit was never in the ECU, and a give-back
// never sends it. A main window's change on its way is the ECU's to hold,
// and so is, with every edit sent at once, one still in its quiet time: the
// fields its frame is made of are the record's. The identifier is the one
// the ECU holds, never a car file's: the whole give-back sends it.
Configuration_Class As_The_ECU_Holds(ECU_Image copy)
{
    if (copy.Configuration_Known && Transmit_Now_Waiting() && !Edits_Wait_For_Transmit())
        if (const auto id = Param_Encoder_For(Changed_Param_Code, Sent_Buf[0]))
            Hold_Parameter_Fields_Into(copy.Configuration, *id,
                                       Current_Encode_Context(Param_Encoder_Needs_Table(*id)).Inputs);
    return Give_Back_Configuration(copy).value_or(Configuration);
}

}  // namespace

void TForm_ZK_Input::Open()
{
    // Its opening would take the abandoned car's values for what the ECU holds.
    if (owed_) {
        Frame_Host_Get().Enable_Main_Window(true);
        Tell_User({false, Lang_Text(QStringLiteral("Wizard_Waits_For_Give_Back")), 1});
        return;
    }
    // The last Cancel's edits, owed still, are the page's at this opening.
    if (page_edits_owed_)
        Put_Page_Edits_Back();
    page_edits_tick_.Reset();
    ++opening_;
    file_name_at_open_ = Settings ? Settings->CFG_File_Name : QString();
    file_path_at_open_ = Settings ? Settings->CFG_File_Path : QString();
    file_name_written_.clear();
    end_sent_ = false;
    record_at_open_ = Configuration;
    ecu_image_at_open_ = ECU_Image_Copy();
    ecu_at_open_ = As_The_ECU_Holds(ecu_image_at_open_);
    bytes_at_open_ = ecu_image_at_open_.Bytes;
    last_point_at_open_ = CLB_Last_Point;
    petrol_at_open_ = CLB_Petrol_Point;
    gas_at_open_ = CLB_Gas_Point;
    idle_at_open_ = CLB_Idle_Point;
    writes_at_open_ = ECU_Configuration_Writes;
    ecu_car_name_at_open_ = ECU_Car_Name;
    unsaved_at_open_ = CFG_Unsaved;
    factors_at_open_ = Inject_Factor;
    // What this opening writes can be taken back by Cancel until the ECU has the car.
    Car_File_Journal_Begin();
    Sync_RPM_Set();
    // The wizard's questions belong to it: a dialog of the disabled main window could not be answered.
    Set_Qt_User_Dialogs_Parent(this);
    show();
    raise();
    activateWindow();
    IN_Init_Form();
    Frame_Host_Get().Enable_Main_Window(false);
    Wizard_Open = true;
    IN_Enable_Car_Fields(false);
    IN_Show_Connect_Status();
    IN_Show_Configuration();
    // A number kept from the last opening changed no text: its fields and
    // its file's state follow it as they follow a number typed.
    Edit_Car_NumChange();
    IN_Start();
    // An end left waiting for the ECU's save (closed by a lost link) locks nothing now.
    Button_IN_Back->setEnabled(IN_Step > 1);
    Button_IN_Cancel->setEnabled(true);
}

void TForm_ZK_Input::Forget_Car_Number()
{
    Car_Num_Set = false;
    Edit_Car_Num->clear();
    // The number typed names no file now: the settings name the file this
    // opening wrote, or else the one they named before it.
    if (Settings)
        Settings->CFG_File_Name = file_name_written_.isEmpty() ? file_name_at_open_ : file_name_written_;
}

void TForm_ZK_Input::Close_Wizard()
{
    // Whatever was not taken back by now stays written.
    Car_File_Journal_End();
    Wizard_Open = false;
    asking_ = false;
    Timer_Wait_Save->Set_Enabled(false);
    Timer_Detect_Refresh->Set_Enabled(false);
    Set_Qt_User_Dialogs_Parent(&main_);
    hide();
}

void TForm_ZK_Input::Button_IN_CancelClick()
{
    // Closed already (a lost link is its Cancel): nothing is left to take back.
    if (asking_ || !Wizard_Open)
        return;
    Take_Back(true);
}

void TForm_ZK_Input::Cancel_For_Close()
{
    if (!Wizard_Open)
        return;
    // A question still open is answered by nobody: its answer writes nothing.
    if (asking_) {
        asking_ = false;
        Overwrite_Question_Drop();
    }
    Take_Back(false);
}

void TForm_ZK_Input::Take_Back(bool read_ecu_again)
{
    Frame_Host_Get().Enable_Main_Window(true);
    const QString written = file_name_written_;
    Forget_Car_Number();
    if (!end_sent_)
        Restore_Settings_Found();
    else if (!written.isEmpty())
        Tell_User({false, Lang_Text(QStringLiteral("Error_Wizard_Car_Kept")) + QStringLiteral(" ") + written, 0});
    // Nothing of the ECU the wizard opened on goes to another one.
    if (!end_sent_ && !ECU_Image_Same_ECU(ecu_image_at_open_)) {
        Give_Nothing_To_Another_ECU();
        Car_Num_Set = false;
        if (ECU_Connected && read_ecu_again)
            Queue_Pending_Command(ECU_Version < Firmware_Car_Name ? Cmd_Receive_CFG : Cmd_Receive_Car_Name);
        Close_Wizard();
        return;
    }
    // What the steps sent goes back before the ECU is read again, so that
    // the record and the page show what the ECU holds.
    if (!end_sent_) {
        Give_ECU_Back_Found();
        // The record found refilled the page, whose number edit names a file
        // again: Cancel leaves no car number chosen.
        Car_Num_Set = false;
    }
    if (ECU_Connected && read_ecu_again) {
        const std::uint8_t read = ECU_Version < Firmware_Car_Name ? Cmd_Receive_CFG : Cmd_Receive_Car_Name;
        const bool queued = Queue_Pending_Command(read);
        // The page is the program's configuration: its unsent edits come back after.
        if (!end_sent_)
            Owe_Page_Edits(queued ? read : 0);
    }
    Close_Wizard();
}

void TForm_ZK_Input::Owe_Page_Edits(std::uint8_t read)
{
    bool edited = false;
    Configuration_For_Each_ECU_Field([&](auto field) {
        edited = edited || !(record_at_open_.*field == ecu_at_open_.*field);
    });
    if (!edited)
        return;
    page_edits_owed_ = Page_Edits_Owed{read, read == 0, read == 0};
    page_edits_tick_ = Register_Reply_Tick(QStringLiteral("Form_ZK_Input page edits"), [this] { Page_Edits_Tick(); });
}

void TForm_ZK_Input::Page_Edits_Tick()
{
    if (!page_edits_owed_)
        return;
    Page_Edits_Owed& owed = *page_edits_owed_;
    if (ECU_Connected) {
        if (!owed.Read_Taken) {
            if (Pending_Command == owed.Read || Next_Command == owed.Read)
                return;
            owed.Read_Taken = true;
        }
        // The give-back's frames are made of the record: it stays as the ECU
        // held it until they are out, and a reading of the configuration
        // (the script family's car-name read goes on to it) shows it anew.
        // The reading's requests went, then polling again with nothing
        // waiting: both are in.
        const bool polling = Sent_Buf[1] == '#';
        owed.Read_Out = owed.Read_Out || !polling;
        if (!owed.Read_Out || !polling || Parameter_Write_Waits())
            return;
    }
    Put_Page_Edits_Back();
}

void TForm_ZK_Input::Put_Page_Edits_Back()
{
    page_edits_owed_.reset();
    if (!Configuration_Held_Known())
        return;
    const Configuration_Class& held = Configuration_Held();
    bool back = false;
    Configuration_For_Each_ECU_Field([&](auto field) {
        if (record_at_open_.*field == ecu_at_open_.*field)
            return;
        // A value the ECU took anew, or one changed since the Cancel, stays.
        if (!(held.*field == ecu_at_open_.*field) || !(Configuration.*field == held.*field))
            return;
        Configuration.*field = record_at_open_.*field;
        back = true;
    });
    if (back)
        Configuration_Changed();
}

void TForm_ZK_Input::Give_ECU_Back_Found()
{
    // Step 5's Transmit and the injection-type detection change the whole
    // configuration, and a new date and identifier with it.
    const bool written = ECU_Configuration_Writes != writes_at_open_;
    if (!ECU_Connected) {
        // The source of step 5 went at once: the ECU took it when what it holds moved.
        const Configuration_Class& held = Configuration_Held();
        const bool sent = Configuration_Held_Known() && (held.GP_Time != ecu_at_open_.GP_Time ||
                                                         held.RPM_Source != ecu_at_open_.RPM_Source);
        if (written || sent)
            Tell_User({false, Lang_Text(QStringLiteral("Error_Wizard_ECU_Kept")), 1});
        // Nothing reads the ECU again: the record is the one the page showed
        // (its unsent edits too), not the abandoned car's, so the page and a
        // save of the file named again hold it.
        Put_Record_Back_Found(record_at_open_, false);
        CFG_Unsaved = unsaved_at_open_;
        return;
    }
    // What goes back is what the ECU held, never a page's edit that waited
    // for Transmit; the read that follows shows the page what the ECU holds.
    if (written) {
        Put_Record_Back_Found(ecu_at_open_, true);
        // A step's change still on its way is the wizard's too: the whole
        // record found goes in its place.
        if (Transmit_Now_Waiting()) {
            Param_Change_Reset();
            if (Configuration_View* view = CFG_View())
                view->Enable_All_Parameters(true);
        }
        const auto step_change = [](std::uint8_t code) { return code >= Cmd_Param_First && code <= Cmd_Param_Last; };
        if (step_change(Next_Command))
            Next_Command = 0;
        if (step_change(Pending_Command))
            Pending_Command = 0;
        Leave_Out_Unknown_Parts(true);
        if (!Configuration_Give_Back_As_Found(ecu_car_name_at_open_))
            Leave_Out_Unknown_Parts(false);
    } else {
        Wizard_Give_Back_Sent(ecu_at_open_);
        // The car's strings are the file's, which the read that follows may
        // not bring; a file of step 4 forgot the bytes the ECU sent, which
        // the source's frame going back is made of.
        Put_Record_Back_Found(ecu_at_open_, true);
    }
    CFG_Unsaved = unsaved_at_open_;
}

void TForm_ZK_Input::Put_Record_Back_Found(const Configuration_Class& found, bool as_ecu)
{
    Configuration = found;
    // The bytes read at the opening go back with it: each value the same bytes.
    Read_Bytes_Put_Back(bytes_at_open_);
    CLB_Last_Point = last_point_at_open_;
    // A configuration write with the car file's data carries the curve and
    // the factors: going back to the ECU, they are the ones it held.
    CLB_Petrol_Point = petrol_at_open_;
    CLB_Gas_Point = gas_at_open_;
    CLB_Idle_Point = idle_at_open_;
    Inject_Factor = factors_at_open_;
    if (as_ecu) {
        Give_Back_Curve(ecu_image_at_open_);
        Give_Back_Factors(ecu_image_at_open_);
    }
    ADJ_Show_Factors();
    Configuration_Changed();
    CLB_Curve_Changed();
}

void TForm_ZK_Input::Give_Nothing_To_Another_ECU()
{
    const bool sent = ECU_Configuration_Writes != writes_at_open_ || ECU_Car_Name != ecu_car_name_at_open_;
    Tell_User({false,
               Lang_Text(QStringLiteral("Msg_Wizard_Other_ECU"))
                   + (sent ? QLatin1Char(' ') + Lang_Text(QStringLiteral("Msg_Wizard_Other_ECU_Kept")) : QString()),
               1});
}

void TForm_ZK_Input::Restore_Settings_Found()
{
    if (!Settings)
        return;
    Settings->CFG_File_Name = file_name_at_open_;
    Settings->CFG_File_Path = file_path_at_open_;
    file_name_written_.clear();
    // The car files, history copies and folders this opening made or changed
    // go back as they were, and the settings file with them.
    const QString settings_file = Settings_File_Name();
    QByteArray settings_before;
    bool settings_existed = false;
    const bool settings_written = Car_File_Journal_Original(settings_file, &settings_before, &settings_existed);
    const Car_File_Undo undone = Car_File_Journal_Undo();
    for (const QString& failure : undone.Failed)
        Car_File_Tell(failure);
    if (settings_written && undone.Kept.contains(QFileInfo(settings_file).absoluteFilePath()) && settings_existed) {
        // Written meanwhile by something else: only the file's own keys go back.
        const Key_File_Text found = Parse_Key_File(settings_before);
        QList<std::pair<QString, QString>> keys;
        for (const QString& key : {QStringLiteral("CFG_File_Path"), QStringLiteral("CFG_File_Name")}) {
            const auto at = found.Keys.indexOf(Ascii_Upper(key));
            if (at >= 0)
                keys.append({key, found.Values[at]});
        }
        if (!keys.isEmpty() && !Settings_Write_Keys(keys))
            Car_File_Tell(Key_File_Error);
    }
    if (Car_File_View* view = CAR_View())
        view->Show_CFG_File(Settings->CFG_File_Path, Settings->CFG_File_Name);
}
