#pragma once
// A program started with its settings file, or the language file its settings
// name, as something by that name it cannot read: the cases, the files for a
// program of that name, and what must still be there after its exit.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "frame/key_file.h"
#include "frame/views/message_popups.h"
#include "support/qt_wait.h"
#include "support/test_files.h"

namespace test_support {

enum class Start_File { Settings, Language };

struct Unreadable_Start_Case {
    Start_File file;
    Unreadable_Kind kind;
};

inline const Unreadable_Start_Case Unreadable_Start_Cases[] = {
    {Start_File::Settings, Unreadable_Kind::Folder},   {Start_File::Settings, Unreadable_Kind::Fifo},
    {Start_File::Settings, Unreadable_Kind::Oversized}, {Start_File::Settings, Unreadable_Kind::Zero_Link},
    {Start_File::Language, Unreadable_Kind::Folder},   {Start_File::Language, Unreadable_Kind::Fifo},
    {Start_File::Language, Unreadable_Kind::Oversized}, {Start_File::Language, Unreadable_Kind::Zero_Link},
};

inline std::string Unreadable_Start_Name(const Unreadable_Start_Case& c)
{
    return std::string(c.file == Start_File::Settings ? "Settings_" : "Language_") + Unreadable_Kind_Name(c.kind);
}

// The path of the file the case makes unreadable, in work (ending without '/').
inline QString Unreadable_Start_Path(const Unreadable_Start_Case& c, const QString& work, const QString& program)
{
    return c.file == Start_File::Settings ? work + QLatin1Char('/') + program + QStringLiteral(".ini")
                                          : work + QStringLiteral("/Language/Polski.lng");
}

// Lays out the work folder: the settings file, or settings naming Polski with
// its language file, made unreadable.
inline void Make_Unreadable_Start(const Unreadable_Start_Case& c, const QString& work, const QString& program)
{
    if (c.file == Start_File::Language) {
        ASSERT_TRUE(QDir().mkpath(work + QStringLiteral("/Language")));
        Write_Bytes(work + QLatin1Char('/') + program + QStringLiteral(".ini"),
                    "Language           Polski {Language}\r\n");
    }
    Make_Unreadable(Unreadable_Start_Path(c, work, program), c.kind);
}

// The thing by that name is still what the case made.
inline void Expect_Left_As_It_Was(const Unreadable_Start_Case& c, const QString& path)
{
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    switch (c.kind) {
    case Unreadable_Kind::Folder:
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        break;
    case Unreadable_Kind::Fifo:
        EXPECT_TRUE(S_ISFIFO(info.st_mode));
        break;
    case Unreadable_Kind::Oversized:
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_size, qint64(100) * 1024 * 1024);
        break;
    case Unreadable_Kind::Zero_Link:
        EXPECT_TRUE(S_ISLNK(info.st_mode));
        EXPECT_EQ(QFileInfo(path).symLinkTarget(), QStringLiteral("/dev/zero"));
        break;
    }
}

// What the word on the shown window says for the case.
inline QString Unreadable_Start_Word(const Unreadable_Start_Case& c)
{
    return c.file == Start_File::Settings ? QStringLiteral("default settings") : QStringLiteral("in English");
}

// The word fits its pop-up, laid out as the label lays it out (a path breaks
// after its '/'); with ZELMAR_WORDS_DUMP=DIR the pop-up is also written as
// DIR/<name>.png for a person to look at.
inline void Expect_Word_Fits(QWidget* popup, const std::string& name)
{
    for (const QLabel* label : popup->findChildren<QLabel*>()) {
        if (label->isVisible() && label->wordWrap() && !label->text().isEmpty()) {
            EXPECT_LE(label->heightForWidth(label->contentsRect().width()), label->contentsRect().height())
                << label->text().toStdString();
        }
    }
    const QString dump = qEnvironmentVariable("ZELMAR_WORDS_DUMP");
    if (!dump.isEmpty() && QDir().mkpath(dump))
        popup->grab().save(dump + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".png"));
}

// The program of that name in work, as its fixture starts, shows and ends it.
struct Program_Steps {
    QString Name;
    std::function<void()> Start;   // made, not shown
    std::function<void()> Show;
    std::function<void()> Finish;  // the exit runs
};

// The whole case: nothing told before the window shows, the word on it once
// it shows, naming the file and what the program does instead, fitting its
// pop-up; after the exit the thing is as it was, and a language's settings
// still name it.
inline void Expect_Told_And_Left_As_It_Was(const Unreadable_Start_Case& c, const QString& work,
                                           const Program_Steps& program)
{
    Make_Unreadable_Start(c, work, program.Name);
    const QString path = Unreadable_Start_Path(c, work, program.Name);
    program.Start();
    EXPECT_FALSE(Form_MsgOK != nullptr && Form_MsgOK->isVisible());
    program.Show();
    ASSERT_TRUE(Wait_Until([] { return Form_MsgOK != nullptr && Form_MsgOK->isVisible(); }, 5000));
    const QString text = Form_MsgOK->Label_MsgOK->text();
    EXPECT_TRUE(text.contains(path)) << text.toStdString();
    EXPECT_TRUE(text.contains(Unreadable_Start_Word(c))) << text.toStdString();
    Expect_Word_Fits(Form_MsgOK, program.Name.toStdString() + "_" + Unreadable_Start_Name(c));
    program.Finish();
    Expect_Left_As_It_Was(c, path);
    if (c.file == Start_File::Language) {
        const Key_File_Text settings = Parse_Key_File(Read_Bytes(work + QLatin1Char('/') + program.Name + QStringLiteral(".ini")));
        const qsizetype at = settings.Keys.indexOf(QStringLiteral("LANGUAGE"));
        ASSERT_GE(at, 0);
        EXPECT_EQ(settings.Values[at], QStringLiteral("Polski")) << "the choice stays";
    }
}

}  // namespace test_support
