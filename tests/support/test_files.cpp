#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace test_support {

QByteArray Read_Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write_Bytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

QStringList Tree_Below(const QString& root)
{
    QStringList out;
    const QDir base(root);
    std::function<void(const QString&)> walk = [&](const QString& folder) {
        for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            out << base.relativeFilePath(info.filePath());
            if (info.isDir())
                walk(info.filePath());
        }
    };
    walk(root);
    out.sort();
    return out;
}

}  // namespace test_support
