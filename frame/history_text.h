#pragma once
// The version-history file "History.ver" of the work folder, as lines. It is
// text from outside (copied with the program, edited by hand), so any bytes
// must give lines.

#include <QByteArray>
#include <QStringList>

// The lines of a history file as they are (single-byte code page text, or
// UTF-8 when it is that); an empty file has no lines.
QStringList History_Lines(const QByteArray& bytes);
