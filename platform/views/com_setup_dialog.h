#pragma once
// The port setup dialog: six combo boxes (port, baud rate, data bits, stop
// bits, parity, flow control) filled from a port; Apply_To_Port writes the
// choices back in one update bracket, so the line is set once.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>

class QComboBox;
class QPushButton;
class TCustomComPort;

class TComSetupFrm : public QDialog {
    Q_OBJECT

public:
    explicit TComSetupFrm(TCustomComPort& port, QWidget* parent = nullptr);

    // The port list from Port_Name_List (the port's own name added when it is
    // not listed, so OK never changes it unasked), the rest by their text forms.
    void Fill_From_Port();
    // May raise EComPort when the device refuses the new line settings.
    void Apply_To_Port();

    // Told why the settings could not be applied after OK; without it the
    // dialog shows the reason in a box of its own.
    std::function<void(const QString& why)> On_Apply_Error;

    QComboBox* ComboBox_Port = nullptr;
    QComboBox* ComboBox_BaudRate = nullptr;
    QComboBox* ComboBox_DataBits = nullptr;
    QComboBox* ComboBox_StopBits = nullptr;
    QComboBox* ComboBox_Parity = nullptr;
    QComboBox* ComboBox_FlowControl = nullptr;
    QPushButton* Button_OK = nullptr;
    QPushButton* Button_Cancel = nullptr;

private:
    QPointer<TCustomComPort> port_;
};
