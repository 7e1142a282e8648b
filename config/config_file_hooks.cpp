/*
 * Gives the car-file logic one way to reach what it does not own: the window that shows it, the
 * clock, the random source and the user's messages.
 */
#include "config/config_file_hooks.h"

#include <QRandomGenerator>
#include <QStringList>
#include <utility>

#include "config/config_file.h"
#include "frame/user_message.h"
#include "platform/state_reset.h"

Car_File_Sources CAR_Sources;

namespace {

// Nothing here deletes the view, so a window that goes away has to bind nullptr or another view
// first.
Car_File_View* bound_view = nullptr;

}  // namespace

Car_File_View* CAR_View()
{
    return bound_view;
}

void Car_File_Set_View(Car_File_View* view)
{
    // A question asked in a window that goes is never answered there.
    if (view != bound_view)
        Overwrite_Question_Drop();
    bound_view = view;
}

QDateTime Car_File_Now()
{
    return CAR_Sources.Now ? CAR_Sources.Now() : QDateTime::currentDateTime();
}

int Car_File_Random(int n)
{
    // bounded() needs a positive limit, so an empty range gives 0 before either source is asked.
    if (n <= 0)
        return 0;
    return CAR_Sources.Random ? CAR_Sources.Random(n) : static_cast<int>(QRandomGenerator::global()->bounded(n));
}

void Car_File_Tell(const QString& text)
{
    Show_Msg_OK(false, text, 1);
}

void Car_File_Tell_At_Show(const QString& text)
{
    Tell_User_At_Show(text);
}

void Car_File_Tell_Waiting()
{
    Tell_Users_Waiting();
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/config_file_hooks", Unit,
    CAR_Sources);
ZELMAR_STATE_START_VALUES("config/config_file_hooks bindings", Binding,
    bound_view);
