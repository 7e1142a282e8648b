#pragma once
// The visible top-level window of kind T with this object name, if any: the
// dialogs a test answers (questions, file dialogs) are found this way.
#include <QApplication>
#include <QString>
#include <QWidget>

namespace test_support {

template <class T>
T* Visible_Top_Level(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(widget); found && found->objectName() == name && found->isVisible())
            return found;
    return nullptr;
}

}  // namespace test_support
