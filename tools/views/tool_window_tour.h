#pragma once
// The tool windows both programs make, each shown with its own texts,
// visited and closed again: the part of a program's screenshot tour (and of
// the checks that walk every text) that is the same in both programs.

#include <QString>
#include <initializer_list>

#include "frame/views/window_screens.h"

class QAbstractButton;
class QWidget;

// A window shown, visited and closed. Each of its choices given shows one
// more view of it (the first one is chosen again last).
void Tour_Visit_Window(QWidget* tool, const QString& name, const Tour_Visit& visit,
                       std::initializer_list<QAbstractButton*> choices = {});

// The shared tool windows that exist: the loader, RPM settings, injection
// chart, test drive, prescaler search, injection-type detection, history,
// firing order, port search, password, lambda corrector and min/max windows;
// with main_shown, the two pop-ups with a message each.
void Tour_Shared_Tool_Windows(const Tour_Visit& visit, bool main_shown);
