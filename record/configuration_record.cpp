#include "record/configuration_record.h"

#include "platform/state_reset.h"

#include <QLocale>
#include <bitset>
#include <optional>
#include <utility>

#include "record/ecu_image.h"
#include "record/read_bytes.h"

Configuration_Class Configuration;

namespace {

// A field added to the record is either held by the ECU (the list in the
// header) or the car file's alone: the size says one was added.
static_assert(sizeof(Configuration_Class) == 808 || sizeof(void*) != 8,
              "a new field of the record: add it to CONFIGURATION_ECU_FIELDS when the ECU holds it");

// What the ECU holds is the one image's (record/ecu_image.h).
const bool& Record_Held_Known = ECU_Held().Configuration_Known;
const Configuration_Class& Record_Held = ECU_Held().Configuration;

using Field_Set = std::bitset<Configuration_ECU_Field_Count>;

// The main window's changes not yet sent, and the record as the outermost
// open change found it (its fields changed since count as the main window's).
Field_Set Main_Fields;
int Main_Depth = 0;
Configuration_Class Main_Before;
// The record with the windows' edits while the outermost change acts on the
// ECU's values, and those values as it began; whether it does.
Configuration_Class Live_Before;
Configuration_Class Acted_From;
bool Acts_On_ECU = false;
int Notices_Before = 0;
// A write of everything began inside it: the edits stay aside until it ends.
bool Aside_At_End = false;
// A main window's write of everything is under way.
bool Main_Write = false;

// The window's edits while they are put aside: which, and their values.
struct Aside {
    Field_Set Fields;
    Configuration_Class Values;
};
std::optional<Aside> Edits_Aside;

Field_Set Main_Fields_Now()
{
    Field_Set fields = Main_Fields;
    if (Main_Depth > 0)
        Configuration_For_Each_ECU_Field_Numbered([&](int i, auto field) {
            if (Configuration.*field != Main_Before.*field)
                fields.set(static_cast<std::size_t>(i));
        });
    return fields;
}

bool Inject_Num_Valid(int n)
{
    return n >= Inject_Num_Min && n <= Inject_Num_Max;
}

}  // namespace

Change_Notice& Configuration_Notice()
{
    static Change_Notice notice;
    return notice;
}

void Configuration_Changed()
{
    Configuration_Notice().Raise();
}

bool Configuration_Store_Inject_Num(int n, bool four_only)
{
    const bool valid = Inject_Num_Valid(n);
    if (four_only) {
        Configuration.Inject_Num = 4;
        return valid;
    }
    if (valid)
        Configuration.Inject_Num = n;
    else if (!Inject_Num_Valid(Configuration.Inject_Num))
        Configuration.Inject_Num = Inject_Num_Min;
    return valid;
}

bool Configuration_Set_Pressure_1_Bar(int value)
{
    if (value < Pressure_1_Bar_Min || value > Pressure_1_Bar_Max)
        return false;
    Configuration.Pressure_1_Bar = value;
    return true;
}

void Configuration_Reset()
{
    Configuration = Configuration_Class{};
    ECU_Image_Forget();
    Main_Fields.reset();
    Edits_Aside.reset();
    Main_Write = false;
}

void Car_Data_Clear()
{
    Configuration_Class& c = Configuration;
    c.Car_Model.clear();
    c.Car_Engine.clear();
    c.Car_Jet.clear();
    c.Date_Mounting.clear();
    c.Date_Save.clear();
    c.User_Name.clear();
    c.User_Phone.clear();
    c.User_Address.clear();
    c.Car_Comments.clear();
}

QString Work_Hours_Text(int minutes)
{
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);  // fixed notation has no thousands
    return locale.toString(minutes / 60.0, 'f', 2);
}

void Configuration_Hold()
{
    ECU_Image_Take_Configuration(Configuration);
    Main_Fields.reset();
    if (Main_Depth > 0)
        Main_Before = Configuration;
    else
        Edits_Aside.reset();  // a read or a window's own write: the record as it is now
}

void Configuration_Hold_Read(const Configuration_Class& before, bool change_waits)
{
    const Field_Set main = change_waits ? Main_Fields_Now() : Field_Set{};
    Configuration_Hold();
    ECU_Image_Read(ECU_Part_Configuration);
    Configuration_For_Each_ECU_Field_Numbered([&](int i, auto field) {
        if (!main.test(static_cast<std::size_t>(i)) || before.*field == Configuration.*field)
            return;
        Configuration.*field = before.*field;
        Main_Fields.set(static_cast<std::size_t>(i));
    });
}

Configuration_Main_Change::Configuration_Main_Change()
{
    if (Main_Depth++ > 0)
        return;
    // The change steps from what the ECU holds (and the main window's changes
    // on their way to it), never from a window's unsent edit: a switch that
    // an edit already moved still counts as the change's own.
    Acts_On_ECU = Record_Held_Known && Edits_Aside == std::nullopt;
    if (Acts_On_ECU) {
        Live_Before = Configuration;
        Configuration_For_Each_ECU_Field_Numbered([](int i, auto field) {
            if (!Main_Fields.test(static_cast<std::size_t>(i)))
                Configuration.*field = Record_Held.*field;
        });
        Acted_From = Configuration;
        Notices_Before = Configuration_Notice().Raised();
    }
    Main_Before = Configuration;
}

