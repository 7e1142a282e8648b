#pragma once
// The range each number of a car file is brought into when it is read. A file
// is outside input: a hand-edited or foreign value must neither reach an
// encoder that would cut it to its low bits nor overflow the arithmetic on it.
// The ranges are what the ECU holds (what its decoders give), not what the
// page's controls show: a value read from the ECU, saved and loaded again is
// the value read, and a control that cannot show it leaves it as it is (a
// temperature also reaches what the table file in use gives its codes). The
// supports keep the page's ranges (the automatic calibration's measured
// supports are held to them through Car_File_Clamp).

#include <optional>

class Configuration_Class;

struct Value_Range {
    int Min;
    int Max;
};

// The range of a numeric field of the record that car files hold; none for
// a field no file holds.
std::optional<Value_Range> Car_File_Range(int Configuration_Class::*field);

// The value brought into the field's range (unchanged without one).
int Car_File_Clamp(int Configuration_Class::*field, int value);
