// The Oscilloscope page on a window of the shared pages: live samples and
// recording from the fake ECU through the real port and link, the record
// file's question, replay of two files, and its keys in the settings file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSlider>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <QPushButton>

#include "config/views/hints.h"
#include "frame/english_text.h"
#include "frame/key_file.h"
#include "frame/work_paths.h"
#include "frame/settings.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/osc_page.h"
#include "frame/view_steps.h"
#include "link/live_data.h"
#include "tools/osc_record_writer.h"
#include "link/reply_ticks.h"
#include "platform/views/vcl_controls.h"
#include "support/fake_engine.h"
#include "support/hang_guard.h"
#include "support/message_capture.h"
#include "support/neutral_ecu_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/osc_keys_table.h"
#include "support/test_files.h"
#include "tools/osc_scope.h"
#include "tools/views/osc_draw.h"
#include "tools/views/osc_page_handlers.h"

namespace {

using test_support::Scripted_Dialogs;
using test_support::Wait_Until;
using test_support::Family;
using test_support::Neutral_ECU_Test;
using test_support::Neutral_Host_Window;
using test_support::Neutral_Window_Test;

// A press of the mouse on a control, as the user's.
void Press(QWidget* w)
{
    // sendEvent runs the handlers before it returns, so a test can check the effect at once. No
    // release follows: what is tested must react to the press alone.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// A missing file gives -1, which keeps it apart from an empty one with size 0.
qint64 Size_Of(const QString& path)
{
    return QFileInfo(path).exists() ? QFileInfo(path).size() : -1;
}

// Runs the page against a fake engine with known, steady values. The base SetUp comes first
// because the engine is added to the fake ECU it prepares, and the engine is kept so that tests
// can count its answers.
class OSC_On_ECU : public Neutral_ECU_Test {
protected:
    void SetUp() override
    {
        Neutral_ECU_Test::SetUp();
        test_support::Engine_State state;
        state.engine_running = true;
        state.pressure_normal = true;
        state.rpm = 2500;
        state.petrol_us = {4000, 4000, 4000, 4000, 4000, 4000, 4000, 4000};
        state.vaporiser_c = 45;
        state.gas_c = 21;
        state.vaporiser_bar = 2.2;
        state.collector_bar = 1.0;
        state.lambda_v = 0.45;
        // The car's table file: entry i is 150.0 °C less one degree per code.
        test_support::Engine_Sensors sensors;
        // Entries are in tenths of a degree: entry 105 is 1500 - 1050 = 450, the 45 °C set for the
        // vaporizer above.
        for (int i = 0; i < Temperature_Table_Entries; ++i)
            sensors.temperature_table.push_back(static_cast<std::int16_t>(1500 - 10 * i));
        engine = test_support::Add_Engine(fake, Cls(), test_support::Identity_Of(GetParam()), sensors, state);
        // The record files of these tests go here, and the folder has to exist before a file can
        // be written into it.
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("rec"))));
    }

    Neutral_Host_Window& Window_On_Page()
    {
        Neutral_Host_Window& w = Start_Connected();
        w.Show_Sheet(test_support::Shown_View::Oscilloscope);
        return w;
    }

    // The value of key in the settings file, or a null string.
    QString Ini_Value(const QString& key) const
    {
        // The read returns only success; the value itself is left in the shared Key_Value, so it
        // has to be taken before another read replaces it.
        if (!Key_File_Read(Path(QStringLiteral("ZelmarGAS.ini")), key))
            return {};
        return Key_Value;
    }

    // Samples recorded so far in this recording: written ones and those in the buffer.
    static bool Recorded(const QString& path, qint64 base, int samples)
    {
        // The base is the size of an older recording that is kept, and the lower bound of 0 covers
        // a file not yet there, whose size is -1. With 3200 bytes written at 16 a sample and 400
        // words buffered at 8 a sample, the count is 200 + 50 = 250.
        const qint64 written = std::max<qint64>(Size_Of(path) - base, 0) / OSC_Sample_Bytes;
        return written + OSC_Record_Count / OSC_Sample_Words >= samples;
    }

    std::shared_ptr<test_support::Fake_Engine> engine;
};

