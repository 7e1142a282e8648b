#pragma once
// The port as a program starts it and as its setup button changes it: the
// same for every program, on whichever window carries the controls.

class Link_Driver;
class Panel_Control;
class QAbstractButton;
class QLineEdit;
class QWidget;

// At start-up: the port search when the settings ask for it, else the
// configured port (the send timer's recovery opens it once it is there).
void Start_Port(Link_Driver& link);

// button (the setup button) opens the port's line-settings dialog over
// parent. An accepted port becomes the settings' port (shown in port_name),
// is tried first by the port search and, when it exists, is opened in place
// of the open one; port_status shows its name with the state it had. Line
// settings the device refuses are told, and the port stays as it was. Any
// control may be null.
void Bind_Port_Setup_Button(QAbstractButton* button, Link_Driver& link, QWidget* parent, Panel_Control* port_status,
                            QLineEdit* port_name);
