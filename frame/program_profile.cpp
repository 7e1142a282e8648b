#include "frame/program_profile.h"

#include <QFileInfo>

#include "platform/state_reset.h"

namespace {
const Program_Profile* current = nullptr;
const Program_Profile* start = nullptr;  // what a reset puts back
}

// Each program's main() sets its own profile, and so does the test main; the
// default values are only for code that runs before either.
const Program_Profile& Current_Profile()
{
    static const Program_Profile none{};
    return current ? *current : none;
}

void Set_Current_Profile(const Program_Profile& profile)
{
    current = &profile;
}

void Set_Start_Profile(const Program_Profile& profile)
{
    start = &profile;
    current = &profile;
}

QString Program_Start_Path(const QString& argv0, const QString& program_file)
{
    const QString name = QFileInfo(argv0).fileName();
    if (name.isEmpty())
        return program_file;
    return QFileInfo(program_file).absolutePath() + QLatin1Char('/') + name;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_RESET("frame/program_profile", Profile, [] { current = start; });
