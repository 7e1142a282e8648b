// The new-car wizard closed by a lost link: that is its Cancel. The car files
// and settings go back at once; what the steps sent waits for the ECU the
// wizard opened on and goes back once it answers again, to it only.
#include "workshop/wizard_window.h"

#include <QPushButton>
#include <QStringList>

#include "config/acb_actions.h"
#include "config/config_file.h"
#include "config/give_back.h"
#include "config/param_change.h"
#include "frame/frame_host.h"
#include "frame/language.h"
#include "frame/user_message.h"
#include "link/exchange_scripts.h"
#include "link/firmware_versions.h"
#include "link/frame_buffers.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/param_neighbours.h"
#include "link/reply_ticks.h"
#include "link/request_codes.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "record/ecu_image.h"

namespace {

long Link_Connections()
{
    return ECU_Link ? ECU_Link->Counters.Connections : 0;
}

// The ECU answers again and has been read through, and nothing else is on
// its way: what goes back now is made of the record as the ECU holds it.
bool Ready_To_Give_Back()
{
    const bool queue_free = (Pending_Command == 0 || Pending_Command == Cmd_Petrol_Mode) && Next_Command == 0;
    // The chain family reads after connecting without the connect script.
    const bool connect_script = Sent_Buf[0] == Class_Script && Script_Connect_Running();
    return ECU_Connected && !connect_script && !Read_All_Data && !Transmit_Busy && !Script_Transfer_Open()
           && !Inject_Detect_Script_Running() && !Transmit_Now_Waiting() && queue_free;
}

QString Words(std::initializer_list<const char*> keys)
{
    QStringList words;
    for (const char* key : keys)
        words << Lang_Text(QString::fromLatin1(key));
    return words.join(QLatin1Char(' '));
}

}  // namespace

void TForm_ZK_Input::Cancel_For_Lost_Link()
{
    Frame_Host_Get().Enable_Main_Window(true);
    // A question left open writes nothing now.
    if (asking_) {
        asking_ = false;
        Overwrite_Question_Drop();
    }
    const QString written = file_name_written_;
    Forget_Car_Number();
    QString told = Lang_Text(QStringLiteral("Wizard_Link_Lost"));
    if (end_sent_) {
        // The ECU may hold the car already: its file stays, as at a Cancel.
        if (!written.isEmpty())
            told += QLatin1Char(' ') + Lang_Text(QStringLiteral("Error_Wizard_Car_Kept")) + QLatin1Char(' ') + written;
        Tell_User({false, told, 1});
        Close_Wizard();
        return;
    }
    Restore_Settings_Found();
    if (!written.isEmpty())
        told += QLatin1Char(' ') + Lang_Text(QStringLiteral("Wizard_Link_Lost_Files_Back"));
    // What the ECU took of the steps, as its image holds it: step 5's
    // Transmit or the detection wrote the whole block, the source went at once.
    const bool whole = ECU_Configuration_Writes != writes_at_open_;
    const Configuration_Class& held = Configuration_Held();
    // A write the pull cut leaves the configuration unknown: the ECU may hold
    // what the steps sent, so it is owed back as if it took it.
    const bool cut = !Configuration_Held_Known() && ecu_image_at_open_.Configuration_Known;
    const bool source = cut || (Configuration_Held_Known() && (held.GP_Time != ecu_at_open_.GP_Time ||
                                                               held.RPM_Source != ecu_at_open_.RPM_Source));
    // Nothing reads the ECU now: the record is the one the page showed.
    Put_Record_Back_Found(record_at_open_, false);
    CFG_Unsaved = unsaved_at_open_;
    Car_Num_Set = false;
    if ((whole || source) && ECU_Image_Same_ECU(ecu_image_at_open_)) {
        Owe_Give_Back();
        told += QLatin1Char(' ') + Lang_Text(QStringLiteral("Wizard_Give_Back_On_Return"));
    }
    Tell_User({false, told, 1});
    Close_Wizard();
}

void TForm_ZK_Input::Leave_Out_Unknown_Parts(bool on)
{
    if (on)
        Give_Back_Leave_Out(ecu_image_at_open_);
    else
        Give_Back_Leave_Out_End();
}

void TForm_ZK_Input::Owe_Give_Back()
{
    owed_ = Give_Back_Due{Link_Connections(), false, 0};
    // While it is owed no car file takes the record (the reading at the
    // return brings the abandoned car's values), and a close waits for the
    // ECU within its bound, or says what it keeps.
    owed_run_ = Register_Temporary_Run({.Name = QStringLiteral("new-car wizard"),
                                        .Holds = [this] { return owed_.has_value(); },
                                        .Give_Back = [this] { Owed_Tick(); },
                                        .ECU_Report = [] { return Lang_Text(QStringLiteral("Wizard_Give_Back_Report")); },
                                        .Gives_Back_On_Return = true});
    owed_tick_ = Register_Reply_Tick(QStringLiteral("Form_ZK_Input give-back owed"), [this] { Owed_Tick(); });
    owed_other_ecu_ = ECU_Image_Other_ECU_Notice().Subscribe(QStringLiteral("Form_ZK_Input give-back owed"),
                                                             [this] { Owed_To_Another_ECU(); });
}

void TForm_ZK_Input::Owed_Tick()
{
    if (!owed_)
        return;
    Give_Back_Due& owed = *owed_;
    const long connections = Link_Connections();
    if (owed.Sent && connections != owed.Connections) {
        // The link went while it was on its way: owed again, and what the
        // ECU holds then says what goes.
        owed.Sent = false;
        owed.Quiet_Replies = 0;
        Leave_Out_Unknown_Parts(false);
    }
    if (!owed.Sent) {
        if (connections == owed.Connections || !Ready_To_Give_Back())
            return;
        // A twin of the one it opened on (the same name, date and version)
        // is told apart once it has been read through.
        const ECU_Answering answering = ECU_Image_Answering(ecu_image_at_open_);
        if (answering == ECU_Answering::Unread)
            return;
        if (answering == ECU_Answering::Other) {
            Owed_To_Another_ECU();
            return;
        }
        owed.Sent = true;
        owed.Connections = connections;
        // What the reading after the return marked unsaved was the
        // abandoned car's: the record and the file are as at the opening.
        Give_ECU_Back_Found();
        // The page shows what the ECU holds once it is back.
        Queue_Pending_Command(ECU_Version < Firmware_Car_Name ? Cmd_Receive_CFG : Cmd_Receive_Car_Name);
        return;
    }
    // Gone out, and answered: an answer came after the last of it was handed over.
    if (Parameter_Write_Waits()) {
        owed.Quiet_Replies = 0;
        return;
    }
    if (++owed.Quiet_Replies < 2)
        return;
    Owed_End();
    Tell_User({false, Lang_Text(QStringLiteral("Wizard_Given_Back_On_Return")), 0});
}

void TForm_ZK_Input::Owed_To_Another_ECU()
{
    if (!owed_)
        return;
    Owed_End();
    Tell_User({false, Words({"Msg_Wizard_Other_ECU", "Msg_Wizard_Other_ECU_Kept"}), 1});
}

void TForm_ZK_Input::Owed_End()
{
    owed_.reset();
    Leave_Out_Unknown_Parts(false);
    // The lists run copies: a step may take itself off.
    owed_tick_.Reset();
    owed_other_ecu_.Reset();
    owed_run_.reset();
}
