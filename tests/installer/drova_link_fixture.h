#pragma once
// The installer's link wiring on a main window against the fake ECU on a
// pseudo-terminal, through the real port component and the shared link, in the
// installer's profile and an empty work folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "config/configuration_record.h"
#include "frame/frame_state.h"
#include "frame/settings.h"
#include "frame/views/message_popups.h"
#include "frame/work_paths.h"
#include "installer/drova_link_state.h"
#include "installer/views/drova_hosts.h"
#include "installer/views/drova_info_windows.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/views/port_search.h"
#include "platform/com_port.h"
#include "platform/com_port_error.h"
#include "platform/serial_port_list.h"
#include "platform/views/vcl_controls.h"
#include "support/ecu_families.h"
#include "support/fake_ecu.h"
#include "support/fake_ecu_memory.h"
#include "support/message_capture.h"
#include "support/profile_scope.h"
#include "support/program_state.h"
#include "support/qt_wait.h"
#include "support/record_encoding.h"

namespace drova_test {

using test_support::Bytes;
using test_support::Class_Chain;
using test_support::Class_Script;
using test_support::Family;
using test_support::Wait_Until;

// The main window's controls the link reaches, by their names.
class Link_Window : public QWidget {
public:
    Link_Window()
    {
        setObjectName(QStringLiteral("Form_DrovaGAS"));
        resize(800, 600);
        for (const char* name : {"Panel_PortStatus", "Panel_ConnectStatus", "Panel_ProgramVersion", "Panel_ProgramDate",
                                 "Panel_WorkGasStatus", "Panel_WorkPetrolStatus", "Panel_ModeStatus",
                                 "Panel_ErrorStatus", "Panel_ProtokolStatus"})
            Make<Panel_Control>(name);
        Make<QPushButton>("Button_Select_ComPort");
        auto* gauge = Make<QProgressBar>("Gauge_Transmit");
        gauge->setMaximum(50);
        gauge->hide();
        for (const char* name : {"Label_Btn_Start", "Label_Virtual_RPM", "Image_CheckBox_Virtual_RPM",
                                 "Image_CheckBox_Virtual_RPM_Check", "Panel_D_Offset", "Label_D_Offset", "Panel_D_Angl",
                                 "Label_D_Angl", "Label_Btn_CLB_Default", "Label_Btn_Pult_Gas",
                                 "Label_Btn_Pult_Petrol", "Label_Btn_Injection", "Panel_Inject_Num", "Panel_Msg_Data",
                                 "Image_Wait_Time", "Gauge_ACB_Process"})
            Make<QLabel>(name);
        for (const char* name : {"UpDown_D_Offset", "UpDown_D_Angl", "UpDown_Inject_Num"})
            Make<Up_Down>(name);
        for (const char* name : {"ComboBox_Inject_Type", "ComboBox_Level_Type"})
            Make<QComboBox>(name);
        Make<Speed_Button>("Button_Gas_Inject_All");
        for (int i = 1; i <= 8; ++i)
            Make<Speed_Button>(("Button_Gas_Inject" + std::to_string(i)).c_str());
    }

    template <class T = QWidget>
    T* Get(const char* name) const
    {
        return findChild<T*>(QLatin1String(name));
    }

