#include "config/config_file_transmit.h"
#include "link/request_codes.h"

#include <QLocale>
#include <memory>
#include <optional>

#include "config/acb_script.h"
#include "record/calibration_curve.h"
#include "config/calibration_transmit.h"
#include "config/car_name.h"
#include "config/config_file.h"
#include "config/config_file_hooks.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "record/ecu_image.h"
#include "config/configuration_view.h"
#include "config/rpm_depend.h"
#include "frame/key_file.h"
#include "frame/settings.h"
#include "link/block_decoders.h"
#include "link/chain_writes.h"
#include "link/frame_buffers.h"
#include "link/firmware_versions.h"
#include "link/link_state.h"
#include "link/param_neighbours.h"

namespace {

constexpr std::uint8_t Script_Family_Class = 0x17;
constexpr int CFG_Gauge_Maximum = 32;
constexpr int Car_Name_Gauge_Steps = 8;
constexpr int No_Car_ID = 0xFFFF;

bool Write_Carries_Curve(std::uint8_t kind)
{
    return kind == Cmd_Transmit_CLB || kind == Cmd_Transmit_All || (kind == Cmd_Transmit_CFG && Transmit_CLB_After_CFG);
}

// The identifier goes with every configuration; the chain family ends its
// calibration and factor writes with it too.
bool Write_Carries_Car_ID(std::uint8_t kind, std::uint8_t family)
{
    if (kind == Cmd_Transmit_CFG || kind == Cmd_Transmit_All)
        return true;
    return family != Script_Family_Class && (kind == Cmd_Transmit_CLB || kind == Cmd_Transmit_Factors);
}

void Start_Steps(std::uint8_t kind, int gauge_maximum, bool stamp = true, bool give_back = false)
{
    Give_Back_Write = give_back;
    if (kind == Cmd_Transmit_CFG || kind == Cmd_Transmit_All)
        ++ECU_Configuration_Writes;
    Put_Request_First(kind);
    Transmit_Kind = kind;
    Car_File_View* view = CAR_View();
    // Taken before the gauge hides the panel, or it would never come back.
    ErrorStatus_Was_Visible = view && view->Error_Status_Visible();
    const std::uint8_t family = Sent_Buf[0];
    if (family != Script_Family_Class && view)
        view->Transfer_Gauge_Start(gauge_maximum);
    Transmit_Step = 1;
    Transmit_Busy = true;
    // A main window's write of everything carries none of a window's unsent edits.
    if ((kind == Cmd_Transmit_CFG || kind == Cmd_Transmit_All) && Configuration_Main_Change_Open()) {
        Configuration_Set_Aside_Edits();
        RPM_Depend_Set_Aside();
    }
    if (stamp)
        Configuration_Stamp();
    // The identifier it sends is the ECU's from now on (a give-back's is what
    // the ECU held): a give-back taken later must not send an older one.
    if (ECU_Version >= Firmware_Car_Name && Write_Carries_Car_ID(kind, family)) {
        ECU_Image_Take_Car_ID(Configuration.Car_ID);
        ECU_Image_Sent(ECU_Part_Car_ID);
    }
    // What goes to the ECU is what its views show from now on, and what
    // later writes build on; the image has it confirmed by the ECU's answer.
    if (kind == Cmd_Transmit_CFG || kind == Cmd_Transmit_All) {
        Configuration_Hold();
        ECU_Image_Sent(ECU_Part_Configuration);
        Configuration_Changed_Page_As_Is();
    }
    if (kind == Cmd_Transmit_CLB || kind == Cmd_Transmit_All) {
        CLB_Curve_Hold();
        ECU_Image_Sent(ECU_Part_Curve);
        CLB_Curve_Changed();
    }
}

}  // namespace

void Configuration_Transmit()
{
    if (!ECU_Connected)
        return;
    Configuration_Send_Start([] { Configuration_Queue_Car_Name(); });
}

void Configuration_Transmit_All()
{
    if (!ECU_Connected)
        return;
    // The chain family's gauge counts the configuration's frames; the
    // calibration write that follows has its own.
    Transfer_Send_Start(Cmd_Transmit_All, CFG_Gauge_Maximum, [] {
        Calc_CLB_Slopes();
        Configuration_Queue_Car_Name();
    });
}

bool Configuration_Send_As_Found()
{
    if (!ECU_Connected)
        return false;
    Transmit_CLB_After_CFG = false;
    Start_Steps(Cmd_Transmit_CFG, CFG_Gauge_Maximum, false);
    return true;
}

bool Configuration_Send_Start(std::function<void()> then)
{
    return Transfer_Send_Start(Cmd_Transmit_CFG, CFG_Gauge_Maximum, std::move(then));
}

bool Transfer_Send_Start(std::uint8_t kind, int gauge_maximum, std::function<void()> then)
{
    // Every write that carries the curve passes here: a curve the ECU cannot
    // take stops the whole write before its first frame, and the user is told why.
    if (Write_Carries_Curve(kind) && Curve_Refused()) {
        Transmit_CLB_After_CFG = false;
        return false;
    }
    // Started after a question, a main window's write is still the main window's.
    const bool main_change = Configuration_Main_Change_Open();
    // A window's own Transmit sends the file it loaded: that file is the car's now.
    const bool window_transmit = Window_Transmit_Running() && !main_change;
    auto start = [kind, gauge_maximum, then, main_change, window_transmit] {
        if (window_transmit)
            Car_File_Held_Take();
        std::optional<Configuration_Main_Change> still_main;
        if (main_change && !Configuration_Main_Change_Open())
            still_main.emplace();
        Start_Steps(kind, gauge_maximum);
        if (then)
            then();
    };
    // A calibration run asked about the file at its Start and saves it only
    // after its release: its transfers go at once, or it would wait on them.
    if (Car_Num_Set && Car_Num_Changed && !ACB_Holds_Car_File_Saves() && Current_CFG_File_Exists()) {
        // The answer may come later, after this call has returned.
        auto started = std::make_shared<bool>(false);
        Configuration_Ask_Overwrite([started, start](bool go_on) {
            if (!go_on)
                return;
            start();
            *started = true;
        });
        return *started;
    }
    start();
    return true;
}

