/*
 * Shows the settings of a port as six drop-down lists and writes the chosen ones back. The
 * constructor builds the widgets and fills them from the port; after that the port stays untouched
 * until Apply_To_Port, which Port_Setup_Dialog calls once the user has accepted. Values travel as
 * text both ways, so the order of a list carries no meaning. The methods that use the port do
 * nothing when port_ is null.
 */
#include "platform/views/com_setup_dialog.h"

#include <exception>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/com_port.h"
#include "platform/com_port_text.h"

namespace {

QComboBox* Make_Combo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    return combo;
}

void Select_Text(QComboBox* combo, const QString& text)
{
    // MatchFixedString ignores case. A text that is not listed selects the first entry, so callers
    // put a port name into the list before selecting it.
    const int i = combo->findText(text, Qt::MatchFixedString);
    combo->setCurrentIndex(i >= 0 ? i : 0);
}

}  // namespace

TComSetupFrm::TComSetupFrm(TCustomComPort& port, QWidget* parent) : QDialog(parent), port_(&port)
{
    setObjectName(QStringLiteral("TComSetupFrm"));
    setWindowTitle(QStringLiteral("Port settings"));

    ComboBox_Port = Make_Combo(this, "ComboBox_Port");
    ComboBox_BaudRate = Make_Combo(this, "ComboBox_BaudRate");
    ComboBox_DataBits = Make_Combo(this, "ComboBox_DataBits");
    ComboBox_StopBits = Make_Combo(this, "ComboBox_StopBits");
    ComboBox_Parity = Make_Combo(this, "ComboBox_Parity");
    ComboBox_FlowControl = Make_Combo(this, "ComboBox_FlowControl");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Port"), ComboBox_Port);
    form->addRow(QStringLiteral("Baud rate"), ComboBox_BaudRate);
    form->addRow(QStringLiteral("Data bits"), ComboBox_DataBits);
    form->addRow(QStringLiteral("Stop bits"), ComboBox_StopBits);
    form->addRow(QStringLiteral("Parity"), ComboBox_Parity);
    form->addRow(QStringLiteral("Flow control"), ComboBox_FlowControl);

    Button_OK = new QPushButton(QStringLiteral("OK"), this);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    // Enter then presses OK.
    Button_OK->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    // Both buttons end in QDialog::finished, which carries the result to the handler in
    // Port_Setup_Dialog.
    connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Comes last because it needs all six lists to exist.
    Fill_From_Port();
}

void TComSetupFrm::Fill_From_Port()
{
    if (!port_)
        return;
    QStringList ports;
    port_->Port_Name_List(ports);
    // A port that is set but not listed, such as an unplugged adapter, goes on top, so accepting
    // the dialog unchanged keeps its name. With "/dev/ttyUSB3" set and only "/dev/ttyS0" listed,
    // the list shows both, "/dev/ttyUSB3" first and selected.
    if (!port_->Port().isEmpty() && !ports.contains(port_->Port()))
        ports.prepend(port_->Port());
    // Each list is emptied first, so that filling again does not double its entries.
    ComboBox_Port->clear();
    ComboBox_Port->addItems(ports);
    Select_Text(ComboBox_Port, port_->Port());

    ComboBox_BaudRate->clear();
    ComboBox_BaudRate->addItems(Port_Setting_Texts<TBaudRate>());
    Select_Text(ComboBox_BaudRate, Port_Setting_Text(port_->BaudRate()));
    ComboBox_DataBits->clear();
    ComboBox_DataBits->addItems(Port_Setting_Texts<TDataBits>());
    Select_Text(ComboBox_DataBits, Port_Setting_Text(port_->DataBits()));
    ComboBox_StopBits->clear();
    ComboBox_StopBits->addItems(Port_Setting_Texts<TStopBits>());
    Select_Text(ComboBox_StopBits, Port_Setting_Text(port_->StopBits()));
    ComboBox_Parity->clear();
    ComboBox_Parity->addItems(Port_Setting_Texts<TParityBits>());
    Select_Text(ComboBox_Parity, Port_Setting_Text(port_->Parity().Bits()));
    ComboBox_FlowControl->clear();
    ComboBox_FlowControl->addItems(Port_Setting_Texts<TFlowControl>());
    Select_Text(ComboBox_FlowControl, Port_Setting_Text(port_->FlowControl().FlowControl()));
}

