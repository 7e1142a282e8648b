#pragma once
// The workshop main window started in an empty temporary work folder, as the
// program starts it: the folder is the current directory.

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "link/link_timing.h"

class TForm_ZelmarGAS;

class Main_Window_Test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new main window under the standard program name; the previous one ends first.
    TForm_ZelmarGAS& Start(const Link_Timing& timing = Product_Link_Timing);
    // Shows the window and waits until it is active.
    void Show(TForm_ZelmarGAS& window);
    // Ends the window as destroying it does (the shut-down runs once).
    void Finish();

    QString Path(const QString& name) const { return work.path() + QLatin1Char('/') + name; }
    void Write_File(const QString& name, const QByteArray& bytes) const;
    // The value of key in the settings file, or a null string.
    QString Ini_Value(const QString& key) const;

    QTemporaryDir work;
    QString old_dir;
    std::unique_ptr<TForm_ZelmarGAS> window;
};
