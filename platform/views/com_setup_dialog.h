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
    // The port list again, with name chosen: the machine's ports, and name in
    // front when it is not listed (a saved port that is unplugged now), so OK
    // never changes it unasked. An empty name chooses the port's own name when
    // it is listed, else the first listed port.
    void Select_Port(const QString& name);
    // May raise EComPort when the device refuses the new line settings. A
    // port that is not in the machine's list is only named, never opened: an
    // open port is closed instead.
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