// Changes only what the dialog shows; the port gets the name when the dialog is applied.
void TComSetupFrm::Select_Port(const QString& name)
{
    if (!port_)
        return;
    QStringList ports;
    port_->Port_Name_List(ports);
    QString chosen = name;
    // Without a name the port's own is taken if it is listed, otherwise the first listed one.
    // value(0) gives an empty string for an empty list, where at(0) would be out of range.
    if (chosen.isEmpty())
        chosen = ports.contains(port_->Port()) ? port_->Port() : ports.value(0);
    // A name the caller asks for is offered even when the machine does not list it.
    if (!chosen.isEmpty() && !ports.contains(chosen))
        ports.prepend(chosen);
    ComboBox_Port->clear();
    ComboBox_Port->addItems(ports);
    Select_Text(ComboBox_Port, chosen);
}

void TComSetupFrm::Apply_To_Port()
{
    if (!port_)
        return;
    TCustomComPort& port = *port_;
    // Every begin needs its end, also when a conversion or a setter throws; hence the catch-all
    // below, which ends the update and passes the exception on. Values set before the throw are
    // not put back here.
    port.Port_Begin_Update();
    try {
        // A new name closes and reopens an open port at once, bracket or not;
        // only a listed port is opened.
        const QString name = ComboBox_Port->currentText();
        // An unchanged name is skipped, which spares an open port the close and reopen. The text
        // is empty when there was no port to list.
        if (!name.isEmpty() && name != port.Port()) {
            QStringList listed;
            // Asked afresh, since ports may have come or gone while the dialog was open.
            port.Port_Name_List(listed);
            // Closed before the new name is set, so there is no open port for Port_Set_Name to
            // reopen.
            if (!listed.contains(name))
                port.Port_Close();
            port.Port_Set_Name(name);
        }
        port.Set_BaudRate(Port_Setting_Value<TBaudRate>(ComboBox_BaudRate->currentText()));
        port.Set_DataBits(Port_Setting_Value<TDataBits>(ComboBox_DataBits->currentText()));
        port.Set_StopBits(Port_Setting_Value<TStopBits>(ComboBox_StopBits->currentText()));
        port.Parity().Set_Bits(Port_Setting_Value<TParityBits>(ComboBox_Parity->currentText()));
        port.FlowControl().Set_FlowControl(Port_Setting_Value<TFlowControl>(ComboBox_FlowControl->currentText()));
    } catch (...) {
        port.Port_End_Update();
        throw;
    }
    port.Port_End_Update();
}

// Returns while the dialog is still open. The pointer is good only until the dialog closes,
// because it deletes itself then.
TComSetupFrm* TCustomComPort::Port_Setup_Dialog(std::function<void(bool accepted)> on_done, QWidget* parent)
{
    auto* dialog = new TComSetupFrm(*this, parent);
    // Qt deletes a closed widget later, from the event loop, so the handler of finished can still
    // use the dialog.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open(), not exec(): the caller goes on, the answer is handled when it comes.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, on_done = std::move(on_done)](int result) {
        const bool accepted = result == QDialog::Accepted;
        if (accepted) {
            // Qt does not support exceptions that leave a slot, so a failed apply is turned into a
            // message here.
            try {
                dialog->Apply_To_Port();
            } catch (const std::exception& e) {
                const EComPort* port_error = dynamic_cast<const EComPort*>(&e);
                const QString why = port_error ? port_error->Message() : QString::fromLocal8Bit(e.what());
                // A handler set by the caller takes the place of the message box.
                if (dialog->On_Apply_Error) {
                    dialog->On_Apply_Error(why);
                } else {
                    // The box belongs to the dialog's parent: as a child of the dialog it would be
                    // destroyed along with it.
                    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Port settings"), why,
                                                QMessageBox::Ok, dialog->parentWidget());
                    box->setAttribute(Qt::WA_DeleteOnClose);
                    box->open();
                }
            }
        }
        // Runs after the apply and its error report. It tells which answer the user gave, not
        // whether applying succeeded. Calling an empty std::function would throw.
        if (on_done)
            on_done(accepted);
    });
    dialog->open();
    return dialog;
}
