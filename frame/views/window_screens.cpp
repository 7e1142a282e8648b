#include "frame/views/window_screens.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

// The screens of the pictures: one whose width limits the scale, one larger
// than the largest scale.
struct Screen_Entry {
    const char* Name;
    int Width, Height;
};
constexpr Screen_Entry Screens[] = {{"1280x1024", 1280, 1024}, {"largest", 3000, 2000}};

// The window maximised on the screen: the panel rescales to it.
void Maximise_On(QWidget& window, QScreen* screen, const std::function<bool()>& rescaled)
{
    window.showNormal();
    Tour_Settle();
    window.setScreen(screen);
    window.move(screen->geometry().topLeft());
    window.showMaximized();
    for (int i = 0; i < 300 && ((rescaled && !rescaled()) || !window.isMaximized()); ++i) {
        Tour_Settle();
        QThread::msleep(10);
    }
    Tour_Settle();
}

bool Wanted(const QString& name, const QStringList& views)
{
    if (views.isEmpty())
        return true;
    for (const QString& view : views)
        if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(view)).match(name).hasMatch())
            return true;
    return false;
}

// The language the user chose is shown too: the starting folder's language
// files and settings files go into the fresh folder as copies.
void Copy_Language_And_Settings(const QString& from, const QString& to)
{
    const QDir source(from);
    for (const QString& name : source.entryList({QStringLiteral("*.ini")}, QDir::Files))
        QFile::copy(source.filePath(name), to + QLatin1Char('/') + name);
    const QDir languages(source.filePath(QStringLiteral("Language")));
    if (!languages.exists() || !QDir(to).mkpath(QStringLiteral("Language")))
        return;
    for (const QString& name : languages.entryList(QDir::Files))
        QFile::copy(languages.filePath(name), to + QStringLiteral("/Language/") + name);
}

}  // namespace

void Tour_Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

Screens_Request::Screens_Request(int argc, char* argv[])
{
    asked_ = argc >= 3 && std::strcmp(argv[1], "--screenshots") == 0;
    if (!asked_)
        return;
    folder_ = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i)
        views_.append(QString::fromLocal8Bit(argv[i]));
    // The pictures are made off screen, on the screens they are meant for.
    // The off-screen platform chosen already (as in a headless session) has
    // one screen of its own size: it gets the pictures' screens too, unless
    // it was given screens of its own.
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && (!platform.startsWith("offscreen") || platform.contains("configfile=")))
        return;
    if (platform.isEmpty())
        platform = "offscreen";
    if (screens_.open() && screens_.write(Screens_Platform_Config()) > 0 && screens_.flush())
        platform += ":configfile=" + screens_.fileName().toLocal8Bit();
    qputenv("QT_QPA_PLATFORM", platform);
}

QByteArray Screens_Platform_Config()
{
    QByteArray screens;
    int x = 0;
    for (const Screen_Entry& s : Screens) {
        if (!screens.isEmpty())
            screens += ',';
        screens += QStringLiteral(R"({"name": "%1", "x": %2, "y": 0, "width": %3, "height": %4,
                                  "logicalDpiX": 96, "logicalDpiY": 96, "dpr": 1})")
                       .arg(QLatin1String(s.Name))
                       .arg(x)
                       .arg(s.Width)
                       .arg(s.Height)
                       .toLatin1();
        x += s.Width;
    }
    return R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": false, "screens": [)" + screens + "]}";
}

int Render_Screens(const Screens_Request& request, const Screens_Program& program)
{
    if (!QDir().mkpath(request.Folder())) {
        std::fprintf(stderr, "Cannot create the folder %s\n", qPrintable(request.Folder()));
        return 1;
    }
    const QString out = QDir(request.Folder()).absolutePath();
    QTemporaryDir work;
    if (work.isValid())
        Copy_Language_And_Settings(QDir::currentPath(), work.path());
    if (!work.isValid() || !QDir::setCurrent(work.path())) {
        std::fprintf(stderr, "Cannot make a temporary work folder\n");
        return 1;
    }
    QWidget* window = program.Create();
    // The design size, not the screen's.
    window->setWindowState(Qt::WindowNoState);
    window->resize(program.Design_Size);
    window->show();
    Tour_Settle();

    int failures = 0;
    int written = 0;
    const QStringList views = request.Views();
    auto save = [&](const QString& name, QWidget* shown) {
        if (!shown->grab().toImage().save(out + QLatin1Char('/') + name + QStringLiteral(".png"))) {
            std::fprintf(stderr, "Cannot write %s.png\n", qPrintable(name));
            ++failures;
            return;
        }
        ++written;
    };
    // The pages under their old names too, then every view by its own.
    auto shoot = [&](const QString& suffix) {
        int page = 0;
        program.Tour_Main([&](const QString& name, QWidget* shown) {
            const bool is_page = !name.contains(QLatin1Char('_'));
            if (is_page)
                ++page;
            if (!Wanted(name, views))
                return;
            if (is_page && suffix.isEmpty())
                save(QStringLiteral("page_%1_%2").arg(page).arg(name), shown);
            save(name + suffix, shown);
        });
    };
    shoot(QString());
    if (program.Tour_Tools)
        program.Tour_Tools([&](const QString& name, QWidget* shown) {
            if (Wanted(name, views))
                save(name, shown);
        });
    // Maximised on each screen of the pictures (when the platform has them).
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().height() <= program.Design_Size.height())
            continue;
        Maximise_On(*window, screen, program.Rescaled);
        shoot(QLatin1Char('_') + screen->name());
    }

    window->close();
    program.Destroy();
    if (written == 0 && failures == 0) {
        std::fprintf(stderr, "No view is named %s\n", qPrintable(views.join(QLatin1Char(' '))));
        return 1;
    }
    std::printf("%s\n", qPrintable(out));
    return failures == 0 ? 0 : 1;
}
