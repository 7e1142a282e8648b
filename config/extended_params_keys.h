#pragma once
// The extended parameters' keys in the car's configuration file, and the
// error-counter entries written beside them. Each works on the key/value
// store its caller has open; remarks come from the language lists the calling
// save has loaded.

#include <QStringList>

class Configuration_Class;

// Reads every extended key present (also GP_RPM_Temp, GP_RPM_Petrol and
// GP_RPM_Gas, which the base writer writes). A key that is missing or does not
// parse leaves its field; the lambda pair is read under Supp_Power and
// Infl_Power while CNG_On, else under Supp_Lambda and Infl_Lambda.
void CFG_Ext_Read_Keys();
// Adds the extended keys of c in their file order, the lambda pair under the
// names of the current CNG_On state.
void CFG_Ext_Write_Keys(const Configuration_Class& c);
// The names the installer's units use.
inline void CFG_Extended_Read_Keys()
{
    CFG_Ext_Read_Keys();
}
inline void CFG_Extended_Write_Keys(const Configuration_Class& c)
{
    CFG_Ext_Write_Keys(c);
}

// The extended keys in the order they are written, for the current CNG_On.
QStringList CFG_Ext_Key_Order();

// One "Total error <n>" entry per ECU error of ErrTemp_Flags and
// ErrPress_Flags as last listed; none without errors. The caller removes the
// entries of earlier saves first (Remove_Error_Entries of the car-file keys).
void CFG_Write_Error_Keys();

