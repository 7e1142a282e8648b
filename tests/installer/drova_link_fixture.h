#pragma once
// Drova's real windows, made as its start-up makes them, on the fake ECU on a
// pseudo-terminal: the configured port is the fake's, the work folder holds
// the settings and the temperature table; the window connects as the program
// does once it is shown.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "record/configuration_record.h"
#include "drova_window_fixture.h"
#include "installer/drova_link_state.h"
#include "installer/views/drova_info_windows.h"
#include "installer/views/drova_main_window.h"
#include "installer/views/drova_panels.h"
#include "installer/views/drova_program.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "platform/com_port_error.h"
#include "platform/views/vcl_controls.h"
#include "support/ecu_families.h"
#include "support/fake_ecu.h"
#include "support/fake_ecu_memory.h"
#include "support/message_capture.h"
#include "support/program_state.h"
#include "support/qt_wait.h"
#include "support/record_encoding.h"

namespace drova_test {

using test_support::Bytes;
using test_support::Class_Chain;
using test_support::Class_Script;
using test_support::Family;
using test_support::Wait_Until;

class Drova_Link_Test : public Drova_Window_Test {
protected:
    void SetUp() override
    {
        Drova_Window_Test::SetUp();
        test_support::Program_State_Reset();
        drova::Link_State_Reset();
        ComPort_Error = 0;
        Port_Opened = false;
        qputenv("ECU_EXTRA_PORTS", Port_Path().toUtf8());
        Write_File(QStringLiteral("Drova.ini"),
                   "Port_Name          " + Port_Path().toUtf8() + " {}\r\nReply_Delay        5 {}\r\n");
        Write_File(QStringLiteral("Drova.dat"), test_support::Temperature_Table_Bytes());
    }

    void TearDown() override
    {
        fake.Stop_Answering();  // no responder runs on into the fixture's end
        messages.reset();
        Drova_Window_Test::TearDown();
        qunsetenv("ECU_EXTRA_PORTS");
        test_support::Program_State_Reset();
        drova::Link_State_Reset();
        Port_Opened = false;
        ComPort_Error = 0;
    }

    QString Port_Path() const { return QString::fromStdString(fake.Port_Path()); }

    void Write_File(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // An ECU of the family and firmware, with a memory that holds what a new
    // window's record says, so the read after connecting finds it sound.
    void Make_ECU(const Family& f)
    {
        memory = std::make_unique<test_support::Fake_ECU_Memory>(f.cls, test_support::Identity_Of(f));
        memory->Set_Live(0x10, 0xC0);  // petrol, engine running, pressure normal
        memory->Attach(fake);
    }

    // The program's windows, not yet shown (the port opens when they are).
    TForm_DrovaGAS& Make_Windows(const Link_Timing& timing = test_support::Window_Test_Timing())
    {
        Finish();
        window = Create_Drova_Windows(Path(QStringLiteral("Drova")), timing);
        if (memory)
            test_support::Seed_From_Record(*memory, memory->Version());
        messages.emplace();  // in place of the window's pop-up
        return *window;
    }

    // Shown as the program shows it: the port opens, the ECU connects and
    // its data are read.
    bool Start_Connected()
    {
        if (!window)
            Make_Windows();
        Show(*window);
        return Wait_Until([] { return ECU_Connected; }, 20000) &&
               test_support::Wait_Until_Polling(fake, 30000);
    }

    int Polls_Since(std::size_t from) const { return test_support::Polls_Since(fake, from); }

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

    // The block frames taken since `from` blocks, each by its first code.
    std::string Blocks_Since(std::size_t from) const
    {
        std::string codes;
        const auto blocks = memory->Blocks();
        for (std::size_t i = from; i < blocks.size(); ++i)
            if (blocks[i].size() > 2)
                codes += static_cast<char>(blocks[i][2]);
        return codes;
    }

    // The commands since `from` without the polls: what was written or asked besides them.
    std::string Written_Since(std::size_t from) const
    {
        std::string out;
        for (const char c : Commands_Since(from))
            if (c != '#')
                out += c;
        return out;
    }

    Link_Driver& Link() const { return *window->Link; }

    // Per-cylinder factors a fitter tuned, as the ECU holds them: not the
    // 100 % (80 80) of a new ECU.
    static const std::map<std::uint8_t, test_support::Fake_ECU_Memory::Pair>& Fitter_Factors()
    {
        static const std::map<std::uint8_t, test_support::Fake_ECU_Memory::Pair> factors{
            {'s', {0x83, 0x77}}, {'t', {0x8C, 0x7D}}, {'u', {0x85, 0x75}}};
        return factors;
    }

    // A per-cylinder block went out after block index from, and the ECU
    // still holds the fitter's factors.
    void Expect_Fitter_Factors_Kept(std::size_t blocks_from, std::size_t frames_from) const
    {
        const auto blocks = memory->Blocks();
        bool written = false;
        for (std::size_t i = blocks_from; i < blocks.size(); ++i)
            written = written || blocks[i].at(1) == '4';
        EXPECT_TRUE(written) << "the factors were not written: " << Commands_Since(frames_from);
        for (const auto& [code, pair] : Fitter_Factors())
            EXPECT_EQ(memory->Get(code), pair) << char(code);
    }

    // The controls that need an ECU, the panels' among them.
    std::vector<QWidget*> ECU_Controls() const
    {
        const Drova_Main_View& v = window->View;
        std::vector<QWidget*> controls;
        for (Skin_Button b : {Skin_Button::Start, Skin_Button::CLB_Default, Skin_Button::Pult_Gas,
                              Skin_Button::Pult_Petrol, Skin_Button::Injection})
            controls.push_back(v.Label_Btn(b));
        controls.push_back(v.Config->Label_Virtual_RPM);
        controls.push_back(v.Diagram->UpDown_D_Offset);
        controls.push_back(v.Diagram->UpDown_D_Angl);
        controls.push_back(v.Injectors->Button_Gas_Inject_All);
        controls.push_back(v.Injectors->Gas_Inject(1));
        return controls;
    }

    std::optional<test_support::Message_Capture> messages;
    test_support::Fake_ECU fake;
    std::unique_ptr<test_support::Fake_ECU_Memory> memory;
};

}  // namespace drova_test
