#pragma once
// A car file's remarks come out in the language of the menus: English while
// English_Menu. Held while the keys are written; after it the language and
// its texts are the settings' again.

#include <QString>

#include "frame/language.h"
#include "frame/settings.h"

class Remark_Language {
public:
    Remark_Language() : saved_(Settings->Language)
    {
        if (Settings->English_Menu)
            Settings->Language = QStringLiteral("English");
        Lang_Load();
    }
    ~Remark_Language()
    {
        Lang_Release();
        Settings->Language = saved_;
    }
    Remark_Language(const Remark_Language&) = delete;
    Remark_Language& operator=(const Remark_Language&) = delete;

private:
    QString saved_;
};
