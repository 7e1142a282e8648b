#pragma once
// Reading rules of a language file, on its raw bytes. Every rule works on ASCII
// bytes only, so the same rules hold for any single-byte code page and for UTF-8;
// the caller decodes keys and texts afterwards.

#include <QByteArray>
#include <QList>

struct Language_Entries {
    QList<QByteArray> keys;   // upper-cased (ASCII letters), in file order
    QList<QByteArray> texts;  // parallel to keys
};

// Line 1 is never an entry. CR LF, LF and CR end lines. Leading white space
// (blank and control bytes) goes; empty lines and lines starting with '{' are
// skipped. The key runs to the first blank (a tab does not end it) and the text
// is the rest; both are trimmed.
Language_Entries Parse_Language_File(const QByteArray& bytes);
