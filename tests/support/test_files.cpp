/*
 * Puts test folders into a known state and reads them back. The writing helpers check each step
 * with ASSERT macros, which end only the helper: the caller runs on unless it checks for a fatal
 * failure itself. Editing a car file is a full read, a change in memory and a full rewrite through
 * the two byte helpers.
 */
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace test_support {

// A missing file and an empty one look the same to the caller.
QByteArray Read_Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write_Bytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

const char* Unreadable_Kind_Name(Unreadable_Kind kind)
{
    switch (kind) {
    case Unreadable_Kind::Folder:
        return "Folder";
    case Unreadable_Kind::Fifo:
        return "Fifo";
    case Unreadable_Kind::Oversized:
        return "Oversized";
    case Unreadable_Kind::Zero_Link:
        return "Zero_Link";
    }
    return "";
}

void Make_Unreadable(const QString& path, Unreadable_Kind kind)
{
    switch (kind) {
    case Unreadable_Kind::Folder:
        ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
        return;
    case Unreadable_Kind::Fifo:
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
        return;
    case Unreadable_Kind::Oversized: {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        ASSERT_TRUE(file.write("Car_Model          Niva {}\r\n") > 0);
        // Extends the one key line to 104,857,600 bytes; the added part reads as zeros.
        ASSERT_TRUE(file.resize(qint64(100) * 1024 * 1024)) << path.toStdString();
        return;
    }
    case Unreadable_Kind::Zero_Link:
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)) << path.toStdString();
        return;
    }
}

void Set_Car_File_Keys(const QString& path, const QList<std::pair<QString, QString>>& keys)
{
    // Latin-1 maps each byte to one character, so bytes above 127 that no key touches come back
    // unchanged.
    QString text = QString::fromLatin1(Read_Bytes(path));
    ASSERT_FALSE(text.isEmpty()) << path.toStdString();
    for (const auto& [key, value] : keys) {
        // Matches the key at a line start, its spaces and the first word after them; the rest of
        // the line stays. With value 5, "Key    3 {}" becomes "Key 5 {}".
        const QRegularExpression line(QStringLiteral("^%1 +\\S+").arg(QRegularExpression::escape(key)),
                                      QRegularExpression::MultilineOption);
        if (line.match(text).hasMatch())
            text.replace(line, key + QLatin1Char(' ') + value);
        else
            text += key + QLatin1Char(' ') + value + QStringLiteral(" {}\r\n");
    }
    Write_Bytes(path, text.toLatin1());
}

QStringList Tree_Below(const QString& root)
{
    QStringList out;
    const QDir base(root);
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const QString&)> walk = [&](const QString& folder) {
        for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            out << base.relativeFilePath(info.filePath());
            if (info.isDir())
                walk(info.filePath());
        }
    };
    walk(root);
    out.sort();
    return out;
}

}  // namespace test_support
