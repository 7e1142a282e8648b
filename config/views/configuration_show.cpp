// Stand-ins until the page's show and setters are built.
#include "config/views/configuration_show.h"

void Configuration_Show() {}
void Configuration_Mark_Changed() {}
void About_Program_Show() {}
void Car_Data_Show() {}
void CFG_GP_Pressure_Changed() {}
void CFG_GP_Pressure_High_Changed() {}
void CFG_GP_Time_Changed() {}
void CFG_PG_Time_Changed() {}
void CFG_PG_Pressure_Changed() {}
void CFG_Support_DifferentPressure_Changed() {}
void CFG_Support_CollectorPressure_Changed() {}
void CFG_Influence_DifferentPressure_Changed() {}
void CFG_Influence_CollectorPressure_Big_Changed() {}
void CFG_Influence_CollectorPressure_Changed() {}
void CFG_Influence_TempGas_Changed() {}
void CFG_Support_Lambda_Changed() {}
void CFG_Influence_Lambda_Changed() {}
void CFG_Pressure_1_Bar_Changed() {}
void CFG_Limit_Influence_DifferentPressure() {}
void CFG_Limit_Influence_CollectorPressure() {}
void CFG_Limit_Influence_CollectorPressure_Big() {}
void Level_Leds_Show() {}
void Level_Led_Draw(Image_Control*, const QColor&, int) {}
void Level_Leds_Set(bool, bool, bool, bool, bool, bool, bool) {}
void Sensor_Controls_Enable(bool) {}
void Polarity_Plius_Draw() {}
void Polarity_Minus_Draw() {}
void Configuration_Cylinders_Changed() {}
