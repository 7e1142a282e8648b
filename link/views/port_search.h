#pragma once
// Port search: finds the serial port behind which an ECU answers. It lists the
// machine's serial ports, tries one preferred port first and again after every
// other port, opens the ports one after the other and lets the link driver
// probe each (four probes, then the next port). The port on which an ECU
// identifies itself stays open and becomes Settings->Port_Name; a port that
// merely opened is never stored. While no serial port exists it lists again
// every 100 ms. The search runs in its own small window, Form_Port.
//
// The program binds it once at start-up (Port_Search_Attach); its Link_Host
// forwards Port_Search_Restart and Port_Search_Close to the two functions below.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "frame/views/pages/control_names.h"
#include "link/link_host.h"

class Image_Control;
class Link_Driver;
class Panel_Control;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class TTimer;

// Number of entries of the last listing (0 = no serial port).
extern int Port_Count;
// Index of the entry being tried in Port_Search_List; -1 before the first.
extern int Port_Search_Pos;
// Port names in search order.
extern QStringList Port_Search_List;
// The last listing held a preferred port.
extern bool Port_Preferred_Found;
// Port name from the settings file or the port setup dialog: preferred at the
// first listing.
extern QString Saved_Port_Name;
// Spoke of the busy wheel shown while no port exists.
extern int Port_Wheel_Step;

// The listing: Serial_Port_List() while unset. Tests set it to list only the
// ECU_EXTRA_PORTS entries, so that no port of the machine is touched.
extern std::function<QStringList()> Port_Search_Lister;

// Timer_Select_ComPort: waiting for a port to appear, and the pause before a
// new cycle.
inline constexpr int Port_Wait_Ms = 100;
inline constexpr int Port_Cycle_Pause_Ms = 1000;

// ---- the search order, without windows or ports ----

// A port is preferred when it appeared since the previous listing; when the
// previous listing was empty (or there was none), the saved port is.
bool Is_Preferred_Port(const QString& name, const QStringList& previous_listing, const QString& saved);

struct Port_Search_Order {
    QStringList Order;   // names in the order they are tried
    QString Preferred;   // the port tried between the others; empty when none
};

// The search order of one listing: without a preferred port the listing's own
// order; with one, the preferred port first and again after every other port
// but the last (P, A, P, B, P, C). When several ports are preferred, the last
// of them in the listing is the one tried between the others.
Port_Search_Order Build_Port_Search_Order(const QStringList& listing, const QStringList& previous_listing,
                                          const QString& saved);

// ---- the search ----

// List the ports, build the search order, show the window and open the first port.
// A port that cannot be opened gets its reason beside it in the window's list
// and is passed over; no message per port. A cycle that could open none of
// the listed ports tells the reasons once per search.
void Start_Port_Search();
// The user starts the search (the button, key I): as Start_Port_Search, and the
// search's message may come again.
void Port_Search_User_Start();
// Close the current port and open the next one of the list that can be opened.
// At the end of the list a new cycle starts Port_Cycle_Pause_Ms later.
void Open_Next_Port();
// The link lost its port: a new search starts Port_Cycle_Pause_Ms later.
void Port_Search_On_Port_Lost();
// The search window is shown, or a search is about to start.
bool Port_Search_Running();
// An ECU identified itself: its port becomes Settings->Port_Name and the
// window closes.
void Port_Search_On_Connected();

// X(Kind, Name) for every control of the window, in creation order.
#define PORT_WINDOW_CONTROLS(X)              \
    X(Panel_Control, Panel_Port_Search)      \
    X(QLabel, Label_Port_Search)             \
    X(Image_Control, Image_Port_Wait)        \
    X(Panel_Control, Panel_Port)             \
    X(QLabel, Label_Port_Name)               \
    X(Panel_Control, Panel_Port_Name)        \
    X(QLabel, Label_Port_Quantity)           \
    X(Panel_Control, Panel_Port_Quantity)    \
    X(QLabel, Label_Port_Number)             \
    X(QProgressBar, ProgressBar_Port)        \
    X(QPlainTextEdit, Memo_Ports_Name)

const std::vector<Control_Name>& Port_Window_Names();

// The search window: stays on top, centred on the main window. A top-level
// window without a Qt parent, so it works while the main window is disabled.
// The link's port-search steps as every program's main window answers them:
// a lost port restarts the search, a connection closes it, and the link
// leaves the port alone while it runs.
class Port_Search_Link_Host : public Link_Host {
public:
    void Port_Search_Restart() override;
    void Port_Search_Close() override;
    bool Port_Search_Active() override;
};

class TForm_Port : public QWidget {
    Q_OBJECT
public:
    TForm_Port();

    PORT_WINDOW_CONTROLS(ZG_VIEW_MEMBER)
    TTimer* Timer_Select_ComPort;  // 500 ms at design, disabled; the search sets 100 or 1000

    void FormCreate();
    void FormActivate();
    void Timer_Select_ComPortTimer();
    void Memo_Ports_NameClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The window of the running program; null until Port_Search_Attach.
extern TForm_Port* Form_Port;

// Binds the search to the driver (its port component, the probe counter's
// next-port step) and to the frame's Start_Port_Search hook, and creates
// Form_Port. Saved_Port_Name is taken from the settings.
void Port_Search_Attach(Link_Driver& driver);
// Unbinds, closes and deletes the window, and forgets the listings.
void Port_Search_Detach();
