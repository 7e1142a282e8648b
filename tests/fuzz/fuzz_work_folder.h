#pragma once
// A private work folder for a fuzz binary, with a temperature table file in it,
// removed again when the binary ends. Messages for the user and warnings go to
// the log when no window is bound; thousands of refused inputs would bury a
// sanitizer's report there, so only critical messages are shown.

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

#include <unistd.h>

#include "frame/work_paths.h"

struct Fuzz_Work_Folder {
    int argc = 1;
    char name[16] = "fuzz";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    QString folder;

    // table_step: entry i of the table is i * table_step (any 16-bit pattern will do).
    Fuzz_Work_Folder(const char* tag, int table_step)
        : folder(QDir::tempPath() + QStringLiteral("/zelmar_%1_fuzz_%2").arg(QLatin1String(tag)).arg(::getpid()))
    {
        qInstallMessageHandler(Only_Critical);
        QDir().mkpath(folder);
        Work_Paths_Init(folder, folder + QStringLiteral("/ZelmarGAS"));
        QFile table(Table_File_Name);
        if (table.open(QIODevice::WriteOnly)) {
            QByteArray bytes;
            for (int i = 0; i < 1024; ++i)
                bytes.append(static_cast<char>(i * table_step)).append(static_cast<char>(i >> 2));
            table.write(bytes);
        }
    }
    ~Fuzz_Work_Folder() { QDir(folder).removeRecursively(); }

    static void Only_Critical(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
};
