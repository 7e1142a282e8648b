#pragma once
// Drova's windows made as its start-up makes them, in an empty temporary work
// folder that is the current directory, under the installer's profile.

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "support/profile_scope.h"

class TForm_DrovaGAS;

class Drova_Window_Test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The program's windows under the program file name (in the work
    // folder); the windows of an earlier start go first.
    TForm_DrovaGAS& Start(const QString& name = QStringLiteral("Drova"));
    void Show(TForm_DrovaGAS& window);
    void Finish();
    // Started in language ("English", or the fitters' German file chosen in
    // the settings), in a window of its own, shown, its texts applied and the
    // port's cell written; null when that failed. Finish_Language ends it and
    // takes the settings file away.
    TForm_DrovaGAS* Start_Shown_In(const QString& language);
    void Finish_Language();

    QString Path(const QString& name) const { return work.path() + QLatin1Char('/') + name; }

    QTemporaryDir work;
    QString old_dir;
    test_support::Profile_Scope profile{Program_Profile::Installer()};
    std::unique_ptr<TForm_DrovaGAS> window;
};