// Follows one recording from the file dialog to the bytes on disk. The buffer goes out in blocks
// of 100 samples, so stopping after two and a half blocks shows that the unfinished one is
// dropped.
TEST_P(OSC_On_ECU, Recording_250_Answers_Writes_200_Samples_Of_The_Live_Values)
{
    Neutral_Host_Window& w = Window_On_Page();
    Osc_View& v = w.OSC;
    Scripted_Dialogs dialogs;
    const QString path = Path(QStringLiteral("rec/drive.osc"));
    // The answer has to be queued before the click, because the dialog is asked and answered
    // inside it.
    dialogs.Answer_Path(path);
    v.Button_OSC_Record->click();
    ASSERT_TRUE(v.Button_OSC_Record->Down());
    ASSERT_EQ(dialogs.Questions.size(), 1u) << "no question for a new file";
    EXPECT_EQ(dialogs.Questions[0].Request.Filter, QStringLiteral("oscilloscope files (*.osc)"));
    EXPECT_EQ(dialogs.Questions[0].Request.Title, QStringLiteral("Record the oscilloscope to a file"));
    EXPECT_EQ(v.Edit_OSC_FileName_1->text(), QStringLiteral("drive"));
    // Both keys are in the settings file as soon as Record is armed, before Start is pressed and
    // before a sample exists.
    EXPECT_EQ(Ini_Value(QStringLiteral("OSC_File_Name")), QStringLiteral("drive.osc"));
    EXPECT_EQ(Ini_Value(QStringLiteral("OSC_File_Path")), Path(QStringLiteral("rec")));

    // The decoder's values of the answer that gave the first sample, taken
    // right after it (reply ticks run after the decoder).
    std::optional<OSC_Sample> at_first;
    // A count of exactly one sample comes back after each written block, so the test on at_first
    // is what keeps the first sample of the whole recording. The values are listed in the file's
    // word order, so that the two samples compare word by word.
    const auto tick = Register_Reply_Tick(QStringLiteral("test"), [&] {
        if (!at_first && OSC_Record_Down && OSC_Record_Count == OSC_Sample_Words)
            at_first = OSC_Sample{OSC_Low_16(RPM_Current),
                                  OSC_Low_16(Gas_Time_Avg_10),
                                  OSC_Low_16(Petrol_Time_Avg_10),
                                  OSC_Low_16(TempVap_Current),
                                  OSC_Low_16(TempGas_Current),
                                  OSC_Low_16(PressureDifferential_Current),
                                  OSC_Low_16(Liambda_Current),
                                  OSC_Low_16(PressureCollector_Current)};
    });
    // The trace must be on, as its colour is looked for in the picture at the end of the test.
    v.CheckBox_OSC_RPM->setChecked(true);
    v.Button_OSC_StartStop->click();
    ASSERT_TRUE(v.Button_OSC_StartStop->Down());
    EXPECT_FALSE(v.Button_OSC_Record->isEnabled()) << "until the first block is written";
    EXPECT_TRUE(v.Label_OSC_Record->isVisibleTo(v.Label_OSC_Record->parentWidget()));

    // The wait counts written and buffered samples together, so it does not depend on the moment a
    // block goes out. On a timeout the message gives the words in the buffer.
    ASSERT_TRUE(Wait_Until([&] { return Recorded(path, 0, 250); }, 90000)) << OSC_Record_Count;
    v.Button_OSC_StartStop->click();
    EXPECT_TRUE(v.Button_OSC_Record->isEnabled());

    const QByteArray bytes = test_support::Read_Bytes(path);
    ASSERT_EQ(bytes.size(), 3200) << "two blocks of 100 samples; the last 50 are not written";
    const OSC_Sample first = OSC_Sample_Decode(bytes.constData());
    ASSERT_TRUE(at_first);
    EXPECT_EQ(first, *at_first);
    // The fake's engine in the file's units (lambda before the manifold pressure).
    EXPECT_NEAR(first[OSC_Word_RPM], 2500, 25);
    // Temperatures are stored in tenths and lambda in hundredths: 45 °C is 450, 21 °C is 210, and
    // 0.45 V is 45. The margins leave room for the conversion through the ECU's own codes.
    EXPECT_NEAR(first[OSC_Word_TempVap], 450, 10);
    EXPECT_NEAR(first[OSC_Word_TempGas], 210, 10);
    EXPECT_NEAR(first[OSC_Word_Liambda], 45, 1);
    EXPECT_GT(first[OSC_Word_Collector], 50);

    // The last screen stays after Stop: the engine speed in its colour, the values in the edits.
    EXPECT_EQ(v.Edit_OSC_RPM->text(), QString::number(RPM_Current));
    const QImage& picture = v.Image_OSC->Picture();
    // The expected height is computed with the page's own scale from the speed last decoded. One
    // row of tolerance either way allows for rounding and for how the line is drawn.
    const int y = OSC_Plot_Top + OSC_Point(RPM_Current, OSC_Set_1[OSC_RPM].Scale);
    const QColor rpm = OSC_Channel_Table()[OSC_RPM].Colour;
    bool found = false;
    for (int dy = -1; dy <= 1; ++dy)
        found = found || picture.pixelColor(OSC_Plot_Left + 40, y + dy) == rpm;
    EXPECT_TRUE(found);
}

// Goes through the three answers to the question about an existing file. In each turn 100 more
// samples, one full block of 1600 bytes, show where new data lands.
TEST_P(OSC_On_ECU, An_Existing_Record_File_Is_Kept_Replaced_Or_Left_Alone)
{
    Neutral_Host_Window& w = Window_On_Page();
    Osc_View& v = w.OSC;
    const QString path = Path(QStringLiteral("rec/old.osc"));
    struct Case {
        Dialog_Answer answer;
        bool armed;
        qint64 base;        // bytes of the earlier recording that stay
        qint64 after_100;   // size after 100 more answers
    };
    // No keeps the 1600 bytes and adds 1600, giving 3200. Yes starts from nothing and ends at
    // 1600. Cancel arms nothing, so the file keeps its size.
    for (const Case c : {Case{Dialog_Answer::No, true, 1600, 3200}, Case{Dialog_Answer::Yes, true, 0, 1600},
                         Case{Dialog_Answer::Cancel, false, 1600, 1600}}) {
        SCOPED_TRACE(int(c.answer));
        // Each turn starts with the same recognisable old file and without a settings file, so a
        // key found later was written in this turn.
        Write_File(QStringLiteral("rec/old.osc"), QByteArray(1600, '\x11'));
        QFile::remove(Path(QStringLiteral("ZelmarGAS.ini")));
        Scripted_Dialogs dialogs;
        // Answers are used up in the order they are queued: the path for the file dialog, then the
        // choice for the question.
        dialogs.Answer_Path(path);
        dialogs.Answer(c.answer);
        v.Button_OSC_Record->click();
        ASSERT_EQ(dialogs.Questions.size(), 2u);
        EXPECT_EQ(dialogs.Questions[1].What, Scripted_Dialogs::Asked::Question);
        EXPECT_EQ(dialogs.Questions[1].Text,
                  QStringLiteral("File Exist. (Yes - create new file, No - save in old file)"));
        EXPECT_EQ(v.Button_OSC_Record->Down(), c.armed);
        // With Yes the old file is already gone once Record is armed, and the new one appears only
        // with the first block. Hence -1 here and not 0.
        EXPECT_EQ(Size_Of(path), c.base == 0 ? -1 : c.base);
        EXPECT_EQ(Ini_Value(QStringLiteral("OSC_File_Name")), c.armed ? QStringLiteral("old.osc") : QString())
            << "the file's keys are written once the question is answered";

        // After Cancel there are no recorded samples to wait for, so the engine's answers are
        // counted instead. 110 is more than a block of 100, enough for an unwanted recording to
        // have reached the file.
        const long answers = engine->Answers();
        v.Button_OSC_StartStop->click();
        if (c.armed)
            ASSERT_TRUE(Wait_Until([&] { return Recorded(path, c.base, 100); }, 60000));
        else
            ASSERT_TRUE(Wait_Until([&] { return engine->Answers() >= answers + 110; }, 60000));
        v.Button_OSC_StartStop->click();
        EXPECT_EQ(Size_Of(path), c.after_100);
        if (c.armed) {
            // The size alone would not show an overwritten start, so the old bytes are compared
            // too. After Yes the base is 0 and both sides are empty.
            EXPECT_EQ(test_support::Read_Bytes(path).left(int(c.base)), QByteArray(int(c.base), '\x11'));
        }
        // Stop leaves Record down. It is released here, or the click of the next turn would disarm
        // it instead of asking for a file.
        if (v.Button_OSC_Record->Down())
            v.Button_OSC_Record->click();
    }
}

