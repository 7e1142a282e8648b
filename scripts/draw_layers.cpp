// Draws the layers as the code has them: a box per folder, lowest at the
// bottom, each with the folders it includes and how many of its files do.
// An include of a folder that is not below is red.
//
//   build/tests/layers/draw_layers <source tree> docs/layers.png
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Lowest first; the order cmake/layer_check.cmake keeps.
const std::vector<std::string> Layers = {"platform", "record", "frame", "link", "config", "tools", "shell"};
const std::vector<std::string> Programs = {"workshop", "installer"};

// Height of a folder in the layering: "platform" is 0, "shell" 6, both programs share 7, and an
// unknown folder is -1.
int Rank(const std::string& folder)
{
    if (std::find(Programs.begin(), Programs.end(), folder) != Programs.end())
        return static_cast<int>(Layers.size());
    const auto at = std::find(Layers.begin(), Layers.end(), folder);
    return at == Layers.end() ? -1 : static_cast<int>(at - Layers.begin());
}

// A folder has a key in lines once a line of it was read; Draw uses this to decide which layers
// get a box.
struct Counts {
    std::map<std::pair<std::string, std::string>, int> includes;  // files of first that include second
    std::map<std::string, int> lines;
};

Counts Count(const std::filesystem::path& root)
{
    Counts counts;
    // Captures the part of a quoted path before its first slash: "record/read_bytes.h" gives
    // "record". Includes in angle brackets, or without a folder, do not match.
    const std::regex include(R"(^\s*#\s*include\s*"([a-z_]+)/)");
    std::vector<std::string> folders = Layers;
    folders.insert(folders.end(), Programs.begin(), Programs.end());
    for (const auto& folder : folders) {
        // The directory iterator would throw on a missing folder.
        if (!std::filesystem::is_directory(root / folder))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
                continue;
            std::ifstream file(entry.path());
            // A set per file, so a file with three includes from "record" adds one to that pair,
            // not three.
            std::set<std::string> targets;
            std::string line;
            while (std::getline(file, line)) {
                // Blank lines and comments are counted too.
                ++counts.lines[folder];
                std::smatch match;
                // Leaves out a folder's includes of itself and quoted paths whose folder is no
                // layer or program.
                if (std::regex_search(line, match, include) && match[1] != folder && Rank(match[1]) >= 0)
                    targets.insert(match[1]);
            }
            for (const auto& target : targets)
                ++counts.includes[{folder, target}];
        }
    }
    return counts;
}

QImage Draw(const Counts& counts)
{
    constexpr int Width = 760, Box_H = 62, Gap = 14, Margin = 16;
    // Rows run from the top of the picture down: the programs side by side, then the layers from
    // highest to lowest.
    std::vector<std::vector<std::string>> rows = {Programs};
    for (auto layer = Layers.rbegin(); layer != Layers.rend(); ++layer)
        if (counts.lines.count(*layer))
            rows.push_back({*layer});
    std::map<std::string, QRect> places;
    int y = Margin;
    for (const auto& row : rows) {
        const int n = static_cast<int>(row.size());
        // Shares the width left after margins and the 12-pixel gaps: one box is 728 wide, two are
        // (728 - 12) / 2 = 358 each.
        const int w = (Width - 2 * Margin - 12 * (n - 1)) / n;
        for (int i = 0; i < n; ++i)
            places[row[static_cast<std::size_t>(i)]] = QRect(Margin + i * (w + 12), y, w, Box_H);
        y += Box_H + Gap;
    }
    // y already includes a gap after the last row, which the bottom margin replaces. Eight rows
    // end at y = 16 + 8 x 76 = 624, so the picture is 626 high.
    QImage picture(Width, y - Gap + Margin, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    for (const auto& [folder, box] : places) {
        painter.setPen(QColor(0x33, 0x66, 0xcc));
        painter.setBrush(QColor(0xee, 0xf3, 0xfb));
        painter.drawRoundedRect(box, 6, 6);
        const QRect inside = box.adjusted(10, 4, -10, -4);
        font.setPixelSize(14);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(inside, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(folder + "/"));
        font.setBold(false);
        font.setPixelSize(12);
        painter.setFont(font);
        painter.setPen(QColor(0x55, 0x55, 0x55));
        painter.drawText(inside, Qt::AlignRight | Qt::AlignTop, QStringLiteral("%L1 lines").arg(counts.lines.at(folder)));
        // What it includes, highest first: below in grey, a climb in red.
        QStringList below, climbs;
        std::vector<std::pair<int, std::string>> targets;
        for (const auto& [pair, files] : counts.includes)
            if (pair.first == folder)
                targets.push_back({Rank(pair.second), pair.second});
        // Sorting through reverse iterators puts the highest rank first; equal ranks come in
        // reverse order of name.
        std::sort(targets.rbegin(), targets.rend());
        for (const auto& [rank, target] : targets) {
            const QString item = QStringLiteral("%1 (%2)").arg(QString::fromStdString(target)).arg(
                counts.includes.at({folder, target}));
            (rank >= Rank(folder) ? climbs : below) << item;
        }
        constexpr int line_h = 17;
        QRect used;
        // The list may wrap, so the rectangle it really took is returned in used, and the red line
        // starts just under it.
        painter.drawText(inside.adjusted(0, 20, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         below.isEmpty() ? QStringLiteral("includes nothing of ours")
                                         : QStringLiteral("includes ") + below.join(QStringLiteral(", ")), &used);
        if (!climbs.isEmpty()) {
            painter.setPen(QColor(0xcc, 0, 0));
            painter.drawText(QRect(inside.left(), used.bottom() + 1, inside.width(), line_h), Qt::AlignLeft | Qt::AlignTop,
                             QStringLiteral("climbs to ") + climbs.join(QStringLiteral(", ")));
        }
    }
    return picture;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <source tree> <picture.png>\n", argv[0]);
        return 2;
    }
    // Qt needs the application object before fonts and text can be used, even when painting on an
    // image.
    QGuiApplication app(argc, argv);
    const Counts counts = Count(argv[1]);
    // Stops before drawing, so a wrong path does not replace an existing picture.
    if (counts.lines.empty()) {
        std::fprintf(stderr, "no layer folder under %s\n", argv[1]);
        return 1;
    }
    // With no format given, Qt picks it from the file name's suffix.
    if (!Draw(counts).save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
