/*
 * Gives two Qt environment variables the value 1 unless they exist, even empty.
 */
#include "frame/views/platform_choices.h"

#include <QtGlobal>
#include <QByteArray>

void Choose_Platform_Defaults()
{
    for (const char* name : {"QT_NO_GLIB", "QT_XCB_NO_MITSHM"})
        if (!qEnvironmentVariableIsSet(name))
            qputenv(name, "1");
}