    // The controls that need an ECU.
    static const std::vector<const char*>& ECU_Controls()
    {
        static const std::vector<const char*> names{
            "Label_Btn_Start", "Label_Virtual_RPM", "Image_CheckBox_Virtual_RPM", "Image_CheckBox_Virtual_RPM_Check",
            "Panel_D_Offset", "Label_D_Offset", "UpDown_D_Offset", "Panel_D_Angl", "Label_D_Angl", "UpDown_D_Angl",
            "Label_Btn_CLB_Default", "Label_Btn_Pult_Gas", "Label_Btn_Pult_Petrol", "Label_Btn_Injection",
            "Button_Gas_Inject_All", "Button_Gas_Inject1", "Button_Gas_Inject4"};
        return names;
    }

private:
    template <class T>
    T* Make(const char* name)
    {
        auto* control = new T(this);
        control->setObjectName(QLatin1String(name));
        return control;
    }
};

class Drova_Link_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        old_dir = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(work.path()));
        test_support::Program_State_Reset();
        drova::Link_State_Reset();
        ComPort_Error = 0;
        Exe_Name = QStringLiteral("Drova");
        const QString no_sysfs = work.path() + QStringLiteral("/no-sysfs");
        Port_Search_Lister = [no_sysfs] { return Serial_Port_List(no_sysfs, no_sysfs); };
        if (!Settings)
            Settings_Create();
        Settings_Default();
        Settings->Reply_Delay = 5;
        Settings->Search_Port = false;
        Settings->Port_Name = Port_Path();
        qputenv("ECU_EXTRA_PORTS", Port_Path().toUtf8());
        Main_Shown = true;
    }

    void TearDown() override
    {
        fake.Stop_Answering();  // no responder runs on into the fixture's end
        wiring.reset();         // the driver unbinds the port's events first
        port.reset();
        window.reset();
        Message_Popups_Destroy();
        Main_Shown = false;
        qunsetenv("ECU_EXTRA_PORTS");
        Port_Search_Lister = nullptr;
        test_support::Program_State_Reset();
        drova::Link_State_Reset();
        ComPort_Error = 0;
        QDir::setCurrent(old_dir);
    }

    QString Port_Path() const { return QString::fromStdString(fake.Port_Path()); }

    // The window with the installer's wiring, as its start-up makes it.
    void Make_Window()
    {
        window = std::make_unique<Link_Window>();
        port = std::make_unique<TComPort>();
        wiring = std::make_unique<drova::Drova_Link_Wiring>(*window, *port, test_support::Window_Test_Timing(),
                                                            drova::Live_Timers{});
    }

    // An ECU of the family and firmware, with a memory, seeded from the record.
    void Make_ECU(const Family& f)
    {
        memory = std::make_unique<test_support::Fake_ECU_Memory>(f.cls, test_support::Identity_Of(f));
        // The ECU holds a sound configuration: the record a new window starts with.
        Configuration_Initial_Types();
        Configuration_Default();
        test_support::Seed_From_Record(*memory, memory->Version());
        memory->Set_Live(0x10, 0xC0);  // petrol, engine running, pressure normal
        memory->Attach(fake);
    }

    bool Start_Connected()
    {
        if (!window)
            Make_Window();
        wiring->Link().Open_Configured_Port();
        return Wait_Until([] { return ECU_Connected; }, 5000) &&
               Wait_Until([&] { return !Read_All_Data && Polls_Since(0) >= 2; }, 10000);
    }

    int Polls_Since(std::size_t from) const
    {
        int n = 0;
        const auto frames = fake.Received();
        for (std::size_t i = from; i < frames.size(); ++i)
            if (frames[i].bytes.size() >= 2 && frames[i].bytes[1] == '#')
                ++n;
        return n;
    }

    // Commands of the frames received since from, in order.
    std::string Commands_Since(std::size_t from) const
    {
        std::string commands;
        const auto frames = fake.Received();
        for (std::size_t i = from; i < frames.size(); ++i)
            if (frames[i].bytes.size() >= 2)
                commands += static_cast<char>(frames[i].bytes[1]);
        return commands;
    }

    test_support::Profile_Scope profile{Program_Profile::Installer()};
    test_support::Message_Capture messages;
    QTemporaryDir work;
    QString old_dir;
    test_support::Fake_ECU fake;
    std::unique_ptr<test_support::Fake_ECU_Memory> memory;
    std::unique_ptr<Link_Window> window;
    std::unique_ptr<TComPort> port;
    std::unique_ptr<drova::Drova_Link_Wiring> wiring;
};

}  // namespace drova_test
