// Test main for every test binary: a QApplication on the headless platform,
// so widgets, timers and queued calls work the same as in the programs, and
// every test starts from the state a program starts with, whatever ran before.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "frame/program_profile.h"
#include "config/config_steps.h"
#include "frame/views/message_popups.h"
#include "platform/state_reset.h"

namespace {

// Configuration and runtime folders of this run's own, so that what Qt keeps
// there (the file dialogs' QtProject.conf) never touches the user's.
class Private_Folders {
public:
    Private_Folders()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zelmar-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        root_ = pattern;
        Use("XDG_CONFIG_HOME", root_ / "config");
        Use("XDG_RUNTIME_DIR", root_ / "runtime");
    }
    ~Private_Folders()
    {
        std::error_code ignored;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ignored);
    }
    Private_Folders(const Private_Folders&) = delete;
    Private_Folders& operator=(const Private_Folders&) = delete;

private:
    static void Use(const char* variable, const std::filesystem::path& folder)
    {
        std::error_code ignored;
        std::filesystem::create_directory(folder, ignored);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
        ::setenv(variable, folder.c_str(), 1);
    }

    std::filesystem::path root_;
};

// Before each test (and before its fixture is made): the program's state as
// at start-up, and what this main sets up for the whole run put back on it.
class Program_Start_Each_Test : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        State_Reset_All();
        Bind_Popup_Message_Sink();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const Private_Folders folders;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int result = 0;
    {
        QApplication app(argc, argv);
        Bind_Popup_Message_Sink();  // messages show as in the programs
        Set_Start_Profile(Program_Profile::Workshop());  // as the workshop's main() does
        Bind_Config_Steps();        // as both programs bind them at start-up
        ::testing::InitGoogleTest(&argc, argv);
        ::testing::UnitTest::GetInstance()->listeners().Append(new Program_Start_Each_Test);
        result = RUN_ALL_TESTS();
    }
    return result;
}
