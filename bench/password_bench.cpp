// Cost of the remembered ECU passwords: one key derivation at the rounds of a
// line of the program before, at the store's own and at the most a line may
// ask; for real and hostile files, what the calling thread (the GUI thread in
// the program) spends to open the file and to ask for a password, beside the
// time until the answer (the pages stay locked until then when the ECU has a
// password) and until the background conversion of old lines is done; and
// the time until a password remembered, or found on a line of fewer rounds,
// is written, and until the old line of a password just found is converted.
// For each file also the calling thread's CPU from the question until the
// work is done, and the answers it took in from the background: the link
// runs on that thread, so the targets below hold it to a small share.
//
//   password_bench           (derivations averaged over 20 runs)
//   password_bench --short   (3 runs and 10 old lines; for CTest)
// Exits with 1 when a lookup gave no answer or a write was not done (it
// measured nothing), and the long form with 2 when a target was missed.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <optional>
#include <unistd.h>

#include "config/ecu_password_remembered.h"
#include "config/ecu_password_store.h"
#include "frame/program_profile.h"
#include "thread_cpu.h"

namespace {

double Ms(qint64 ns)
{
    return double(ns) / 1e6;
}

// Sleeps until an event comes (what it waits for comes with one), so that
// the thread's CPU is what the events cost it; a timer ends the wait.
bool Run_Until(const std::function<bool()>& done, int timeout_ms)
{
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(timeout_ms);
    while (!done() && limit.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

QByteArray Line(const QString& key, const QString& value, const QString& remark)
{
    return Format_Key_Line(key, value, remark).toLatin1() + "\r\n";
}

struct Case {
    const char* what;
    QByteArray bytes;
    const char* ask = "none";  // the password looked up
};

// The calling thread's CPU, in ms.
double Cpu_Ms()
{
    return bench::Thread_Cpu_Seconds(int(::getpid())) * 1e3;
}

// The targets: a lookup or a conversion costs the thread of the link no more
// than this, and the answers it takes in stay this few whatever the file.
constexpr double Target_Cpu_Ms = 50;
constexpr int Target_Hand_Backs = 3;
// The old line of the password just found leaves the file within this at the store's own rounds.
constexpr double Target_Convert_First_Ms = 1000;

}  // namespace

int main(int argc, char** argv)
{
    Set_Current_Profile(Program_Profile::Workshop());
    QCoreApplication app(argc, argv);
    const bool brief = argc > 1 && std::strcmp(argv[1], "--short") == 0;
    const int runs = brief ? 3 : 20;

    const QByteArray salt = QByteArray::fromHex("00112233445566778899AABBCCDDEEFF");
    std::printf("key derivation (PBKDF2-HMAC-SHA256, %d runs each)\n", runs);
    const struct {
        int iterations;
        const char* what;
    } counts[] = {
        {PSW_Salt_Line_Iterations, "a line of the program before"},
        {PSW_Store_Iterations, "each line written now"},
        {PSW_Store_Max_Iterations, "the most a line may ask"},
    };
    for (const auto& c : counts) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < runs; ++i)
            PSW_Store_Key(QStringLiteral("ab12"), salt, c.iterations);
        std::printf("  %7d rounds: %8.2f ms a key  (%s)\n", c.iterations, Ms(t.nsecsElapsed()) / runs, c.what);
    }

