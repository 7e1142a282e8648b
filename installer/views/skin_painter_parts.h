#pragma once
// What the files of the skin share: one palette for every picture, the plate
// and recess every area is made of, and the few drawings one kind of picture
// borrows from another.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QSize>

#include "installer/views/skin_painter.h"

namespace skin_parts {

inline const QColor Plate_Top(58, 64, 73);
inline const QColor Plate_Bottom(31, 35, 41);
inline const QColor Hover_Top(74, 82, 93);
inline const QColor Hover_Bottom(41, 46, 54);
inline const QColor Pressed_Top(17, 19, 22);
inline const QColor Pressed_Bottom(33, 37, 43);
inline const QColor Edge_Dark(8, 9, 11);
inline const QColor Edge_Light(110, 118, 130);
inline const QColor Well_Colour(16, 18, 21);
inline const QColor Ink(232, 236, 241);
inline const QColor Ink_Dim(170, 176, 186);
inline const QColor Amber(255, 176, 32);
inline const QColor Go_Green(67, 196, 92);
inline const QColor Stop_Red(232, 64, 52);
inline const QColor Petrol_Yellow(255, 196, 40);
inline const QColor Gas_Green(90, 210, 110);

// A clear picture of the size (at least 1 x 1), and a painter's smooth hints.
QImage New_Picture(QSize size);
void Begin(QPainter& p);
QFont Skin_Font(double pixels, bool bold = true);
QPen Stroke(const QColor& colour, double width);
QLinearGradient Vertical(const QRectF& r, const QColor& top, const QColor& bottom);
// A raised plate: a rounded body with a dark outline and a light top edge.
void Raised_Plate(QPainter& p, const QRectF& r, double radius, const QColor& top, const QColor& bottom, double unit);
// A recess: darker than the plate around it, shadowed at the top, lit at the
// bottom, as if cut into the plate.
void Recess(QPainter& p, const QRectF& r, double radius, const QColor& fill, double unit);
QColor With_Alpha(QColor colour, int alpha);

// The picture buttons' icons, each in the square box in one colour; the
// blue message shows the About icon.
void Icon_About(QPainter& p, const QRectF& box, const QColor& c);
void Draw_Icon(QPainter& p, Skin_Button button, const QRectF& box, const QColor& c, bool down);

// A switch-panel key's place on the panel, in its design pixels.
QRectF Pult_Key_Design(Skin_Button key);

}  // namespace skin_parts