TEST_P(OSC_On_ECU, The_Value_Edits_Follow_The_Live_Values_While_The_Page_Is_Shown)
{
    Neutral_Host_Window& w = Window_On_Page();
    Osc_View& v = w.OSC;
    // Start is up, so this shows that the edits follow the decoder without a running oscilloscope.
    ASSERT_FALSE(v.Button_OSC_StartStop->Down());
    // The speed must be above 0 first, or an edit showing the value from before the first answer
    // would already pass.
    EXPECT_TRUE(Wait_Until(
        [&] { return RPM_Current > 0 && v.Edit_OSC_RPM->text() == QString::number(RPM_Current); }, 10000))
        << v.Edit_OSC_RPM->text().toStdString();
    EXPECT_FALSE(v.Edit_OSC_TempVap->text().isEmpty());
}

TEST_P(OSC_On_ECU, A_Replayed_Record_Keeps_Its_Sample_In_The_Value_Edits_While_The_ECU_Answers)
{
    Neutral_Host_Window& w = Window_On_Page();
    Osc_View& v = w.OSC;
    // The edits have to be following the engine before the record is opened; only then does it
    // mean something that they stop.
    ASSERT_TRUE(Wait_Until(
        [&] { return RPM_Current > 0 && v.Edit_OSC_RPM->text() == QString::number(RPM_Current); }, 10000));

    // A record whose first sample the live engine (2500 rpm, 45 °C, 0.45 V) cannot be taken for.
    OSC_Sample first{};
    first[OSC_Word_RPM] = 1234;
    first[OSC_Word_Gas] = 567;
    first[OSC_Word_Petrol] = 489;
    first[OSC_Word_TempVap] = -123;
    first[OSC_Word_TempGas] = 77;
    first[OSC_Word_Differential] = 101;
    first[OSC_Word_Liambda] = 87;
    first[OSC_Word_Collector] = 33;
    QByteArray bytes;
    // Only the speed differs between samples, rising from 1234 to 1253, so the speed edit tells
    // which sample is shown.
    for (int n = 0; n < 20; ++n) {
        OSC_Sample sample = first;
        sample[OSC_Word_RPM] = static_cast<std::int16_t>(1234 + n);
        bytes += OSC_Sample_Encode(sample);
    }
    Write_File(QStringLiteral("rec/trip.osc"), bytes);
    Scripted_Dialogs dialogs;
    dialogs.Answer_Path(Path(QStringLiteral("rec/trip.osc")));
    v.Button_OSC_FromFile->click();
    ASSERT_TRUE(OSC_File_1_Loaded);
    // This is the order of the expected texts below, with the collector before lambda. In the file
    // it is the other way round, so 33 gives the seventh text, "0.33", and 87 the eighth, "0.87".
    const std::array<QLineEdit*, OSC_Channels> edits{v.Edit_OSC_RPM,       v.Edit_OSC_Gas,         v.Edit_OSC_Petrol,
                                                     v.Edit_OSC_TempVap,   v.Edit_OSC_TempGas,     v.Edit_OSC_Differential,
                                                     v.Edit_OSC_Collector, v.Edit_OSC_Liambda};
    const auto texts = [&] {
        QStringList shown;
        for (QLineEdit* edit : edits)
            shown << edit->text();
        return shown;
    };
    const QStringList replayed = texts();
    EXPECT_EQ(replayed, (QStringList{"1234", "5.67", "4.89", "-12.3", "7.7", "1.01", "0.33", "0.87"}));

    // Every answer while the record is shown leaves its sample in the edits.
    std::vector<QStringList> after_answers;
    // The texts are taken at every answer, not once at the end, so a live value that shows only
    // briefly between two answers is caught as well.
    const auto tick = Register_Reply_Tick(QStringLiteral("test"), [&] { after_answers.push_back(texts()); });
    const long answers = engine->Answers();
    // Both counts are needed: the engine may have answered before the program has handled the
    // reply and run the tick.
    ASSERT_TRUE(Wait_Until([&] { return engine->Answers() >= answers + 8 && after_answers.size() >= 8; }, 20000));
    for (const QStringList& shown : after_answers)
        EXPECT_EQ(shown, replayed);
    // Moving through the file shows the sample there, and the answers keep it.
    v.UpDown_OSC_FromFile_1->Step(Up_Down_Button::Up);
    ASSERT_EQ(v.Edit_OSC_RPM->text(), QStringLiteral("1235"));
    // Counting starts again after the step, so the three answers waited for come while the second
    // sample is shown.
    const long moved_at = engine->Answers();
    ASSERT_TRUE(Wait_Until([&] { return engine->Answers() >= moved_at + 3; }, 20000));
    EXPECT_EQ(v.Edit_OSC_RPM->text(), QStringLiteral("1235"));

    // Clear ends the replay: the live values come back.
    v.Button_OSC_Clear->click();
    EXPECT_TRUE(Wait_Until(
        [&] { return RPM_Current > 0 && v.Edit_OSC_RPM->text() == QString::number(RPM_Current); }, 10000));
}

// Every test above runs once for each of the two ECU families, since the live values reach the
// page through different classes.
INSTANTIATE_TEST_SUITE_P(Both, OSC_On_ECU,
                         ::testing::Values(Family{test_support::Class_Chain, "2.20"},
                                           Family{test_support::Class_Script, "2.58"}),
                         [](const auto& info) {
                             // The returned word ends the test's name and has to differ between
                             // the instances.
                             return info.param.cls == test_support::Class_Chain ? "Chain" : "Script";
                         });

