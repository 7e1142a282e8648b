#pragma once
// A private work folder for a fuzz binary, with a temperature table file in it,
// removed again when the binary ends. Messages for the user and warnings go to
// the log when no window is bound; thousands of refused inputs would bury a
// sanitizer's report there, so only critical messages are shown.
//
// With in_memory the folder's files are kept in memory (frame/regular_file.h):
// the program's own readers and savers work on bytes, without a disk write and
// flush per save, and the target writes its input with Put.

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

#include <unistd.h>

#include "platform/regular_file.h"
#include "frame/work_paths.h"

struct Fuzz_Work_Folder {
    int argc = 1;
    char name[16] = "fuzz";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    QString folder;

    Memory_Files memory;

    // table_step: entry i of the table is i * table_step (any 16-bit pattern will do).
    Fuzz_Work_Folder(const char* tag, int table_step, bool in_memory = false)
        : folder(QDir::tempPath() + QStringLiteral("/zelmar_%1_fuzz_%2").arg(QLatin1String(tag)).arg(::getpid()))
    {
        qInstallMessageHandler(Only_Critical);
        QDir().mkpath(folder);
        Work_Paths_Init(folder, folder + QStringLiteral("/ZelmarGAS"));
        QByteArray bytes;
        for (int i = 0; i < 1024; ++i)
            bytes.append(static_cast<char>(i * table_step)).append(static_cast<char>(i >> 2));
        if (in_memory) {
            memory.Folder = QDir::cleanPath(folder);
            Use_Memory_Files(&memory);
            Put(Table_File_Name, bytes);
            return;
        }
        QFile table(Table_File_Name);
        if (table.open(QIODevice::WriteOnly))
            table.write(bytes);
    }
    ~Fuzz_Work_Folder()
    {
        Use_Memory_Files(nullptr);
        QDir(folder).removeRecursively();
    }

    // With in_memory: the file at path (below the folder) now holds bytes,
    // or is gone (Remove).
    void Put(const QString& path, const QByteArray& bytes) { memory.Files[QDir::cleanPath(path)] = bytes; }
    void Remove(const QString& path) { memory.Files.erase(QDir::cleanPath(path)); }
    // Its bytes; empty when there is none.
    QByteArray Get(const QString& path) const
    {
        const auto found = memory.Files.find(QDir::cleanPath(path));
        return found == memory.Files.end() ? QByteArray() : found->second;
    }

    static void Only_Critical(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
};