    // Keys derived at 1 round: a lookup costs the same whatever the keys hold.
    const QString own = QStringLiteral(" rounds:") + QString::number(PSW_Store_Iterations);
    const auto lines = [&](int from, int count, const QString& rounds) {
        QByteArray bytes;
        for (int i = from; i < from + count; ++i)
            bytes += Line(PSW_Store_Key(QString::number(i), salt, 1), QStringLiteral("2026.01.01 10:00:00") + rounds,
                          QStringLiteral("01.01.2026/Owner %1//555-0100").arg(i));
        return bytes;
    };
    const QByteArray salt_line = Line(QLatin1String(PSW_Salt_Key), PSW_Salt_Value(salt, PSW_Salt_Line_Iterations), {});
    const QByteArray before = salt_line + lines(0, PSW_Store_Max_Entries, {});
    const QByteArray own_lines = salt_line + lines(0, PSW_Store_Max_Entries, own);
    const QByteArray mixed = salt_line + lines(0, PSW_Store_Max_Entries / 2, {})
                             + lines(PSW_Store_Max_Entries / 2, PSW_Store_Max_Entries / 2, own);
    QByteArray old_lines = salt_line + lines(0, 1, {});
    // Each old line is converted through a derivation of its own: the short form
    // measures the same path on a few.
    const int old_count = brief ? 10 : 200;
    for (int i = 0; i < old_count; ++i)
        old_lines += Line(QStringLiteral("P%1").arg(i), QStringLiteral("2011.01.01 10:00:00"), QStringLiteral("old"));
    QByteArray garbage(1024 * 1024, '\0');
    for (qsizetype i = 0; i < garbage.size(); ++i)
        garbage[i] = char(i % 7 == 0 ? '\n' : 'a' + (i * 31) % 26);
    const QByteArray costly = "PBKDF2-SHA256-SALT 10000000:00112233445566778899aabbccddeeff {}\r\n"
                              + QByteArray(64, 'A') + " 2026.01.01 10:00:00 {01.01.2026/Ivan}\r\n";
    const QByteArray costly_line = salt_line + QByteArray(64, 'A') + " 2026.01.01 10:00:00 rounds:10000000 {Ivan}\r\n";
    const QByteArray old_count_text = QByteArray::number(old_count) + " old clear lines";
    // A line at each of 1000 counts, within the bound on rounds in all; the
    // password looked for is on the last line, derived last.
    QByteArray counts_lines = salt_line;
    const auto count_of = [](int i) { return 2 * i + 150; };
    for (int i = 1; i < PSW_Store_Max_Entries; ++i)
        counts_lines += Line(PSW_Store_Key(QString::number(i), salt, 1),
                             QStringLiteral("2026.01.01 10:00:00 rounds:%1").arg(count_of(i)), QStringLiteral("x"));
    const QByteArray counts_none = counts_lines + Line(PSW_Store_Key(QStringLiteral("0"), salt, 1),
                                                       QStringLiteral("rounds:%1").arg(count_of(PSW_Store_Max_Entries)), {});
    const QByteArray counts_found =
        counts_lines + Line(PSW_Store_Key(QStringLiteral("ab12"), salt, count_of(PSW_Store_Max_Entries)),
                            QStringLiteral("rounds:%1").arg(count_of(PSW_Store_Max_Entries)), {});
    const Case cases[] = {
        {"1000 lines of 600,000 rounds", own_lines},
        {"1000 lines of 12,000 rounds", before},
        {"500 lines of each", mixed},
        {old_count_text.constData(), old_lines},
        {"1 MB of garbage", garbage},
        {"salt line of 10,000,000 rounds", costly},
        {"a line of 10,000,000 rounds", costly_line},
        {"1000 lines at 1000 counts", counts_none},
        {"the same, password on the last", counts_found, "ab12"},
    };

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Passwords.txt");
    bool ok = true;
    bool targets = true;
    std::printf("\n%-32s %12s %12s %12s %14s %12s %10s\n", "file", "open (ms)", "ask (ms)", "answer (ms)",
                "converted (ms)", "thread (ms)", "answers");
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
        const PSW_Remembered_Work work_before = PSW_Remembered_Work_Done();
        const double cpu_before = Cpu_Ms();
        const PSW_Lookup now = PSW_Remembered_Find(QLatin1String(c.ask), [&](bool found) { answer = found; });
        const qint64 ask_ns = t.nsecsElapsed();
        if (now != PSW_Lookup::Pending)
            answer = now == PSW_Lookup::Found;
        ok = Run_Until([&] { return answer.has_value(); }, 30000) && ok;
        const qint64 answer_ns = t.nsecsElapsed();
        ok = Run_Until([] { return !PSW_Remembered_Busy(); }, 120000) && ok;
        const qint64 converted_ns = t.nsecsElapsed();
        const double cpu = Cpu_Ms() - cpu_before;
        const int hand_backs = PSW_Remembered_Work_Done().Hand_Backs - work_before.Hand_Backs;
        // The old lines' conversion hands back once a second: its answers count by its time.
        const int allowed = Target_Hand_Backs + int(Ms(converted_ns) / 1000);
        const bool met = cpu <= Target_Cpu_Ms * (1 + Ms(converted_ns) / 1000) && hand_backs <= allowed;
        targets = met && targets;
        std::printf("%-32s %12.2f %12.3f %12.2f %14.1f %12.2f %10d%s\n", c.what, Ms(open_ns), Ms(ask_ns), Ms(answer_ns),
                    Ms(converted_ns), cpu, hand_backs, met ? "" : "  target missed");
        PSW_Remembered_Close();
    }

    // Remembering a password in a new file, and finding one on a line of the
    // program before, which then moves to the store's own rounds.
    QFile::remove(path);
    std::printf("\n%-32s %12s %12s %12s %14s\n", "", "call (ms)", "", "answer (ms)", "written (ms)");
    QElapsedTimer t;
    t.start();
    PSW_Remembered_Open(path);
    PSW_Remembered_Add(QStringLiteral("ab12"), QStringLiteral("2026.01.01 10:00:00"), QStringLiteral("Ivan"));
    const qint64 add_ns = t.nsecsElapsed();
    ok = Run_Until([] { return !PSW_Remembered_Busy(); }, 60000) && QFile::exists(path) && ok;
    std::printf("%-32s %12.3f %12s %12s %14.1f\n", "remember a password", Ms(add_ns), "", "", Ms(t.nsecsElapsed()));
    PSW_Remembered_Close();

    QFile file(path);
    const QByteArray found_before = salt_line + Line(PSW_Store_Key(QStringLiteral("ab12"), salt, PSW_Salt_Line_Iterations),
                                                     QStringLiteral("2011.01.01 10:00:00"), QStringLiteral("Petr"));
    if (!file.open(QIODevice::WriteOnly) || file.write(found_before) != found_before.size())
        return 1;
    file.close();
    PSW_Remembered_Open(path);
    std::optional<bool> answer;
    t.restart();
    const PSW_Lookup now_found = PSW_Remembered_Find(QStringLiteral("ab12"), [&](bool found) { answer = found; });
    const qint64 ask_ns = t.nsecsElapsed();
    if (now_found != PSW_Lookup::Pending)
        answer = now_found == PSW_Lookup::Found;
    ok = Run_Until([&] { return answer.has_value(); }, 30000) && answer.value_or(false) && ok;
    const qint64 answer_ns = t.nsecsElapsed();
    ok = Run_Until([] { return !PSW_Remembered_Busy(); }, 60000) && ok;
    std::printf("%-32s %12.3f %12s %12.2f %14.1f\n", "find one of 12,000 rounds", Ms(ask_ns), "", Ms(answer_ns),
                Ms(t.nsecsElapsed()));
    PSW_Remembered_Close();

    // The ECU's password found on the last of the old lines: its line leaves
    // the file first, not after the conversion of the others.
    const QByteArray last_old = "P" + QByteArray::number(old_count - 1) + " ";
    if (!file.open(QIODevice::WriteOnly) || file.write(old_lines) != old_lines.size())
        return 1;
    file.close();
    PSW_Remembered_Open(path);
    t.restart();
    const PSW_Lookup now_old = PSW_Remembered_Find(QString::fromLatin1(last_old.trimmed()), {});
    const auto on_disk = [&] {
        QFile read(path);
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    };
    ok = now_old == PSW_Lookup::Found && Run_Until([&] { return !on_disk().contains(last_old); }, 60000) && ok;
    const double first_ms = Ms(t.nsecsElapsed());
    const bool first_met = first_ms <= Target_Convert_First_Ms;
    targets = first_met && targets;
    std::printf("%-32s %12s %12s %12s %14.1f%s\n", "the old line just found converted", "", "", "", first_ms,
                first_met ? "" : "  target missed");
    PSW_Remembered_Close();

    std::printf("\nopen, ask and call run on the calling thread (the GUI thread in the program);\n"
                "answers, conversion and writes come from a worker thread.\n"
                "targets: the thread's CPU within %.0f ms and at most %d answers a lookup (and a second of\n"
                "conversion); the old line just found converted within %.0f ms.\n",
                Target_Cpu_Ms, Target_Hand_Backs, Target_Convert_First_Ms);
    if (!targets)
        std::printf("a target was missed.\n");
    return !ok ? 1 : !targets && !brief ? 2 : 0;
}
