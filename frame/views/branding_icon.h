#pragma once
// A copy of a program under a name of its own brands from its icon: the
// work folder's <name>.ico (frame/program_files.h) on the window and on every
// window without an icon of its own. The standard names keep the built-in one.

class QWidget;

void Apply_Branding_Icon(QWidget& main_window);
