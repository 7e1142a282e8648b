// The new-car wizard's way through its steps: Back, Next with the save of the
// steps done so far, the end's transfer and its wait for the ECU's save, the
// car file of step 4 and the automatic calibration offered at the end.
#include "workshop/wizard_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "config/acb_adjust.h"
#include "config/acb_script.h"
#include "config/car_name.h"
#include "config/config_file.h"
#include "config/config_file_hooks.h"
#include "config/config_file_keys.h"
#include "config/config_file_store.h"
#include "config/config_file_transmit.h"
#include "config/configuration_view.h"
#include "config/views/wizard_steps.h"
#include "config/wizard_save.h"
#include "frame/frame_host.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "frame/user_dialogs.h"
#include "frame/user_message.h"
#include "link/firmware_gates.h"
#include "link/link_state.h"
#include "link/request_codes.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "workshop/main_window.h"

namespace {

constexpr std::uint8_t Work_Mode_Petrol = 1;
const QColor Green(0, 128, 0);

}  // namespace

void TForm_ZK_Input::Button_IN_BackClick()
{
    if (asking_ || IN_Step <= 1)
        return;
    Button_IN_Next->setEnabled(true);
    --IN_Step;
    IN_Show_Step();
    if (IN_Step == 1)
        Button_IN_Back->setEnabled(false);
}

void TForm_ZK_Input::Button_IN_NextClick()
{
    if (asking_ || IN_Step >= IN_Step_Count)
        return;
    Button_IN_Back->setEnabled(true);
    IN_Save_Steps([this] {
        ++IN_Step;
        IN_Show_Step();
        if (IN_Step == 2 && Work_Mode != Work_Mode_Petrol)
            Queue_Pending_Command(Cmd_Petrol_Mode);
        if (IN_Step == IN_Step_Count)
            Arrive_At_End();
    });
}

void TForm_ZK_Input::IN_Save_Steps(std::function<void()> then)
{
    // A sweep's or search's values in the record would go into the file, and
    // at the end to the ECU to keep: every Next waits for the run's end.
    if (Wizard_Writes_Refused())
        return;
    if (!Car_Num_Set) {
        then();
        return;
    }
    const QString number = Edit_Car_Num->text();
    if (IN_Step == 2 && Car_Num_Changed && Wizard_Car_File_Exists(number)) {
        // Another car's file: ask before it is written. The question names this number's file.
        Settings->CFG_File_Name = Car_Number_File_Name(number);
        asking_ = true;
        const int opening = opening_;
        const bool asked = Configuration_Ask_Overwrite([this, then, opening](bool go_on) {
            // A question left open by a closed wizard writes nothing.
            if (!Wizard_Open || opening != opening_)
                return;
            asking_ = false;
            if (!go_on) {
                Car_File_Tell(Lang_Text(QStringLiteral("Msg_Wizard_File_Kept")).arg(Settings->CFG_File_Name));
                return;
            }
            // The answer may have chosen another file: the number follows it.
            Edit_Car_Num->setText(Car_Num_Of_File_Name(Settings->CFG_File_Name));
            Write_Steps(then, true);
        });
        if (!asked)
            asking_ = false;
        return;
    }
    Write_Steps(then, IN_Step == 2 && Car_Num_Changed);
}

void TForm_ZK_Input::Show_Number_Taken()
{
    Car_Num_Changed = false;
    Label_Car_File->setText(Lang_Text(QStringLiteral("Error_CurrentWrite")));
    Set_Palette_Colour(Label_Car_File, QPalette::WindowText, Green);
    Label_Car_File->show();
}

void TForm_ZK_Input::Write_Steps(const std::function<void()>& then, bool number_taken)
{
    // Step 1's part of every save: the firmware-dependent controls again.
    IN_Copy_Enabled(*Steps);
    switch (Wizard_Save_Steps(IN_Step, Edit_Car_Num->text())) {
    case Wizard_Save_Result::Saved:
        Remember_CFG_File();
        file_name_written_ = Settings->CFG_File_Name;
        // Only a written file is the car's current file.
        if (number_taken)
            Show_Number_Taken();
        break;
    case Wizard_Save_Result::No_Car_Number:
        break;
    case Wizard_Save_Result::Refused:
    case Wizard_Save_Result::Failed:
        return;  // told; the wizard stays on this step
    }
    then();
}

