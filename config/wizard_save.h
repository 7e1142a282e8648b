#pragma once
// The new-car wizard's state and the saving of its steps: every Next rewrites
// the keys of the steps done so far into the car's file, leaving the other
// keys of the file where they are.

#include <QString>
#include <QStringList>

// The wizard's current step, 1..13.
extern int IN_Step;
inline constexpr int IN_Step_Count = 13;

// The keys a step writes, in the order written (empty for steps 1, 4 and 13).
QStringList Wizard_Step_Keys(int step);

enum class Wizard_Save_Result {
    Saved,
    No_Car_Number,  // nothing to do
    Refused,        // the car number cannot name a file (told)
    Failed,         // the file could not be written (told)
};

// Writes the keys of steps 1..last into the file of car_number in the
// configuration folder (its existing spelling, in any letter case, or a new
// "<number>.cfg"), with remarks in the menu language. The same path is read
// and written; the settings' file name becomes that file's name. Nothing is
// written while a run's values are in the record (Car_File_Save_Refused).
Wizard_Save_Result Wizard_Save_Steps(int last, const QString& car_number);

// While a sweep or search holds values of its own in the record, no step's
// save and not the end's transfer may carry them: the user is told, and true.
bool Wizard_Writes_Refused();

// The file of car_number in the configuration folder exists (any letter case).
bool Wizard_Car_File_Exists(const QString& car_number);

class Configuration_Class;

// A cancelled wizard, found the record as the ECU held it at the opening
// (never a page's edit that waited for Transmit). What the steps send the
// moment they are chosen (step 5's RPM source and step 4's file go as
// parameter 'E', which carries the gas-to-petrol time beside the source):
// when the ECU holds other such values now, or a change of them is on its
// way, the record found comes back and 'E' goes to the ECU again, its
// neighbours in a block as found too; a change still waiting goes now, with
// the values found. The write marks nothing unsaved. True when a write was
// queued.
bool Wizard_Give_Back_Sent(const Configuration_Class& found);
