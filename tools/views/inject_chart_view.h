#pragma once
// The injection chart's picture: a petrol frame below and a gas frame above,
// eight lanes each, one bar per cylinder (tools/inject_chart.h), and the
// vertical start lines. Drawn with QPainter from the input it is given, with
// the frames placed as the chart's pixel layout says (origin at the bottom left).

#include <functional>

#include <QColor>
#include <QRect>
#include <QWidget>

#include "tools/inject_chart.h"

inline constexpr int Inject_Chart_Width = 601;
inline constexpr int Inject_Chart_Height = 435;

// Colours of the picture, in the 8 bits a channel that the screen shows.
struct Inject_Chart_Colours {
    static QColor Background() { return QColor(51, 138, 217); }  // 0.2, 0.54, 0.85
    static QColor Petrol_Frame() { return QColor(255, 255, 0); }
    static QColor Gas_Frame() { return QColor(0, 255, 0); }
    static QColor Lane_Line() { return QColor(255, 0, 0); }
    static QColor Petrol_Bar() { return QColor(110, 110, 0); }  // 0.43, 0.43, 0
    static QColor Gas_Bar() { return QColor(0, 128, 0); }       // 0, 0.5, 0
};

// Areas in widget pixels (y downward).
QRect Inject_Petrol_Frame_Rect();
QRect Inject_Petrol_Plot_Rect();
QRect Inject_Gas_Frame_Rect();
QRect Inject_Gas_Plot_Rect();
QRect Inject_Lines_Rect();

class Inject_Chart_View : public QWidget {
    Q_OBJECT
public:
    explicit Inject_Chart_View(QWidget* parent = nullptr);

    // Where the picture's values come from (the live data in the program).
    std::function<Inject_Chart_Input()> Input;
    bool Gas_Lines = false;
    bool Petrol_Lines = false;

protected:
    void paintEvent(QPaintEvent* event) override;
};