// Without an ECU: the page's files and settings.
class OSC_Page : public Neutral_Window_Test {
protected:
    // Sample n has the speed 1000 + n, so the speed edit gives the position in the file. The
    // temperature is -100 tenths, shown as "-10.0".
    void Write_Samples(const QString& name, int count)
    {
        QByteArray bytes;
        for (int n = 0; n < count; ++n) {
            OSC_Sample s{};
            s[OSC_Word_RPM] = static_cast<std::int16_t>(1000 + n);
            s[OSC_Word_TempVap] = static_cast<std::int16_t>(-100);
            bytes += OSC_Sample_Encode(s);
        }
        Write_File(name, bytes);
    }
};

TEST_F(OSC_Page, Two_Files_Replay_Overlaid_Until_Clear)
{
    // The files differ in length so that the tests of the last index can tell which of them sets
    // the end.
    Write_Samples(QStringLiteral("osc/long.osc"), 100);
    Write_Samples(QStringLiteral("osc/short.osc"), 50);
    Neutral_Host_Window& w = Start();
    Osc_View& v = w.OSC;
    Scripted_Dialogs dialogs;
    dialogs.Answer_Path(Path(QStringLiteral("osc/long.osc")));
    v.Button_OSC_FromFile->click();
    EXPECT_EQ(v.Edit_OSC_FileName_1->text(), QStringLiteral("long"));
    // The maximum is the number of samples, 100, and not the index of the last one.
    EXPECT_EQ(v.TrackBar_OSC_1->maximum(), 100);
    // A replay and a live run share the screen, so Start and Record are greyed while a file is
    // loaded. The "both" box needs two files and stays greyed after the first.
    EXPECT_FALSE(v.Button_OSC_StartStop->isEnabled());
    EXPECT_FALSE(v.Button_OSC_Record->isEnabled());
    EXPECT_FALSE(v.CheckBox_OSC_File_Both->isEnabled());
    EXPECT_EQ(v.Edit_OSC_RPM->text(), QStringLiteral("1000"));
    EXPECT_EQ(v.Edit_OSC_TempVap->text(), QStringLiteral("-10.0"));

    // Pressing a name edit chooses its slot, and the next file opened goes into that slot. Without
    // the press the short file would not land in slot 2.
    Press(v.Edit_OSC_FileName_2);
    EXPECT_EQ(OSC_File_Slot, 2);
    dialogs.Answer_Path(Path(QStringLiteral("osc/short.osc")));
    v.Button_OSC_FromFile->click();
    EXPECT_EQ(v.Edit_OSC_FileName_2->text(), QStringLiteral("short"));
    EXPECT_EQ(v.TrackBar_OSC_2->maximum(), 50);
    EXPECT_TRUE(v.CheckBox_OSC_File_Both->isEnabled());
    // Slot 2 is chosen: its first sample goes to the edits, its traces start after it.
    EXPECT_EQ(OSC_Last_Index, 48);

    // Stepping through file 1 also makes slot 1 the chosen one, so the edits change from the short
    // file to sample 1 of the long one, with the speed 1001.
    v.UpDown_OSC_FromFile_1->Step(Up_Down_Button::Up);
    EXPECT_EQ(v.TrackBar_OSC_1->value(), 1);
    EXPECT_EQ(OSC_File_Slot, 1);
    EXPECT_EQ(v.Edit_OSC_RPM->text(), QStringLiteral("1001"));
    EXPECT_EQ(OSC_Last_Index, 49) << "both end where the shorter file ends";

    // Slot 0 means that none is chosen, and a last index of -1 means an empty screen. Clear has to
    // undo both slots, whichever was chosen.
    v.Button_OSC_Clear->click();
    EXPECT_EQ(OSC_File_Slot, 0);
    EXPECT_FALSE(OSC_File_1_Loaded || OSC_File_2_Loaded);
    EXPECT_TRUE(v.Button_OSC_StartStop->isEnabled());
    EXPECT_FALSE(v.TrackBar_OSC_1->isEnabled());
    EXPECT_TRUE(v.Edit_OSC_FileName_2->text().isEmpty());
    EXPECT_EQ(OSC_Last_Index, -1);
}

// The loaded file leaves samples behind that a later live screen must not pick up. The run is
// started and stopped without an engine, so whatever then appeared on the screen could come only
// from the old record.
TEST_F(OSC_Page, After_Clear_A_Live_Screen_Is_Never_Read_From_The_Last_Record)
{
    Write_Samples(QStringLiteral("osc/old.osc"), 100);
    Neutral_Host_Window& w = Start();
    Osc_View& v = w.OSC;
    Scripted_Dialogs dialogs;
    dialogs.Answer_Path(Path(QStringLiteral("osc/old.osc")));
    v.Button_OSC_FromFile->click();
    ASSERT_TRUE(OSC_Replaying());
    ASSERT_GE(OSC_Last_Index, 0);

    v.Button_OSC_Clear->click();
    v.Button_OSC_StartStop->click();
    ASSERT_TRUE(v.Button_OSC_StartStop->Down());
    EXPECT_FALSE(OSC_Replaying());
    v.Button_OSC_StartStop->click();
    EXPECT_FALSE(OSC_Replaying()) << "a stopped live screen is no replay";
    // A new scale rebuilds the stopped live screen empty, not from the old file.
    v.UpDown_OSC_Scale_RPM->Step(Up_Down_Button::Down);
    EXPECT_EQ(OSC_Last_Index, -1);
    // 1000 is the speed of the old file's first sample, the one its replay put into this edit.
    EXPECT_NE(v.Edit_OSC_RPM->text(), QStringLiteral("1000"));
}

