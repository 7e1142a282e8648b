#pragma once
// Reading and writing whole files as bytes in tests.

#include <QByteArray>
#include <QString>
#include <QList>
#include <QStringList>

#include <utility>

namespace test_support {

// The file's bytes; empty when it cannot be read.
QByteArray Read_Bytes(const QString& path);
// Writes the bytes, creating or replacing the file; fails the current test when it cannot.
void Write_Bytes(const QString& path, const QByteArray& bytes);
// What a name in a copied folder may turn out to be instead of a file that can be read.
enum class Unreadable_Kind { Folder, Fifo, Oversized, Zero_Link };
const char* Unreadable_Kind_Name(Unreadable_Kind kind);
// Makes such an entry at path (an oversized file is sparse: it costs no disk);
// fails the current test when it cannot.
void Make_Unreadable(const QString& path, Unreadable_Kind kind);
// Every file and folder below root (hidden ones too), relative to it, sorted:
// for "nothing else was created" checks.
QStringList Tree_Below(const QString& root);
// A car file's keys given other values (key, value text), the rest of the
// file as it is; a key the file lacks is added at its end.
void Set_Car_File_Keys(const QString& path, const QList<std::pair<QString, QString>>& keys);

}  // namespace test_support
