// Drova's firmware loader through its real window on a fake boot loader: a
// file of a version the installer never loads (4.39, 5.39, 6.39) is refused
// as a faulty file, and nothing of it reaches the boot loader.
#include "drova_link_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/fake_boot_loader.h"
#include "support/scripted_dialogs.h"
#include "tools/firmware_image_builder.h"
#include "tools/loader_exchange.h"
#include "tools/views/loader_window.h"

namespace drova_test {
namespace {

using loader_test::Firmware_Image_Builder;

// Drives the loader window against a fake boot loader attached to the link. The test waits for the
// open port, opens the loader by a mouse click and waits for its connection, then browses to one
// generated file per version. The window's fields and the recorded dialogs show whether a file was
// taken, and the boot loader's counters show what reached it.
class Drova_Loader : public Drova_Link_Test {
protected:
    void TearDown() override
    {
        // Ends the scripted dialogs ahead of the base teardown; left to the member's destructor,
        // they would outlast it.
        dialogs.reset();
        Drova_Link_Test::TearDown();
    }

    QByteArray With_Version(const char* version) const
    {
        Firmware_Image_Builder b('P');
        b.Info("N", "D", version).Short({1, 2, 3});
        return b.File();
    }

    test_support::Fake_Boot_Loader boot;
    std::optional<test_support::Scripted_Dialogs> dialogs;
};

TEST_F(Drova_Loader, Versions_The_Installer_Never_Loads_Are_Refused_As_A_Faulty_File_And_Never_Sent)
{
    boot.Attach(fake);
    Make_Windows();
    Show(*window);
    ASSERT_TRUE(Wait_Until([] { return Port_Opened; }, 5000));
    dialogs.emplace();
    QTest::mouseClick(window->View.Label_Btn(Skin_Button::Loader), Qt::LeftButton);
    ASSERT_TRUE(Form_Loader && Form_Loader->isVisible());
    TForm_Loader& l = *Form_Loader;
    ASSERT_TRUE(Wait_Until([] { return Loader_Connected; }, 5000));
    // 4.39 lies inside this range, so its refusal can't come from the range rule.
    ECU_Version = 412;  // an ECU identified earlier: the rules take 4.10 .. 4.99
    l.CheckBox_Loader_Check_Version->setChecked(true);
    QDir(work.path()).mkpath(QStringLiteral("HEX"));

    struct Case {
        const char* Version;
        bool Refused;
    };
    // 4.38 and 4.40 bracket the refused version, and 4.39 runs first, before an accepted path has
    // filled the file field.
    for (const Case& c : {Case{"4.39", true}, Case{"4.38", false}, Case{"4.40", false}}) {
        SCOPED_TRACE(c.Version);
        const QString path = Path(QStringLiteral("HEX/f") + QLatin1String(c.Version) + QStringLiteral("_.hex"));
        Write_File(QStringLiteral("HEX/f") + QLatin1String(c.Version) + QStringLiteral("_.hex"), With_Version(c.Version));
        // Emptied for each case, so that index 0 is this case's file dialog and index 1 its
        // message.
        dialogs->Questions.clear();
        l.Last_Message.clear();
        dialogs->Answer_Path(path);
        l.Button_Loader_Browse->click();
        if (!c.Refused) {
            EXPECT_EQ(l.Edit_Loader_File->text(), path) << l.Last_Message.toStdString();
            EXPECT_TRUE(l.Button_Loader_Load->isEnabled());
            continue;
        }
        ASSERT_EQ(dialogs->Questions.size(), 2u) << "the file dialog, then one message";
        EXPECT_EQ(dialogs->Questions[1].Text, QStringLiteral("Error in file ") + path) << "no second line";
        EXPECT_TRUE(l.Edit_Loader_File->text().isEmpty());
        EXPECT_FALSE(l.Button_Loader_Load->isEnabled());
        // Qt ignores click() on a disabled button, so this must start nothing.
        l.Button_Loader_Load->click();
        // No headers would hold trivially right after the click; four further polls, say from 10
        // to 14, give a wrongly started load time to show.
        const int polls = boot.Seen().Polls;
        ASSERT_TRUE(Wait_Until([&] { return boot.Seen().Polls >= polls + 4; }, 3000));
        EXPECT_EQ(boot.Seen().Headers, 0) << "no record frame";
    }
}

}  // namespace
}  // namespace drova_test