void TForm_ZK_Input::Arrive_At_End()
{
    Button_IN_Next->setEnabled(false);
    Button_IN_Start_ACB->setEnabled(false);
    Button_IN_Back->setEnabled(!ECU_Connected);
    Button_IN_Cancel->setEnabled(!ECU_Connected);
    if (Car_Num_Set) {
        const QString name = Car_Number_File_Name(Edit_Car_Num->text());
        if (!name.isEmpty() && Settings->CFG_File_Name.compare(name, Qt::CaseInsensitive) != 0)
            Settings->CFG_File_Name = name;
    }
    Label_Date_Save_set->setText(Configuration.Date_Save);
    // Unconnected, nothing goes: the car is still only on disk.
    end_sent_ = ECU_Connected;
    if (ECU_Connected) {
        Transmit_CLB_After_CFG = false;
        Label_IN_ACB_Wait->setText(Lang_Text(QStringLiteral("Label_IN_ACB_Wait")));
        Label_IN_ACB_Wait->show();
        Label_IN_About_Technic->hide();
        Label_IN_About_Technic_Email->hide();
    }
    Configuration_Transmit();
    Label_Date_Save_set->setText(Configuration.Date_Save);
    Timer_Wait_Save->Set_Interval(Save_Wait_Ms);
    Timer_Wait_Save->Set_Enabled(true);
}

void TForm_ZK_Input::Timer_Wait_SaveTimer()
{
    Timer_Wait_Save->Set_Enabled(false);
    Button_IN_Back->setEnabled(true);
    Button_IN_Cancel->setEnabled(true);
    // No word from the ECU: the page no longer says to wait, but what to do.
    if (end_sent_)
        Label_IN_ACB_Wait->setText(Lang_Text(QStringLiteral("Error_Wizard_Save_Not_Confirmed")));
}

void TForm_ZK_Input::Button_IN_Start_ACBClick()
{
    main_.Show_Page(Main_Page::AutoCalibration);
    if (main_.ACB.PageControl_ACB)
        main_.ACB.PageControl_ACB->setCurrentIndex(0);
    if (!Configuration.MonoInject && main_.ACB.Button_ACB_StartStop) {
        main_.ACB.Button_ACB_StartStop->Set_Down(true);
        Lang_Load();
        ACB_Start_Stop();
        Lang_Release();
    }
    Frame_Host_Get().Enable_Main_Window(true);
    Close_Wizard();
}

void TForm_ZK_Input::Button_IN_CFG_LoadClick()
{
    // Not while the configuration is being written at the end.
    if (asking_ || (IN_Step == IN_Step_Count && (Transmit_Busy || Timer_Wait_Save->Enabled())))
        return;
    File_Dialog_Request request;
    request.Title = File_Dialog_Title("Dialog_CFG_Open", "Open a car file");
    request.Folder = Settings->CFG_File_Path;
    request.File_Name = Settings->CFG_File_Name;
    request.Filter = QStringLiteral("configuration files (*.cfg)");
    QPointer<TForm_ZK_Input> self(this);
    Dialogs().Open_File(request, [self](const QString& path) {
        if (self)
            self->Load_File(path);
    });
}

void TForm_ZK_Input::Load_File(const QString& path)
{
    if (!Wizard_Open)
        return;
    QString chosen = path;
    chosen.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The file's source would go to the ECU beside a run's own values.
    if (Car_File_Load_Refused())
        return;
    if (chosen.isEmpty() || !Split_Path(chosen) || !Car_File_Load(chosen)) {
        Show_Msg_OK(QStringLiteral("Error_CFG_file_not_select"), 0);
        return;
    }
    ADJ_Read_Factors();
    ADJ_Show_Factors();
    Configuration_Read_Keys();
    Key_File_Close();
    Check_Version_Gates();
    CFG_View_Show_Record();
    IN_Show_Configuration();
    Queue_Pending_Command('E');
}
