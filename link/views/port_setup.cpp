#include "frame/views/port_cell.h"
#include "link/views/port_setup.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>

#include "frame/language.h"
#include "frame/settings.h"
#include "link/link_driver.h"
#include "link/port_opening.h"
#include "link/views/port_search.h"
#include "platform/com_port.h"
#include "platform/serial_port_list.h"
#include "platform/views/com_setup_dialog.h"
#include "platform/views/vcl_controls.h"

namespace {

void Port_Setup_Click(Link_Driver& link, QWidget* parent, QPointer<Panel_Control> port_status,
                      QPointer<QLineEdit> port_name)
{
    TComPort& port = link.ComPort;
    TComSetupFrm* dialog = port.Port_Setup_Dialog(
        [&link, &port, port_status, port_name](bool accepted) {
            if (!accepted || !Settings)
                return;
            const QString name = port.Port();
            Settings->Port_Name = name;
            if (port_name)
                port_name->setText(name);
            Saved_Port_Name = name;  // the port search tries it first
            if (!Port_Exists(name)) {
                // Only named: the link's recovery opens it once it is listed.
                link.Open_Configured_Port();
                return;
            }
            port.Port_Close();
            if (port_status) {
                const bool green = port_status->Colour() == QColor(0, 255, 0);
                Show_Port_Cell(port_status, name + QLatin1Char(' ')
                                                + Lang_Text(green ? QStringLiteral("Panel_PortStatus_Open")
                                                                  : QStringLiteral("Panel_PortStatus_Close")));
            }
            QString reason;
            if (!Open_Port_Named(port, name, reason))
                Tell_Port_Failure(reason, true);
        },
        parent);
    // The port the settings name is the one offered, whatever the component
    // was last given (a search's try, or nothing yet). A bare name such as the
    // default "COM1" names no device here: then the port in use or the first listed.
    const QString saved = Settings ? Settings->Port_Name : QString();
    dialog->Select_Port(saved.startsWith(QLatin1Char('/')) ? saved : QString());
    // Line settings the device refuses: the user is told, the port stays as it was.
    dialog->On_Apply_Error = [](const QString& why) { Tell_Port_Failure(why, true); };
}

}  // namespace

void Start_Port(Link_Driver& link)
{
    if (Settings && Settings->Search_Port)
        Start_Port_Search();
    else
        link.Open_Configured_Port();
}

void Bind_Port_Setup_Button(QAbstractButton* button, Link_Driver& link, QWidget* parent, Panel_Control* port_status,
                            QLineEdit* port_name)
{
    if (!button)
        return;
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [link = &link, parent = QPointer<QWidget>(parent),
                      status = QPointer<Panel_Control>(port_status), name = QPointer<QLineEdit>(port_name)] {
                         Port_Setup_Click(*link, parent, status, name);
                     });
}
