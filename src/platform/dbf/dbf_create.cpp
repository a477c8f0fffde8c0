/*
 * Checks the fields, builds descriptors and header in memory, then writes them in one call to a
 * file that must not exist yet. A field error is raised before the file is created, so it leaves
 * nothing on disk.
 */
#include "platform/dbf/dbf_create.h"

#include "platform/dbf/dbf_error.h"

#include <QByteArray>
#include <QDate>
#include <QFile>

namespace dbf {

namespace {

// Low byte first: 97 in two bytes becomes 0x61 0x00. The target bytes must already exist in b.
void PutLE(QByteArray &b, int at, quint32 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

} // namespace

void CreateTable(const QString &path, const QList<DbfNewField> &fields)
{
    if (fields.isEmpty())
        throw DbfError(QStringLiteral("A tabela %1 precisa de campos").arg(path));
    // The deletion flag takes byte 0 of a record, so this is also the next field's offset: C(3)
    // then C(30) lie at 1 and 4, and the record has 34 bytes.
    int recordLength = 1;
    QByteArray descriptors;
    for (const DbfNewField &f : fields) {
        const QByteArray name = f.name.toUpper().toLatin1();
        const bool lengthOk = f.type == 'C'   ? f.length >= 1 && f.length <= 254
                              : f.type == 'N' ? f.length >= 1 && f.length <= 20 && f.decimals < f.length
                              : f.type == 'D' ? f.length == 8
                              : f.type == 'L' ? f.length == 1
                                              : false;
        // Ten characters leave byte 10 of the descriptor zero, which ends the name before the type
        // at 11.
        if (name.isEmpty() || name.size() > 10 || !lengthOk)
            throw DbfError(QStringLiteral("Campo inválido %1 na tabela %2").arg(f.name, path));
        QByteArray d(32, '\0');
        d.replace(0, name.size(), name);
        d[11] = f.type;
        PutLE(d, 12, quint32(recordLength), 4);
        d[16] = char(f.length);
        d[17] = char(f.type == 'N' ? f.decimals : 0);
        descriptors += d;
        recordLength += f.length;
    }
    QByteArray header(32, '\0');
    const QDate today = QDate::currentDate();
    header[0] = 0x03;
    header[1] = char(today.year() - 1900);
    header[2] = char(today.month());
    header[3] = char(today.day());
    PutLE(header, 4, 0, 4);
    // Offset of the first record, the 0x0D after the descriptors included: two fields give 32 + 64
    // + 1 = 97.
    PutLE(header, 8, quint32(32 + descriptors.size() + 1), 2);
    PutLE(header, 10, quint32(recordLength), 2);
    header[29] = char(0x03);   // Windows-1252
    QFile file(path);
    // NewOnly also refuses a file that appears between the exists check and the open.
    if (file.exists() || !file.open(QIODevice::NewOnly | QIODevice::WriteOnly))
        throw DbfError(QStringLiteral("Não foi possível criar a tabela %1").arg(path));
    file.write(header + descriptors + QByteArray("\x0D\x1A", 2));
    if (!file.flush())
        throw DbfError(QStringLiteral("Não foi possível gravar a tabela %1").arg(path));
}

} // namespace dbf
