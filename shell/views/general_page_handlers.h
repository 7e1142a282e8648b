#pragma once
// Handlers of the General page: injector test mode with its banner, pulse
// averaging, the injection-chart and min/max windows. Controls are found by
// name; a control the page lacks is skipped.

class Panel_Control;

// The banner over the injector panels; exists only while injector test mode is on.
extern Panel_Control* Inject_Set_Panel;

void CheckBox_GEN_Inject_SetClick(bool checked);
void CheckBox_GEN_AveragingClick(bool checked);
void UpDown_GEN_AveragingClick();
void Button_GEN_InjectClick(bool down);
void CheckBox_ExtremumClick(bool checked);

// The link is lost: the page's live displays show dashes until the next
// live answer shows the values again.
void GEN_Show_Not_Live();

// Connects the General page's controls to the handlers above.
void Bind_General_Page_Handlers();
