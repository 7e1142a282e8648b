#pragma once
// Built-in English texts of the test-drive window, asked by English_Text
// after a miss in the common table.

#include <QString>
#include <span>

#include "frame/english_text.h"

// The window's own (key, English text) rows.
std::span<const Default_Text_Pair> Drive_Default_Pairs();

// Sets result to the window's English text of key; leaves it untouched for other keys.
void Drive_Default_Text(const QString& key, QString& result);
