#pragma once
// The configuration keys of a car file: which keys, in which order, with which
// values and remarks, and how they are read back into Configuration. Every
// operation works on the key/value store its caller has open.

#include <QString>
#include <QStringList>

class Configuration_Class;
struct RPM_Depend_Grid;

// Adds the base keys of c (remarks in the language its caller has loaded),
// then its extended keys, the grid's keys (while RPM_Depend_On; none without a
// grid, so the file keeps those it holds) and its lambda-corrector keys (while
// Button_CFG_Lambda is enabled), then the error-counter entries, which replace
// the entries of earlier saves.
void Configuration_Write_Keys(const Configuration_Class& c, const RPM_Depend_Grid* grid);

// One base key (as Configuration_Write_Keys writes it) into the open store;
// false for a name that is no base key.
bool Configuration_Write_Base_Key(const QString& key);

// The open store holds at least one key a car file has: a base key or a
// point of the curve.
bool Configuration_Store_Has_Known_Key();

// Program identity and work counters; nothing while ECU_Connected.
void Configuration_Read_Program_Keys();
// The base keys, then the extended, RPM-grid and lambda-corrector keys.
void Configuration_Read_Keys();
// Car_ID (0xFFFF when missing or not a number) and the car and user strings
// (each left as it is when missing).
void Configuration_Read_Car_Keys();

// The search test: text, letter case ignored, begins the value of Car_Model,
// Car_Engine, Car_Jet, Date_Save, Date_Mounting, User_Name, User_Phone or
// User_Address of the open file.
bool Configuration_Find_Text(const QString& text);

// Keys of the car and user strings searched by Configuration_Find_Text, in order.
const QStringList& Car_Search_Keys();

// Comments in a car file keep their line breaks as 0x1D (CR) and 0x1A (LF),
// so that they stay on one line: every break (CR LF, LF or CR) becomes the
// pair 0x1D 0x1A, as the Windows program writes a memo's CR LF. The record
// holds them so too; text already in that form passes unchanged.
QString Car_Comments_To_File(const QString& comments);
// The comments for a memo: 0x1D 0x1A, and either one alone, as one line break.
QString Car_Comments_From_File(const QString& stored);
// The memo's text into Configuration.Car_Comments, breaks stored as above.
void Store_Car_Comments(const QString& memo_text);

// Removes the error-counter entries ("Total error <n>", read back as key
// "TOTAL" with a value "error <n> ...") from the open store.
void Remove_Error_Entries();