TEST_F(OSC_Page, A_Name_Edit_Drops_Only_An_Osc_Extension)
{
    struct Case {
        const char* file;
        const char* shown;
    };
    // The extension is matched without regard to case. Another extension stays in the name, and so
    // does a short name that has none.
    for (const Case c : {Case{"osc/trip.osc", "trip"}, Case{"osc/trip.OSC", "trip"}, Case{"osc/trip.bin", "trip.bin"},
                         Case{"osc/ab", "ab"}}) {
        Write_Samples(QLatin1String(c.file), 3);
        Neutral_Host_Window& w = Start();
        Scripted_Dialogs dialogs;
        dialogs.Answer_Path(Path(QLatin1String(c.file)));
        w.OSC.Button_OSC_FromFile->click();
        EXPECT_EQ(w.OSC.Edit_OSC_FileName_1->text(), QLatin1String(c.shown)) << c.file;
    }
}

TEST_F(OSC_Page, A_Record_File_That_Cannot_Be_Deleted_Is_Reported_And_Nothing_Records)
{
    // A folder full of files by the record's name: no user can delete it as a file.
    Write_File(QStringLiteral("rec/old.osc/inside"), "kept");
    Neutral_Host_Window& w = Start();
    Osc_View& v = w.OSC;
    test_support::Message_Capture messages;
    Scripted_Dialogs dialogs;
    dialogs.Answer_Path(Path(QStringLiteral("rec/old.osc")));
    // Yes asks for the old file to be deleted first. That fails here, and the failure must end the
    // arming instead of going on to record.
    dialogs.Answer(Dialog_Answer::Yes);
    v.Button_OSC_Record->click();
    ASSERT_EQ(dialogs.Questions.size(), 2u);
    ASSERT_EQ(messages.Texts.size(), 1);
    // The message starts with the path; the rest is left open, since the reason's wording is not
    // fixed here.
    EXPECT_TRUE(messages.Texts[0].startsWith(Path(QStringLiteral("rec/old.osc")) + QStringLiteral(": ")))
        << messages.Texts[0].toStdString();
    // The button and the flag behind it are checked separately, as the button could spring back
    // while recording stayed armed.
    EXPECT_FALSE(v.Button_OSC_Record->Down());
    EXPECT_FALSE(OSC_Record_Down);
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("rec/old.osc/inside"))));
}

// Both record dialogs open in a folder that is there: the one chosen last,
// else the record folder under the work folder, made for them.
TEST_F(OSC_Page, Record_Dialogs_Open_In_The_Record_Folder_Unless_Another_Was_Chosen)
{
    struct Case {
        const char* chosen;  // folder in the settings, under the work folder; null: the default
        bool made;           // the chosen folder exists
        const char* opened;  // where the dialogs open, under the work folder
    };
    // In the last case a folder is set but does not exist, so the dialogs fall back to the default
    // one instead of opening nowhere.
    for (const Case c : {Case{nullptr, false, "Oscilloscope"}, Case{"trips", true, "trips"},
                         Case{"gone", false, "Oscilloscope"}}) {
        SCOPED_TRACE(c.chosen ? c.chosen : "default");
        // The default folder is removed before each turn. The check below that it is a directory
        // then proves that it was made for the dialogs.
        QDir(Path(QStringLiteral("Oscilloscope"))).removeRecursively();
        Neutral_Host_Window& w = Start();
        if (c.chosen)
            Settings->OSC_File_Path = Path(QLatin1String(c.chosen));
        if (c.made) {
            ASSERT_TRUE(QDir().mkpath(Settings->OSC_File_Path));
        }
        const QString expected = Path(QLatin1String(c.opened));
        Scripted_Dialogs dialogs;
        // No answer is queued, so both dialogs end without a path. That is enough, as only the
        // folder they were asked to open in matters.
        w.OSC.Button_OSC_Record->click();  // cancelled
        w.OSC.Button_OSC_FromFile->click();
        ASSERT_EQ(dialogs.Questions.size(), 2u);
        for (const auto& asked : dialogs.Questions) {
            // Absolute paths are compared so that a trailing slash or a relative form makes no
            // difference.
            EXPECT_EQ(QDir(asked.Request.Folder).absolutePath(), QDir(expected).absolutePath());
            EXPECT_TRUE(QFileInfo(asked.Request.Folder).isDir()) << asked.Request.Folder.toStdString();
        }
        EXPECT_FALSE(w.OSC.Button_OSC_Record->Down());
    }
}

// Greyed, Record's hint says why; enabled again, it is Record's own hint.
TEST_F(OSC_Page, A_Greyed_Record_Says_Why_In_Its_Hint)
{
    Write_Samples(QStringLiteral("osc/trip.osc"), 10);
    Neutral_Host_Window& w = Start();
    Osc_View& v = w.OSC;
    // The hints must be switched on and applied before the first comparison, because with hints
    // off the tool tip is empty.
    Settings->Show_Hint = true;
    Lang_Page_Hints();
    Apply_Show_Hint();
    // The expected hint is built from the English text of the key, so rewording a text does not
    // break the test.
    const auto hint = [](const char* key) { return Hint_Text(QString(), English_Text(QLatin1String(key))); };
    const QString own = hint("Button_OSC_Record_Hint");
    ASSERT_EQ(v.Button_OSC_Record->toolTip(), own);

    // Record has two reasons to be greyed, each with a hint of its own: a live run here, and a
    // loaded file further down. When either ends, the button's own hint must return.
    v.Button_OSC_StartStop->click();
    ASSERT_FALSE(v.Button_OSC_Record->isEnabled());
    EXPECT_EQ(v.Button_OSC_Record->toolTip(), hint("Button_OSC_Record_Running_Hint"));
    // The language's texts applied again keep the reason while it holds.
    Lang_Page_Hints();
    EXPECT_EQ(v.Button_OSC_Record->toolTip(), hint("Button_OSC_Record_Running_Hint"));
    v.Button_OSC_StartStop->click();
    EXPECT_EQ(v.Button_OSC_Record->toolTip(), own);

    Scripted_Dialogs dialogs;
    dialogs.Answer_Path(Path(QStringLiteral("osc/trip.osc")));
    v.Button_OSC_FromFile->click();
    ASSERT_FALSE(v.Button_OSC_Record->isEnabled());
    EXPECT_EQ(v.Button_OSC_Record->toolTip(), hint("Button_OSC_Record_Replay_Hint"));
    v.Button_OSC_Clear->click();
    EXPECT_EQ(v.Button_OSC_Record->toolTip(), own);

    // Hints off: none, greyed or not.
    Settings->Show_Hint = false;
    Apply_Show_Hint();
    v.Button_OSC_StartStop->click();
    EXPECT_TRUE(v.Button_OSC_Record->toolTip().isEmpty());
    // Start is clicked again so that the live run does not outlast the test.
    v.Button_OSC_StartStop->click();
}

