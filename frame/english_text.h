#pragma once
// The built-in English language: the fallback for every language file and the
// whole text of the language "English". The common table is data, one file
// per program (the profile's English_Table, compiled in); six tool windows
// keep small tables of their own that both programs share.

#include <QString>
#include <span>
#include <vector>

// One row of a window's own table. Keys are ASCII; texts are UTF-8.
struct Default_Text_Pair {
    const char* key;
    const char* text;
};

// Sets result to the text of the first pair whose key equals key exactly;
// leaves result untouched when no pair holds the key.
void Find_Default_Text(std::span<const Default_Text_Pair> pairs, const QString& key, QString& result);

// The English text of key: the common table first (exact, case-sensitive),
// then the per-window tables in Window_Text_Tables() order; empty when none holds it.
QString English_Text(const QString& key);

struct English_Entry {
    QString key;
    QString text;
};

// The current program's common table in lookup order.
const std::vector<English_Entry>& English_Table();

// A per-window table as English_Text asks it after a miss in the common table.
struct Window_Text_Table {
    const char* name;
    void (*lookup)(const QString& key, QString& result);
    std::span<const Default_Text_Pair> (*pairs)();
};

// The six per-window tables in the order English_Text asks them.
std::span<const Window_Text_Table> Window_Text_Tables();
