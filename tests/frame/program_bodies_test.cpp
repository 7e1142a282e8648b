// Steps that each program has under one name with a body of its own (the
// language appliers, the controls that need a connected ECU) and the
// installer's wizard flag: the shared libraries leave these names free. This binary links the whole views library, every
// object of it, beside a second body of each, as the installer's program
// will: a body of one of these names left in the shared code is a duplicate
// symbol here, and the shared code reaches this program's bodies only through
// its hosts.
#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "frame/english_text.h"
#include "frame/frame_host.h"
#include "frame/settings.h"
#include "shell/views/language_apply.h"
#include "frame/views/window_controls.h"
#include "frame/program_profile.h"

// This program's own bodies, under the names the other program uses too.
std::vector<const char*> Steps_Run;
// The installer's wizard flag.
std::uint8_t Wizard_Data_Saved = 0;

void Lang_Main_Captions()
{
    Steps_Run.push_back("Lang_Main_Captions");
    Lang_Windows_Captions();
}

void Lang_Apply()
{
    Steps_Run.push_back("Lang_Apply");
    Lang_Main_Captions();
}

void Lang_Apply_Fonts()
{
    Steps_Run.push_back("Lang_Apply_Fonts");
    Lang_Windows_Fonts();
}

void Enable_ECU_Controls(bool on)
{
    Steps_Run.push_back(on ? "Enable_ECU_Controls on" : "Enable_ECU_Controls off");
}

namespace {

class Program_Frame_Host : public Frame_Host {
public:
    void Lang_Apply_Fonts() override { ::Lang_Apply_Fonts(); }
    void Lang_Apply() override { ::Lang_Apply(); }
};

class Program_Bodies : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_settings = Settings;
        Settings = &settings;
        Set_Frame_Host(&frame_host);
        Steps_Run.clear();
    }
    void TearDown() override
    {
        Set_Frame_Host(nullptr);
        Settings = saved_settings;
    }

    Settings_Class settings;
    Settings_Class* saved_settings = nullptr;
    Program_Frame_Host frame_host;
};

TEST_F(Program_Bodies, A_Language_Applied_By_Shared_Code_Runs_This_Programs_Bodies)
{
    auto window = std::make_unique<QWidget>();
    auto* label = new QLabel(window.get());
    label->setObjectName(QStringLiteral("Label_CFG_Inject_Delay"));
    Register_Control_Window(window.get());

    Apply_Language();
    EXPECT_EQ(Steps_Run, (std::vector<const char*>{"Lang_Apply_Fonts", "Lang_Apply", "Lang_Main_Captions"}));
    EXPECT_EQ(label->text(), English_Text(QStringLiteral("Label_CFG_Inject_Delay")));
    Unregister_Control_Window(window.get());
}

TEST_F(Program_Bodies, The_Program_Keeps_Its_Own_Controls_Step)
{
    Enable_ECU_Controls(false);
    EXPECT_EQ(Steps_Run, (std::vector<const char*>{"Enable_ECU_Controls off"}));
}

}  // namespace

int main(int argc, char** argv)
{
    Set_Current_Profile(Program_Profile::Workshop());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
