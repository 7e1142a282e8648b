#pragma once
// Pictures of the pages, drawn in code from what they show and the size they
// have, so that a rescaled page draws them anew at its size: the section
// pictures of the Configuration page's list, the pulse picture and the plus
// and minus signs of the petrol injectors' polarity, and the lambda signal
// pictures of the AutoCalibration script. Each fills the whole picture.

#include <QColor>

class QImage;

// Sections 1..18 of the configuration list; on: the section shown.
inline constexpr int Section_Picture_Count = 18;
void Paint_Section_Picture(QImage& picture, int topic, bool on);
// Where a section's caption starts on its picture, right of the symbol
// (design pixels of a picture 23 high; it scales with the height).
inline constexpr int Section_Caption_Left = 36;

// The pulse of the petrol injector signal: a positive pulse rises from the
// low line, a negative one falls from the high one (red, on the face colour).
// Drawn for a picture 50 high; a taller or lower one draws it to scale.
void Paint_Polarity_Pulse(QImage& picture, bool positive);
// The plus or minus sign of a 15 x 15 picture, to scale.
void Paint_Polarity_Sign(QImage& picture, const QColor& colour, bool plus);

// The lambda signal of a working sensor (swinging between rich and lean) or
// of one that does not work (flat).
void Paint_Lambda_Signal(QImage& picture, bool working);

// The face colour the pictures are drawn on.
QColor Picture_Face_Colour();
