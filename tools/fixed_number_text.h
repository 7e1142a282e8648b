#pragma once
// Numbers as the service windows print them: rounded to a number of
// significant digits, then written with a fixed number of decimals (zeros
// added), in the system locale's decimal point. More integer digits than the
// precision give the scientific form ("1.2346E+008").

#include <QString>

QString Fixed_Number_Text(double value, int precision, int decimals);
