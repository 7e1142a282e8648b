// Writes every picture of the installer's skin as PNG at a scale, so that a
// person can look at them: drova_skin_dump DIR [SCALE].
#include <QGuiApplication>

#include <cstdio>

#include "installer/views/skin_painter.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s DIR [SCALE]\n", argv[0]);
        return 2;
    }
    double scale = 1.0;
    if (argc == 3) {
        bool ok = false;
        scale = QString::fromLocal8Bit(argv[2]).toDouble(&ok);
        if (!ok || scale < 0.25 || scale > 8.0) {
            std::fprintf(stderr, "SCALE must be a number from 0.25 to 8\n");
            return 2;
        }
    }
    const QString error = Skin_Dump_All(QString::fromLocal8Bit(argv[1]), scale);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
