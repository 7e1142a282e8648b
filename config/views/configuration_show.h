#pragma once
// The Configuration page from the record: showing every field, marking the
// values that differ from their defaults, the base value setters the page's
// handlers call, the influence limiters, level LEDs, sensor-dependent enabling,
// polarity pictures and the consequences of a new cylinder count.

#include <QColor>

class Image_Control;
class QObject;
class TTimer;

void Configuration_Show();
void Configuration_Mark_Changed();
void About_Program_Show();
void Car_Data_Show();

// Base setters: store the up-down's position, show it, re-limit, mark the
// parameter's code for sending and recolour the page.
void CFG_GP_Pressure_Changed();
void CFG_GP_Pressure_High_Changed();
void CFG_GP_Time_Changed();
void CFG_PG_Time_Changed();
void CFG_PG_Pressure_Changed();
void CFG_Support_DifferentPressure_Changed();
void CFG_Support_CollectorPressure_Changed();
void CFG_Influence_DifferentPressure_Changed();
void CFG_Influence_CollectorPressure_Big_Changed();
void CFG_Influence_CollectorPressure_Changed();
void CFG_Influence_TempGas_Changed();
void CFG_Support_Lambda_Changed();
void CFG_Influence_Lambda_Changed();
void CFG_Pressure_1_Bar_Changed();

void CFG_Limit_Influence_DifferentPressure();
void CFG_Limit_Influence_CollectorPressure();
void CFG_Limit_Influence_CollectorPressure_Big();
// The gas-temperature influence against its support (the support edit's
// change): stepped down while its byte would exceed 255, up-down maximum.
void CFG_Limit_Influence_TempGas();

void Level_Leds_Show();
// The page's live values after each live-data answer while it is shown.
void CFG_Show_Values();
void Level_Led_Draw(Image_Control* picture, const QColor& colour, int index);
void Level_Leds_Set(bool red, bool green1, bool green2, bool green3, bool green4, bool green5, bool yellow);
// The LEDs the live data asks for; an empty field keeps a lamp as last drawn.
struct Level_Led_State;
void Level_Leds_Set(const Level_Led_State& state);
// A new page's LEDs are drawn whatever was drawn before (page creation).
void Level_Leds_Forget();
// The LED (0 red, 1..5 green, 6 yellow) was last drawn lit.
bool Level_Led_Lit(int index);
// Timer_Led_Automat of the window that shows the level LEDs (owner): in
// automatic mode every LED is off but the yellow one, and green 5 blinks.
TTimer* Create_Led_Automat_Timer(QObject* owner);
// The blinking from phase 0 (on), or stopped.
void Led_Automat_Blink(TTimer* timer, bool on);

void Sensor_Controls_Enable(bool on);
void Polarity_Plius_Draw();
void Polarity_Minus_Draw();

void Configuration_Cylinders_Changed();