// Start and Record look pressed while down, greyed or not: a darker face in a
// sunken edge, dark on top, light at the bottom.
TEST_F(OSC_Page, Start_And_Record_Look_Pressed_While_Down_Even_When_Greyed)
{
    Neutral_Host_Window& w = Start();
    Show(w);
    // Brightness goes from 0, black, to 255, white, so the limits below are steps on that scale
    // and hold for any colours of the face.
    const auto grey = [](const QImage& image, int x, int y) { return qGray(image.pixel(x, y)); };
    for (Speed_Button* button : {w.OSC.Button_OSC_StartStop, w.OSC.Button_OSC_Record}) {
        for (const bool enabled : {true, false}) {
            SCOPED_TRACE(button->objectName().toStdString() + (enabled ? " enabled" : " greyed"));
            button->setEnabled(enabled);
            button->Set_Down(false);
            // Both pictures are taken with the same enabled state, so any difference comes from
            // the button being down.
            const QImage up = button->grab().toImage();
            button->Set_Down(true);
            const QImage down = button->grab().toImage();
            button->Set_Down(false);
            const int h = down.height();
            // Three points are compared: the face near the left edge at half height, clear of the
            // caption, and the top and bottom edges at mid width. Down, the face must be at least
            // 20 darker than up, and the top at least 60 darker than the bottom.
            const int mid = down.width() / 2;
            // Face beside the caption.
            EXPECT_LE(grey(down, 3, h / 2), grey(up, 3, h / 2) - 20);
            // Sunken: the top edge well darker than the bottom one.
            EXPECT_LE(grey(down, mid, 1), grey(down, mid, h - 1) - 60);
        }
        button->setEnabled(true);
    }
}

// The chosen path does not exist when it is opened. A failed load must leave the page as it was,
// or Start would stay greyed with no file to clear.
TEST_F(OSC_Page, A_File_Gone_Before_It_Opens_Leaves_Start_Enabled)
{
    Neutral_Host_Window& w = Start();
    Scripted_Dialogs dialogs;
    dialogs.Answer_Path(Path(QStringLiteral("osc/none.osc")));
    w.OSC.Button_OSC_FromFile->click();
    EXPECT_TRUE(w.OSC.Button_OSC_StartStop->isEnabled());
    EXPECT_FALSE(OSC_File_1_Loaded);
}

// From file and Record take only regular files: a FIFO would hang the program
// (and SIGTERM with it), a link to a device is no record and takes none.
TEST_F(OSC_Page, From_File_Refuses_A_Fifo_Or_A_Device_With_A_Message)
{
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("osc"))));
    const QString fifo = Path(QStringLiteral("osc/fifo.osc"));
    // Opening a FIFO for reading waits until someone opens it for writing, and nobody does here.
    // The type of the file therefore has to be checked before it is opened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = Path(QStringLiteral("osc/zero.osc"));
    // Reading /dev/zero never comes to an end. It is reached through a link, so the check has to
    // look at the target and not only at the name.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    Neutral_Host_Window& w = Start();
    Osc_View& v = w.OSC;
    for (const QString& path : {fifo, zero}) {
        SCOPED_TRACE(path.toStdString());
        test_support::Message_Capture messages;
        Scripted_Dialogs dialogs;
        dialogs.Answer_Path(path);
        // The guard has to exist before the click, since a blocked open would not return to the
        // test. Fired then tells whether it had to step in.
        test_support::Hang_Guard guard("From file", {fifo});
        v.Button_OSC_FromFile->click();
        EXPECT_FALSE(guard.Fired());
        EXPECT_FALSE(OSC_File_1_Loaded);
        EXPECT_TRUE(v.Button_OSC_StartStop->isEnabled());
        EXPECT_FALSE(v.TrackBar_OSC_1->isEnabled());
        ASSERT_EQ(messages.Texts.size(), 1);
        EXPECT_TRUE(messages.Texts[0].contains(path) && messages.Texts[0].contains(QStringLiteral("not a regular file")))
            << messages.Texts[0].toStdString();
    }
    // A link to a regular record file is replayed.
    Write_Samples(QStringLiteral("osc/real.osc"), 10);
    // For replay the target decides, so a link to a regular file is accepted. Recording is
    // stricter and takes no link, as the next test shows.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("osc/real.osc")), Path(QStringLiteral("osc/link.osc"))));
    Scripted_Dialogs dialogs;
    dialogs.Answer_Path(Path(QStringLiteral("osc/link.osc")));
    v.Button_OSC_FromFile->click();
    EXPECT_TRUE(OSC_File_1_Loaded);
    EXPECT_EQ(v.TrackBar_OSC_1->maximum(), 10);
}

