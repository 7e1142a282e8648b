#pragma once
// The level types as the firmware offers them on the Configuration page
// (record/type_tables.h holds the tables).

#include <QStringList>

// Creates the first n (at most 7) level types and refills the page's level
// combo box: "SOFTWARE" only while Level_Software_On.
void Level_Sensor_Box_Create_List(int n);
// Names the level combo box offers under the current gates.
QStringList Level_Combo_Names();
