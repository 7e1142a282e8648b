#pragma once
// What the wizard's tests on a fake ECU share: stepping on with Next and
// reading a file of the work folder.

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>

#include "config/wizard_save.h"
#include "workshop/wizard_window.h"
#include "workshop_ecu_fixture.h"

namespace workshop_test {

class Wizard_ECU_Test : public Workshop_ECU_Test {
protected:
    // Next pressed until the wizard stands on step; each press moves one step.
    void Next_To(TForm_ZK_Input& z, int step)
    {
        while (IN_Step < step) {
            const int from = IN_Step;
            z.Button_IN_Next->click();
            ASSERT_EQ(IN_Step, from + 1);
        }
    }

    // A file of the work folder by its path there; empty when it is not there.
    QByteArray Read(const QString& name) const
    {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace workshop_test