Configuration_Main_Change::~Configuration_Main_Change()
{
    if (Main_Depth != 1) {
        --Main_Depth;
        return;
    }
    Main_Fields = Main_Fields_Now();
    --Main_Depth;
    if (!Acts_On_ECU)
        return;
    Acts_On_ECU = false;
    // The windows' edits come back beside the change: what it changed or
    // took is the change's, every other field is as the windows left it.
    bool edits = false;
    Configuration_Class& acted = Configuration;
    Configuration_Class live = Live_Before;
    Aside aside;
    Configuration_For_Each_ECU_Field_Numbered([&](int i, auto field) {
        if (Main_Fields.test(static_cast<std::size_t>(i)) || !(acted.*field == Acted_From.*field))
            live.*field = acted.*field;
        else if (!(live.*field == acted.*field)) {
            edits = true;
            aside.Fields.set(static_cast<std::size_t>(i));
        }
    });
    if (std::exchange(Aside_At_End, false) && aside.Fields.any()) {
        // A write of everything goes on: it carries the ECU's values of them.
        aside.Values = live;
        Edits_Aside = std::move(aside);
        return;
    }
    // The ECU fields as merged; car and identity fields as the change left them.
    Configuration_For_Each_ECU_Field([&](auto field) { acted.*field = live.*field; });
    // The views shown during the change showed the ECU's values: they show
    // the windows' edits again.
    if (edits && Configuration_Notice().Raised() != Notices_Before)
        Configuration_Changed();
}

bool Configuration_Main_Change_Open()
{
    return Main_Depth > 0;
}

bool Configuration_Main_Fields_Waiting()
{
    return Main_Fields_Now().any();
}

bool Configuration_Main_Field(int index)
{
    return Main_Fields_Now().test(static_cast<std::size_t>(index));
}

void Configuration_Main_Fields_Sent()
{
    if (!Record_Held_Known)
        return;
    Configuration_For_Each_ECU_Field_Numbered([](int i, auto field) {
        if (Configuration.*field == Record_Held.*field)
            Main_Fields.reset(static_cast<std::size_t>(i));
    });
}

void Configuration_Main_Take_Field(int index)
{
    if (Main_Depth == 0)
        return;
    Main_Fields.set(static_cast<std::size_t>(index));
    // A value put in the record just before the change began (a run's own
    // value) is the change's: it comes along, not the ECU's.
    if (Acts_On_ECU)
        Configuration_For_Each_ECU_Field_Numbered([index](int i, auto field) {
            if (i == index && Configuration.*field == Acted_From.*field)
                Configuration.*field = Live_Before.*field;
        });
}

void Configuration_Main_Field_On_Its_Way(int index)
{
    if (index >= 0 && index < Configuration_ECU_Field_Count)
        Main_Fields.set(static_cast<std::size_t>(index));
}

bool Configuration_Set_Aside_Edits()
{
    // Inside a change that acts on the ECU's values the edits are aside
    // already: they stay so when it ends.
    Main_Write = true;
    if (Acts_On_ECU) {
        Aside_At_End = true;
        return true;
    }
    if (!Record_Held_Known || Edits_Aside)
        return false;
    const Field_Set main = Main_Fields_Now();
    Aside aside;
    aside.Values = Configuration;
    Configuration_For_Each_ECU_Field_Numbered([&](int i, auto field) {
        if (main.test(static_cast<std::size_t>(i)) || Configuration.*field == Record_Held.*field)
            return;
        aside.Fields.set(static_cast<std::size_t>(i));
        Configuration.*field = Record_Held.*field;
    });
    if (aside.Fields.none())
        return false;
    Edits_Aside = std::move(aside);
    return true;
}

bool Configuration_Edits_Back()
{
    Main_Write = false;
    if (!Edits_Aside)
        return false;
    const Aside aside = std::move(*Edits_Aside);
    Edits_Aside.reset();
    bool back = false;
    Configuration_For_Each_ECU_Field_Numbered([&](int i, auto field) {
        // A field the ECU took anew meanwhile keeps what it took. With what
        // the ECU holds no longer known (a write broken off) nothing was
        // taken: every edit comes back, still the window's.
        if (!aside.Fields.test(static_cast<std::size_t>(i)) ||
            (Record_Held_Known && !(Configuration.*field == Record_Held.*field)))
            return;
        Configuration.*field = aside.Values.*field;
        back = true;
    });
    return back;
}

bool Configuration_Edits_Aside()
{
    return Edits_Aside.has_value();
}

bool Configuration_Main_Write_Open()
{
    return Main_Write;
}

bool Configuration_Held_Known()
{
    return Record_Held_Known;
}

const Configuration_Class& Configuration_Held()
{
    return ECU_Held().Configuration;
}

bool Configuration_Give_Back()
{
    bool changed = false;
    Edits_Aside.reset();
    // A main window's change still on its way to the ECU is not the window's.
    const Field_Set main = Main_Fields_Now();
    Configuration_For_Each_ECU_Field_Numbered([&](int i, auto field) {
        if (!main.test(static_cast<std::size_t>(i)))
            changed = Configuration_Give_Back_Field(field) || changed;
    });
    if (changed)
        Configuration_Changed();
    return changed;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("record/configuration_record", Unit, Configuration);
ZELMAR_STATE_START_VALUES("record/configuration_record main window's changes", Unit, Main_Fields, Main_Depth,
    Main_Before, Edits_Aside, Live_Before, Acted_From, Acts_On_ECU, Notices_Before, Aside_At_End,
    Main_Write);
