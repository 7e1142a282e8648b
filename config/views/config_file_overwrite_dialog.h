#pragma once
// The overwrite question as the programs show it: a warning with Yes and No
// near the main window, and on No the save dialog for another car file. Both
// are opened without a nested event loop; answer runs when the user is done.
// A window's Car_File_View::Ask_Overwrite can pass its call on to this.

#include <QString>
#include <functional>

#include "config/config_file_hooks.h"

class QWidget;

void Ask_Overwrite_With_Dialogs(QWidget* main_window, const QString& text, const QString& folder,
                                const QString& name, std::function<void(const Overwrite_Answer&)> answer);
