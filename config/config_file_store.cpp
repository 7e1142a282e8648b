#include "config/config_file_store.h"

#include "frame/key_file.h"

bool Car_File_Load(const QString& path)
{
    const QString real = Find_File_Any_Case(path);
    return Key_File_Load(real);
}

QString Car_File_Open(const QString& path, bool* existed)
{
    const QString real = Find_File_Any_Case(path);
    const bool read = Key_File_Open(real);
    if (existed)
        *existed = read;
    return real;
}

QString Join_Path(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}
