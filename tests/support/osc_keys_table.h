/*
 * Checks a saved settings file against a fixed table of keys, values and remarks. Each row becomes
 * a pattern for one whole line, searched for from where the previous match ended, so the order of
 * the rows is tested along with their content.
 */
#pragma once
// The Oscilloscope page's keys in a settings file a save wrote after the
// test stepped the mls scale down once and turned the rpm trace on: each in
// its place, with its value and remark.

#include <gtest/gtest.h>

#include <QLatin1String>
#include <QRegularExpression>
#include <QString>

#include "support/test_files.h"

namespace test_support {

inline void Expect_OSC_Keys_In_Order(const QString& settings_file)
{
    // Latin-1 maps each byte to one character, so byte B0 in the file equals the degree sign in
    // the remarks.
    const QString text = QString::fromLatin1(Read_Bytes(settings_file));
    struct Key {
        const char* name;
        const char* value;
        const char* remark;
    };
    // The degree literals are split because the hex escape would otherwise take the C as a further
    // digit.
    const Key keys[] = {
        {"OSC_Max_mls", "31", "Oscilloscope : scale mls"},
        {"OSC_Max_RPM", "8000", "Oscilloscope : scale RPM"},
        {"OSC_Max_Deg", "1000", "Oscilloscope : scale /10 = \xB0" "C"},
        {"OSC_Max_Bar", "200", "Oscilloscope : scale /100 = bar"},
        {"OSC_View_RPM", "True", "Oscilloscope : view rpm"},
        {"OSC_View_Gas", "True", "Oscilloscope : view gas (mc)"},
        {"OSC_View_Petrol", "True", "Oscilloscope : view petrol (mc)"},
        {"OSC_View_DegVap", "False", "Oscilloscope : view vaporizer temperature (\xB0" "C)"},
        {"OSC_View_DegGas", "False", "Oscilloscope : view gas temperature (\xB0" "C)"},
        {"OSC_View_PressDiff", "True", "Oscilloscope : view differential pressure (bar)"},
        {"OSC_View_PressColl", "True", "Oscilloscope : view manifold pressure (bar)"},
        {"OSC_View_Liamb", "True", "Oscilloscope : view lambda sensor (V)"},
        {"OSC_View_Grid", "True", "Oscilloscope : view grid"},
        {"OSC_Step_Grid", "4", "Oscilloscope : grid step"},
    };
    qsizetype at = 0;
    for (const Key& k : keys) {
        // Any run of whitespace may part the fields, but the line must end in CR LF or CR at the
        // end of the text. The remark is escaped because its parentheses would otherwise form
        // groups.
        const QRegularExpression line(QStringLiteral("(?m)^%1\\s+%2\\s+\\{%3\\}\\r$")
                                          .arg(QLatin1String(k.name), QLatin1String(k.value),
                                               QRegularExpression::escape(QString::fromLatin1(k.remark))),
                                      QRegularExpression::CaseInsensitiveOption);
        // A key standing before the previous one is not found; other lines in between are allowed.
        const QRegularExpressionMatch m = line.match(text, at);
        ASSERT_TRUE(m.hasMatch()) << k.name << " after offset " << at;
        at = m.capturedEnd();
    }
}

}  // namespace test_support
