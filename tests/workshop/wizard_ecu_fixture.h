#pragma once
// What the wizard's tests on a fake ECU share: stepping on with Next, step
// 5's RPM source sent at once, and reading the files of the work folder.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QPushButton>

#include "config/views/wizard_steps.h"
#include "config/wizard_save.h"
#include "platform/views/vcl_controls.h"
#include "workshop/wizard_window.h"
#include "workshop_ecu_fixture.h"

namespace workshop_test {

// Over the window's fixture of the family the test's parameter names, or of
// a parameter that names the family beside a case.
template <class Window_Test = Workshop_ECU_Test>
class Wizard_ECU_Test_On : public Window_Test {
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
        QFile f(this->Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Every file and folder under the work folder but the port's, with its bytes.
    QMap<QString, QByteArray> Work_Folder() const
    {
        QMap<QString, QByteArray> out;
        const QString root = this->work.path();
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            out.insert(path.mid(root.size()),
                       it.fileInfo().isFile() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<folder>"));
        }
        return out;
    }

    // Step 5's RPM source 1:2, sent to the ECU at once; waits until the
    // work-data request has saved the whole car file (and its history copy).
    void Choose_Source_1_2(TForm_ZK_Input& z)
    {
        Radio_Group* source = z.Steps->RadioGroup_IN_RPM_Source;
        const int one_two = static_cast<int>(source->Items().indexOf(QStringLiteral("1:2")));
        ASSERT_GE(one_two, 0);
        ASSERT_NE(source->Item_Index(), one_two) << "the fake must hold another source";
        const std::size_t from = this->fake.Received_Count();
        source->Button(one_two)->click();
        const std::optional<Pair> sent = this->Encoded('E');
        ASSERT_TRUE(Wait_Until([&] { return this->memory.Get('E') == sent; }, 5000));
        ASSERT_TRUE(Wait_Until([&] { return !CFG_Unsaved && this->Polls_Since(from) >= 4; }, 10000));
    }
};

using Wizard_ECU_Test = Wizard_ECU_Test_On<>;

}  // namespace workshop_test