void Configuration_Main_Write_Ended()
{
    const bool record = Configuration_Edits_Back();
    const bool grid = RPM_Depend_Edit_Back();
    if (record)
        Configuration_Changed();
    // The page kept showing the edit; the grid is built on it again.
    if (grid)
        RPM_Depend_View_Get().Grid_Built();
}

namespace {

// The current file's name when the ECU should take it as its car name now,
// else empty. A name the validator refuses is told.
QString Car_Name_Due()
{
    if (ECU_Version < Firmware_Car_Name || Settings == nullptr)
        return {};
    // A calibration run's transfers carry no car name: naming the ECU after
    // the file would make the file current and its save skip the question
    // the user may have answered No at Start. The save after the release asks.
    if (ACB_Holds_Car_File_Saves())
        return {};
    const QString file_name = Settings->CFG_File_Name;
    if (No_CFG_File_Chosen(file_name))
        return {};  // no file chosen: the ECU keeps its name
    const QString name = Strip_Ext(file_name);
    if (Configuration.Car_Num == name)
        return {};
    QString message;
    if (Car_Number_File_Name(name, &message).isEmpty()) {
        Car_File_Tell(message);
        return {};
    }
    return name;
}

void Take_Car_Name_Of_File(const QString& name)
{
    Car_Name_Pos = 0;
    Configuration.Car_Num = name;
    ECU_Image_Take_Car_Name(name);
    Car_File_State();
}

}  // namespace

bool Configuration_Give_Back_As_Found(const QString& ecu_car_name)
{
    if (!ECU_Connected)
        return false;
    Transmit_CLB_After_CFG = false;
    Start_Steps(Cmd_Transmit_CFG, CFG_Gauge_Maximum, false, true);
    // The name first, when it changed, then the same transfer goes on.
    if (ECU_Version >= Firmware_Car_Name && !ecu_car_name.isEmpty() && ecu_car_name != ECU_Car_Name) {
        Take_Car_Name_Of_File(ecu_car_name);
        Pending_Command = Cmd_Car_Name;
        if (Car_File_View* view = CAR_View())
            view->Transfer_Gauge_Grow(Car_Name_Gauge_Steps);
    }
    return true;
}

void Configuration_Queue_Car_Name()
{
    const QString name = Car_Name_Due();
    if (name.isEmpty())
        return;
    Take_Car_Name_Of_File(name);
    Pending_Command = Cmd_Car_Name;
    if (Car_File_View* view = CAR_View())
        view->Transfer_Gauge_Grow(Car_Name_Gauge_Steps);
}

void Configuration_Queue_Car_Name_Only()
{
    // A request or write already waiting goes first, unbroken; the name then
    // goes with the next Transmit, which writes it whenever it differs.
    if (!ECU_Connected || Pending_Command != 0 || Transmit_Busy)
        return;
    const QString name = Car_Name_Due();
    if (name.isEmpty())
        return;
    Take_Car_Name_Of_File(name);
    Pending_Command = Cmd_Car_Name_Only;
}

void Configuration_Stamp()
{
    // The ECU takes the stamp for the car: a file held unsent by its window
    // keeps its own strings, and the car's own get the stamp too.
    Configuration_Class* own = Car_File_Held_Own_Strings();
    const auto each = [own](const auto& stamp) {
        stamp(Configuration);
        if (own)
            stamp(*own);
    };
    if (ECU_Version < Firmware_Car_Name) {
        each([](Configuration_Class& c) { c.Car_ID = No_Car_ID; });
        return;
    }
    // No car file: the identifier the ECU holds goes back, so a file saved
    // later still matches it; one given by a file no longer stands.
    if (!Car_Num_Set) {
        each([](Configuration_Class& c) {
            if (c.Car_ID_Given)
                c.Car_ID = No_Car_ID;
        });
        return;
    }
    const QDateTime now = Car_File_Now();
    const QString date = QLocale::system().toString(now.date(), QLocale::ShortFormat);
    const int m = now.time().minute();
    const int s = now.time().second();
    const int r = Car_File_Random(65535);
    int id = (r != 0 ? r * s : s * m) & 0xFFFF;
    // 0 comes with every full minute and 0xFFFF means "none": draw a real one.
    if (id == 0 || id == No_Car_ID)
        id = 1 + Car_File_Random(65534);
    each([&](Configuration_Class& c) {
        c.Date_Save = date;
        c.Car_ID = id;
        c.Car_ID_Given = true;
    });
    if (Car_File_View* view = CAR_View())
        view->Show_Date_Save(Configuration.Date_Save);
}

void Configuration_Resend_Corrected()
{
    CFG_View_Show_Record();
    CFG_Corrected = false;
    Transmit_CLB_After_CFG = false;
    Configuration_Send_Start([] {
        Pending_Command = 0;
        Send_Chain_Parameter('A');
    });
}
