// Cost of the remembered ECU passwords: one key derivation at the store's
// work factor and at the highest a file may ask, and, for real and hostile
// files, what the calling thread (the GUI thread in the program) spends to
// open the file and to ask for a password, beside the time until the answer
// and until the background migration of old lines is done.
//
//   password_bench           (derivations averaged over 20 runs)
//   password_bench --short   (3 runs and 10 old lines; for CTest)
// Exits with 1 when a lookup gave no answer.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <optional>

#include "config/ecu_password_remembered.h"
#include "config/ecu_password_store.h"
#include "frame/program_profile.h"

namespace {

double Ms(qint64 ns)
{
    return double(ns) / 1e6;
}

bool Run_Until(const std::function<bool()>& done, int timeout_ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeout_ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return done();
}

QByteArray Line(const QString& key, const QString& value, const QString& remark)
{
    return Format_Key_Line(key, value, remark).toLatin1() + "\r\n";
}

struct Case {
    const char* what;
    QByteArray bytes;
};

}  // namespace

int main(int argc, char** argv)
{
    Set_Current_Profile(Program_Profile::Workshop());
    QCoreApplication app(argc, argv);
    const bool brief = argc > 1 && std::strcmp(argv[1], "--short") == 0;
    const int runs = brief ? 3 : 20;

    const QByteArray salt = QByteArray::fromHex("00112233445566778899AABBCCDDEEFF");
    std::printf("key derivation (PBKDF2-HMAC-SHA256, %d runs each)\n", runs);
    for (const int iterations : {PSW_Store_Iterations, PSW_Store_Max_Iterations}) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < runs; ++i)
            PSW_Store_Key(QStringLiteral("ab12"), salt, iterations);
        std::printf("  %6d iterations: %7.2f ms a key\n", iterations, Ms(t.nsecsElapsed()) / runs);
    }

    const QByteArray salt_line = Line(QLatin1String(PSW_Salt_Key), PSW_Salt_Value(salt, PSW_Store_Iterations), {});
    QByteArray real = salt_line;
    for (int i = 0; i < PSW_Store_Max_Entries; ++i)
        real += Line(PSW_Store_Key(QString::number(i), salt, 1), QStringLiteral("2026.01.01 10:00:00"),
                     QStringLiteral("01.01.2026/Owner %1//555-0100").arg(i));
    QByteArray old_lines = salt_line + Line(PSW_Store_Key(QStringLiteral("kept"), salt, 1), QStringLiteral("v"), {});
    // Each old line migrates through a derivation of its own: the short form
    // measures the same path on a few.
    const int old_count = brief ? 10 : 200;
    for (int i = 0; i < old_count; ++i)
        old_lines += Line(QStringLiteral("P%1").arg(i), QStringLiteral("2011.01.01 10:00:00"), QStringLiteral("old"));
    QByteArray garbage(1024 * 1024, '\0');
    for (qsizetype i = 0; i < garbage.size(); ++i)
        garbage[i] = char(i % 7 == 0 ? '\n' : 'a' + (i * 31) % 26);
    const QByteArray costly = "PBKDF2-SHA256-SALT 10000000:00112233445566778899aabbccddeeff {}\r\n"
                              + QByteArray(64, 'A') + " 2026.01.01 10:00:00 {01.01.2026/Ivan}\r\n";
    const Case cases[] = {
        {"1000 derived lines", real},
        {brief ? "10 old clear lines" : "200 old clear lines", old_lines},
        {"1 MB of garbage", garbage},
        {"salt line of 10,000,000 rounds", costly},
    };

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Passwords.txt");
    bool ok = true;
    std::printf("\n%-32s %12s %12s %12s %14s\n", "file", "open (ms)", "ask (ms)", "answer (ms)", "migrated (ms)");
    for (const Case& c : cases) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(c.bytes) != c.bytes.size())
            return 1;
        file.close();
        QElapsedTimer t;
        t.start();
        PSW_Remembered_Open(path);
        const qint64 open_ns = t.nsecsElapsed();
        std::optional<bool> answer;
        t.restart();
        const PSW_Lookup now = PSW_Remembered_Find(QStringLiteral("none"), [&](bool found) { answer = found; });
        const qint64 ask_ns = t.nsecsElapsed();
        if (now != PSW_Lookup::Pending)
            answer = now == PSW_Lookup::Found;
        ok = Run_Until([&] { return answer.has_value(); }, 30000) && ok;
        const qint64 answer_ns = t.nsecsElapsed();
        ok = Run_Until([] { return !PSW_Remembered_Busy(); }, 120000) && ok;
        const qint64 migrated_ns = t.nsecsElapsed();
        std::printf("%-32s %12.2f %12.3f %12.2f %14.1f\n", c.what, Ms(open_ns), Ms(ask_ns), Ms(answer_ns),
                    Ms(migrated_ns));
        PSW_Remembered_Close();
    }
    std::printf("\nopen and ask run on the calling thread (the GUI thread in the program);\n"
                "answer and migration come from a worker thread.\n");
    return ok ? 0 : 1;
}
