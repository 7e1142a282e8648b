#include "frame/language.h"

#include <QDir>
#include <QHash>
#include <QLatin1String>
#include <QtDebug>

#include <vector>

#include "frame/english_text.h"
#include "frame/key_file.h"
#include "frame/language_file.h"
#include "platform/regular_file.h"
#include "frame/settings.h"
#include "frame/work_paths.h"
#include "platform/code_page.h"
#include "platform/state_reset.h"

QString Saved_Language;

namespace {

constexpr int Max_Language_Names = 20;  // "English" and 19 files; further files are not offered

const QLatin1String English_Name("English");

// The lists of one Lang_Load.
struct Loaded_Language {
    QStringList Lang_Keys;   // upper-cased, file order
    QStringList Lang_Texts;  // parallel to Lang_Keys
    QHash<QString, int> first_of;  // case-folded key -> its first entry
};

// Innermost load last, so that a load made inside another caller's load and
// released again leaves the caller's lists in place.
std::vector<Loaded_Language> loaded;

QStringList Language_File_Entries(const QString& folder)
{
    if (folder.isEmpty())
        return {};  // before start-up set the folder; QDir would take the current one
    const QDir dir(folder);
    // Sorted by name as a Windows folder lists them; Linux gives no useful order.
    QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    // Only what can be read as a language: a FIFO or a link to a device would never load.
    entries.removeIf([&dir](const QString& entry) { return !Is_Regular_File(dir.filePath(entry)); });
    return entries;
}

// The file of a listed language, found without regard to letter case. A listed
// name is the base name of a file of the folder, so the path cannot leave it.
QString Language_File(const QString& language)
{
    if (Listed_Language(language).isEmpty())
        return {};
    return Find_File_Any_Case(Language_Dir + language + QLatin1String(".lng"));
}

// The last file read, parsed. Every Lang_Text is a load of its own, so without
// it a screen of texts would read and parse the file once per text. The stamp
// and the charset tell when the file or its decoding changed.
struct Parsed_File {
    QString path;
    File_Stamp stamp;
    int charset = 0;
    Loaded_Language lists;
};
Parsed_File last_parsed;

Loaded_Language Parse_Language(const QByteArray& bytes)
{
    Loaded_Language result;
    const Code_Page page = Detect_Code_Page(bytes, Code_Page_For_Charset(Settings->Font_Charset));
    const Language_Entries entries = Parse_Language_File(bytes);
    result.Lang_Keys.reserve(entries.keys.size());
    result.Lang_Texts.reserve(entries.texts.size());
    for (qsizetype i = 0; i < entries.keys.size(); ++i) {
        const QString key = Decode_Text(entries.keys[i], page);
        const QString folded = key.toCaseFolded();
        if (!result.first_of.contains(folded))  // a key written twice: its first entry counts
            result.first_of.insert(folded, static_cast<int>(i));
        result.Lang_Keys.append(key);
        result.Lang_Texts.append(Decode_Text(entries.texts[i], page));
    }
    return result;
}

// Every text asks again for an unusable file; the log tells it once.
void Warn_Once(const QString& message)
{
    static QString last;
    if (message == last)
        return;
    last = message;
    qWarning().noquote() << message;
}

Loaded_Language Read_Language(const QString& language)
{
    // English texts are built in and looked up without lists; asking the disk
    // for an English file on every live-data answer only costs time.
    if (language == English_Name)
        return {};
    const QString path = Language_File(language);
    if (path.isEmpty())
        return {};
    File_Stamp stamp;
    if (Regular_File_Stamp(path, &stamp) && last_parsed.path == path && last_parsed.stamp == stamp &&
        last_parsed.charset == Settings->Font_Charset)
        return last_parsed.lists;
    const File_Read file = Read_Regular_File(path, Text_File_Max_Bytes);
    if (!file.Ok()) {
        if (file.status != File_Read_Status::Missing)
            Warn_Once(file.error);
        return {};  // as a missing file: every text in English
    }
    // The stamp taken before reading: a change while reading is seen next time.
    last_parsed = Parsed_File{path, stamp, Settings->Font_Charset, Parse_Language(file.bytes)};
    return last_parsed.lists;
}

bool Language_Is_English()
{
    return Settings == nullptr || Settings->Language == English_Name;
}

}  // namespace

QString Lang_File_Unreadable(const QString& language)
{
    // Not listed either when the file is no regular one: looked for by its name.
    if (language == English_Name || !Is_Usable_Language_Name(language) || Language_Dir.isEmpty())
        return {};
    const QString path = Find_File_Any_Case(Language_Dir + language + QLatin1String(".lng"));
    const File_Read file = Read_Regular_File(path, Text_File_Max_Bytes);
    if (file.Ok() || file.status == File_Read_Status::Missing)
        return {};
    Warn_Once(file.error);
    return file.error;
}

bool Is_Usable_Language_Name(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (c.unicode() <= 0x20 || c.isSpace() || c.category() == QChar::Other_Control || c == QLatin1Char('/')
            || c == QLatin1Char('\\'))
            return false;
    }
    return true;
}

QStringList Find_Language_Names(const QString& folder)
{
    QStringList names{English_Name};
    for (const QString& entry : Language_File_Entries(folder)) {
        if (names.size() == Max_Language_Names)
            break;
        if (!entry.endsWith(QLatin1String(".lng"), Qt::CaseInsensitive))
            continue;
        const QString name = entry.section(QLatin1Char('.'), 0, 0);  // up to the first point
        if (Is_Usable_Language_Name(name))
            names.append(name);
    }
    return names;
}

void Lang_Find_Files()
{
    if (Settings == nullptr)
        return;
    const QStringList names = Find_Language_Names(Language_Dir);
    Settings->Language_Names.fill(QString());
    for (qsizetype i = 0; i < names.size(); ++i)
        Settings->Language_Names[static_cast<std::size_t>(i + 1)] = names[i];
}

void Lang_Load()
{
    loaded.push_back(Settings != nullptr ? Read_Language(Settings->Language) : Loaded_Language{});
}

void Lang_Release()
{
    if (!loaded.empty())
        loaded.pop_back();
}

QString Lang_Lookup(const QString& key)
{
    if (Language_Is_English() || loaded.empty())
        return English_Text(key);
    const Loaded_Language& lists = loaded.back();
    const auto found = lists.first_of.constFind(key.toCaseFolded());
    if (found != lists.first_of.constEnd())
        return lists.Lang_Texts[*found];
    return English_Text(key);
}

QString Lang_Lookup_Menu(const QString& key)
{
    if (Settings != nullptr && Settings->English_Menu)
        return English_Text(key);
    return Lang_Lookup(key);
}

QString Lang_Text(const QString& key)
{
    Lang_Load();
    const QString text = Lang_Lookup(key);
    Lang_Release();
    return text;
}

QString Lang_Text_Menu(const QString& key)
{
    // Straight to the built-in table rather than switching Language through
    // Saved_Language: a caller may be holding its own saved name there.
    if (Settings != nullptr && Settings->English_Menu)
        return English_Text(key);
    return Lang_Text(key);
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("frame/language", Start_Up,
    Saved_Language, loaded, last_parsed);
