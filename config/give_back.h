#pragma once
// The one way a copy of what the ECU held (record/ecu_image.h) goes back to
// it: the parts the copy knows go into the record, for the write that carries
// them, and the parts it does not know stay out of that write, so that none
// of the record's (a page's unsent edit, a car file's) reaches the ECU in
// their place. Every run that gives back (the calibration and adjustment,
// the installation check, the sweep and the prescaler search) and the
// new-car wizard's Cancel build their writes here; whether a copy may go at
// all (the same ECU, read again after a lost link) is ECU_Image_Answering's.

#include <cstdint>
#include <optional>

#include "record/configuration_record.h"
#include "record/ecu_image.h"

// The record with the configuration's ECU fields and the identifier as the
// copy holds them (ECU_Configuration_Over); nothing where the copy does not
// know the configuration.
std::optional<Configuration_Class> Give_Back_Configuration(const ECU_Image& copy);

// The curve and its idle point into the record where the copy knows them;
// false (and the record's curve unchanged) where it does not.
bool Give_Back_Curve(const ECU_Image& copy);

// Each factor the copy knows into the record; the others keep the record's
// and must stay out of the write (Give_Back_Factor_Pairs_Unknown).
void Give_Back_Factors(const ECU_Image& copy);

// The factor pairs (bit k: cylinders 2k + 1 and 2k + 2) of the injectors the
// configuration counts that the copy does not know whole.
std::uint8_t Give_Back_Factor_Pairs_Unknown(const ECU_Image& copy);

// The next write leaves out what the copy does not know: the factor pairs,
// and where the curve is unknown the calibration a configuration write would
// take along. It holds until a reply finds no write on its way (or
// Give_Back_Leave_Out_End).
void Give_Back_Leave_Out(const ECU_Image& copy);
void Give_Back_Leave_Out_End();
