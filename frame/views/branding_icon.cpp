#include "frame/views/branding_icon.h"

#include <QApplication>
#include <QIcon>
#include <QWidget>

#include "frame/program_files.h"
#include "frame/work_paths.h"

void Apply_Branding_Icon(QWidget& main_window)
{
    const QString icon_file = Branding_Icon_File(Work_Dir, Exe_Name);
    if (icon_file.isEmpty())
        return;
    const QIcon icon(icon_file);
    if (icon.isNull())
        return;
    // Every window without an icon of its own takes the application's.
    QApplication::setWindowIcon(icon);
    main_window.setWindowIcon(icon);
}
