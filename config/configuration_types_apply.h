#pragma once
// Turning a chosen type into field values (and, through the bound page, into
// control states).

#include <QString>

// Applies Configuration.Inject_Type: a listed type gets its timing (scaled from
// firmware 4.00) and locks the timing controls; "ANOTHER" keeps the user's
// timing and unlocks them. Controls_Ready is clear while it runs.
void Inject_Type_Apply();
// The timing of listed injector type index (1-based) into the record, scaled
// from firmware 4.00.
void Inject_Type_Timing(int index);
// Liambda_Scale from Configuration.Liambda_Type (0 for an unknown type).
void Liambda_Type_Apply();
// Copies the level type named in the level combo box (the stored Level_Type
// while no page is bound) into the record; "SOFTWARE" clears the etalon.
void Level_Type_Apply();

struct Level_Sensor_Box_Class;
// The level sensor's switching thresholds, inversion and 90-degree flag into Configuration.
void Level_Box_To_Configuration(const Level_Sensor_Box_Class& box);
// A listed MAP type sets Pressure_1_Bar and returns its 1-based index; any
// other name picks the type matching the current pressure and returns 0.
int MAP_Type_Select(const QString& name);
// Shows the MAP type matching Pressure_1_Bar; returns its name.
QString MAP_Type_From_Pressure();