TEST_F(OSC_Page, Recording_Is_Armed_Only_On_A_Regular_File_At_Its_Own_Path)
{
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("rec"))));
    // The target of the link lies outside the work folder but in a temporary one, so the test
    // touches no real file of the user.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString outside = home.filePath(QStringLiteral(".bashrc"));
    test_support::Write_Bytes(outside, "alias ll='ls -l'\n");
    const QString fifo = Path(QStringLiteral("rec/fifo.osc"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = Path(QStringLiteral("rec/zero.osc"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString link = Path(QStringLiteral("rec/link.osc"));
    // The target is a regular file, so only a check of the path itself can tell that it is a link.
    ASSERT_TRUE(QFile::link(outside, link));
    Neutral_Host_Window& w = Start();
    Osc_View& v = w.OSC;
    // "No - save in old file" would append to what is there: refused at once.
    for (const QString& path : {fifo, zero, link}) {
        SCOPED_TRACE(path.toStdString());
        test_support::Message_Capture messages;
        Scripted_Dialogs dialogs;
        dialogs.Answer_Path(path);
        dialogs.Answer(Dialog_Answer::No);
        test_support::Hang_Guard guard("Record", {fifo});
        v.Button_OSC_Record->click();
        EXPECT_FALSE(guard.Fired());
        ASSERT_EQ(dialogs.Questions.size(), 2u) << "the file exists: the question comes first";
        EXPECT_FALSE(v.Button_OSC_Record->Down());
        EXPECT_FALSE(OSC_Record_Down);
        // One message for each path: the refusal is reported once, after the question has been
        // answered.
        ASSERT_EQ(messages.Texts.size(), 1);
        EXPECT_TRUE(messages.Texts[0].contains(path) && messages.Texts[0].contains(QStringLiteral("only a regular file")))
            << messages.Texts[0].toStdString();
    }
    // "Yes - create new file" takes the link away, not what it points at.
    Scripted_Dialogs dialogs;
    dialogs.Answer_Path(link);
    dialogs.Answer(Dialog_Answer::Yes);
    v.Button_OSC_Record->click();
    EXPECT_TRUE(v.Button_OSC_Record->Down());
    // Both checks are needed: exists() follows a link and is also false for one whose target is
    // missing, while isSymLink() looks at the link itself.
    EXPECT_FALSE(QFileInfo(link).exists() || QFileInfo(link).isSymLink());
    EXPECT_EQ(test_support::Read_Bytes(outside), QByteArray("alias ll='ls -l'\n"));
    // Record is released so that it does not stay armed after the test.
    v.Button_OSC_Record->click();
}

TEST_F(OSC_Page, Presets_Per_Slot_And_Both)
{
    Neutral_Host_Window& w = Start();
    Osc_View& v = w.OSC;
    // The names are crossed: the vaporizer's box belongs to the setting called DegGas. Settings
    // files depend on this pairing, so straightening it would swap the two temperatures for
    // existing users.
    EXPECT_EQ(v.CheckBox_OSC_TempVap->isChecked(), Settings->OSC_View_DegGas);
    v.CheckBox_OSC_TempVap->setChecked(true);
    EXPECT_TRUE(Settings->OSC_View_DegGas) << "the vaporizer box keeps the DegGas key";
    EXPECT_FALSE(Settings->OSC_View_DegVap);

    // Slot 2 has its own selection; with "both" ticked it is copied to slot 1.
    OSC_File_1_Loaded = OSC_File_2_Loaded = false;
    Press(v.Edit_OSC_FileName_2);
    ASSERT_EQ(OSC_File_Slot, 2);
    // The settings hold the selection of slot 1, so a change in slot 2 leaves the Gas key as it
    // was.
    v.CheckBox_OSC_Gas->setChecked(false);
    EXPECT_FALSE(OSC_View_2[OSC_Gas]);
    EXPECT_TRUE(Settings->OSC_View_Gas);
    // No files are loaded, so the box is greyed and has to be enabled by hand before it can be
    // ticked.
    v.CheckBox_OSC_File_Both->setEnabled(true);
    v.CheckBox_OSC_File_Both->setChecked(true);
    // The whole selection of slot 2 is copied, not just the box that changed: Gas, unticked
    // earlier in slot 2 only, now goes off in slot 1 too.
    v.CheckBox_OSC_Petrol->setChecked(false);
    EXPECT_FALSE(Settings->OSC_View_Petrol) << "both: unticking in slot 2 unticks slot 1";
    EXPECT_FALSE(Settings->OSC_View_Gas);

    // Showing the settings changes no stored flag.
    const auto before = OSC_View_Of(1);
    Run_Hook(View_Steps.OSC_Show_Settings);
    EXPECT_EQ(OSC_View_Of(1), before);
}

TEST_F(OSC_Page, Scales_And_Time_Base_From_The_Controls)
{
    Neutral_Host_Window& w = Start();
    Osc_View& v = w.OSC;
    EXPECT_EQ(v.Image_OSC->height(), 303);
    EXPECT_EQ(v.TrackBar_OSC_Step_Grid->value(), 4);
    EXPECT_EQ(v.Edit_OSC_One_Pixel->text(), QStringLiteral("1"));
    // The time base sets both how many samples fit on the screen and the time one pixel stands
    // for: at step 1 that is 10 samples and 0.1, while step 4 gives 1.
    v.TrackBar_OSC_Step_Grid->setValue(1);
    EXPECT_EQ(Settings->OSC_Step_Grid, 1);
    EXPECT_EQ(OSC_Capacity, 10);
    EXPECT_EQ(v.Edit_OSC_One_Pixel->text(), QStringLiteral("0.1"));
    v.UpDown_OSC_Scale_Degree->Step(Up_Down_Button::Up);
    // The maximum is kept in tenths of a degree, so 1010 is shown as 101. The bar scale below is
    // in hundredths, where 190 is shown as 1.9.
    EXPECT_EQ(Settings->OSC_Max_Deg, 1010);
    EXPECT_EQ(v.Edit_OSC_Scale_Degree->text(), QStringLiteral("101"));
    v.UpDown_OSC_Scale_Bar->Step(Up_Down_Button::Down);
    EXPECT_EQ(Settings->OSC_Max_Bar, 190);
    EXPECT_EQ(v.Edit_OSC_Scale_Bar->text(), QStringLiteral("1.9"));
    v.UpDown_OSC_Scale_RPM->Step(Up_Down_Button::Down);
    // The scale is 270 divided by the value at full scale, so at 7900 a speed of 3950 comes to
    // 135, half the height.
    EXPECT_DOUBLE_EQ(OSC_Set_1[OSC_RPM].Scale, 270.0 / 7900);
}

// A live run draws only what each answer changed into the page's picture; the
// picture is still the one a full redraw of the same samples gives, across the
// scroll at the screen's end, a new scale, a trace and the grid switched off,
// and Stop.
TEST_F(OSC_Page, A_Live_Screen_Drawn_Answer_By_Answer_Is_Its_Full_Redraw)
{
    Neutral_Host_Window& w = Start();
    Osc_View& v = w.OSC;
    for (QCheckBox* box : {v.CheckBox_OSC_RPM, v.CheckBox_OSC_Gas, v.CheckBox_OSC_TempGas, v.CheckBox_OSC_Liambda,
                           v.CheckBox_OSC_View_Grid})
        box->setChecked(true);
    v.TrackBar_OSC_Step_Grid->setValue(6);
    v.Button_OSC_StartStop->click();
    ASSERT_TRUE(v.Button_OSC_StartStop->Down());
    // The counter runs on through all calls of answers, so the values continue across the changes
    // between them instead of starting again.
    long i = 0;
    const auto answers = [&](int count) {
        for (int k = 0; k < count; ++k, ++i) {
            // The values jump widely between answers, which gives long strokes that cross the grid
            // and the other traces. The gas temperature changes only once in 25 answers, which
            // adds flat stretches.
            RPM_Current = static_cast<std::int32_t>(700 + (i * 389) % 7600);
            Gas_Time_Avg_10 = static_cast<std::int32_t>((i * 7919) % 2600);
            TempGas_Current = static_cast<std::int32_t>(-300 + (i / 25) * 37 % 1500);
            Liambda_Current = static_cast<std::int32_t>((i * 53) % 101);
            // The decoder's variables are set by hand and the sample is added directly, so the
            // test needs no ECU and no timing.
            OSC_Add_Sample_Draw();
        }
        QCoreApplication::processEvents();
    };
    const auto same_as_full_redraw = [&](const char* when) {
        // The copy is taken first because the redraw draws into the page's own picture. The run
        // then goes on from the redrawn picture, so each comparison covers the answers since the
        // one before.
        const QImage shown = v.Image_OSC->Picture().copy();
        View_Steps.OSC_Redraw_Axes();
        EXPECT_EQ(v.Image_OSC->Picture(), shown) << when;
    };
    // 40 answers more than the screen holds, so the scroll at its end happens within the first
    // comparison.
    answers(OSC_Capacity + 40);
    same_as_full_redraw("past a full screen");
    v.UpDown_OSC_Scale_RPM->Step(Up_Down_Button::Down);
    answers(30);
    same_as_full_redraw("after a new scale");
    v.CheckBox_OSC_Gas->setChecked(false);
    v.CheckBox_OSC_View_Grid->setChecked(false);
    // More than a full screen again, so that every sample shown was added without the gas trace
    // and the grid.
    answers(OSC_Capacity + 5);
    same_as_full_redraw("without the gas trace and the grid");
    v.Button_OSC_StartStop->click();
    same_as_full_redraw("after Stop");
}

// Every scale label and unit text keeps to its column: the rpm labels left of
// the plot, the bar labels left of the right ticks, the degrees right of them.
TEST_F(OSC_Page, Axis_Texts_Keep_To_Their_Columns_At_Every_Scale)
{
    Neutral_Host_Window& w = Start();
    Osc_View& v = w.OSC;
    // The first set has long labels at large maxima, the second very small maxima, the third
    // uneven values between them.
    const struct {
        int Rpm, Bar, Deg, Ms;
    } scales[] = {{8000, 255, 1540, 32}, {500, 1, 1, 1}, {7900, 190, 1010, 17}};
    for (const auto& scale : scales) {
        SCOPED_TRACE(scale.Rpm);
        v.UpDown_OSC_Scale_RPM->Set_Position(scale.Rpm);
        v.UpDown_OSC_Scale_Bar->Set_Position(scale.Bar);
        v.UpDown_OSC_Scale_Degree->Set_Position(scale.Deg);
        v.UpDown_OSC_Scale_mls->Set_Position(scale.Ms);
        // The settings are written as well as the controls, so the scale is exactly the one listed
        // even if a control limits or rounds its position. The hook then brings the page in line
        // with them.
        Settings->OSC_Max_RPM = scale.Rpm;
        Settings->OSC_Max_Bar = scale.Bar;
        Settings->OSC_Max_Deg = scale.Deg;
        Settings->OSC_Max_mls = scale.Ms;
        Run_Hook(View_Steps.OSC_Show_Settings);
        const std::vector<OSC_Axis_Text> texts = OSC_Axis_Texts(v.Image_OSC->width());
        // One font serves all the texts, so the longest one in the narrowest column decides its
        // size. The lower limit of 9 pixels keeps that from being met by shrinking the text until
        // it cannot be read.
        const QFont font = OSC_Axis_Font(QApplication::font(), texts);
        EXPECT_GE(QFontInfo(font).pixelSize(), 9) << "legible";
        const QFontMetrics fm(font);
        for (const OSC_Axis_Text& t : texts)
            EXPECT_LE(fm.horizontalAdvance(t.Text), t.Room) << t.Text.toStdString() << " at x " << t.X;
        // The four-digit rpm labels end before the plot.
        for (const OSC_Axis_Text& t : texts) {
            // The labels at x 24 are the four-digit speeds. Fitting the room is not enough for
            // them: the room itself has to end left of the plot.
            if (t.X == 24) {
                EXPECT_LT(t.X + t.Room, OSC_Plot_Left);
            }
        }
    }
}

// The Settings page's Save writes them with the rest, as a program's exit does.
TEST_F(OSC_Page, Its_Keys_Are_Saved_In_The_Settings_File_In_Order_With_Remarks)
{
    Neutral_Host_Window& w = Start();
    // Two values are changed first, so the save has something from this page to write. The button
    // belongs to the Settings page, which shows that one save covers both pages.
    w.OSC.UpDown_OSC_Scale_mls->Step(Up_Down_Button::Down);
    w.OSC.CheckBox_OSC_RPM->setChecked(true);
    w.STG.Button_INI_Save->click();
    test_support::Expect_OSC_Keys_In_Order(Path(QStringLiteral("ZelmarGAS.ini")));
}

}  // namespace
