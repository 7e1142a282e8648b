#pragma once
// Reading and writing whole files as bytes in tests.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace test_support {

// The file's bytes; empty when it cannot be read.
QByteArray Read_Bytes(const QString& path);
// Writes the bytes, creating or replacing the file; fails the current test when it cannot.
void Write_Bytes(const QString& path, const QByteArray& bytes);
// Every file and folder below root (hidden ones too), relative to it, sorted:
// for "nothing else was created" checks.
QStringList Tree_Below(const QString& root);

}  // namespace test_support
