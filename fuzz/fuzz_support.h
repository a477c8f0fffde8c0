// Support of the fuzz targets: the input as text or bytes, and a private
// folder (in memory where /dev/shm exists) to put it in a file for the
// readers that read files.
//
//   static const FuzzFolder folder;
//   const QString path = folder.Write(u"p.xlsx"_s, data, size);
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

inline QByteArray FuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

class FuzzFolder {
public:
    FuzzFolder() : dir_((QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
                        QStringLiteral("/vnf-fuzz-XXXXXX"))
    {
    }
    QString Path() const { return dir_.path(); }
    QString Write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
        return path;
    }

private:
    QTemporaryDir dir_;
};
