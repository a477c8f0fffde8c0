// Test support of the legacy synchronisation: a real Firebird database at
// the program's schema (made once per test program, copied for each test),
// and legacy tables made by python3-dbf as dBase III files, so that both
// python3-dbfread and dbview read back what was written.
//
//   SyncDatabase db;                          // schema, one NFCE_PARAM row
//   ExecSql(db.connection, "insert into ITENS (CODIG) values ('   1')");
//   dbf_test::TempFolder legado;
//   MakeLegacy(legado.path(), kItensDbf, u"[('   1', ...)]"_s);
#pragma once

#include "data/schema/param_table_step.h"
#include "app/window_test_support.h"
#include "platform/db/db_error.h"
#include "platform/db/db_test_support.h"
#include "platform/db/z_query.h"
#include "platform/dbf/dbf_connection.h"
#include "platform/dbf/testing/dbf_test_support.h"

#include <QFile>

#include <gtest/gtest.h>

namespace sync_test {

// Legacy tables: name and python3-dbf field list.
struct LegacyTable {
    const char *name;
    const char *fields;
};

inline constexpr LegacyTable kItensDbf{
    "itens", "CODIG C(13); BARRAC C(14); DESCR C(40); UNITA C(6); VENDA N(12,2); COEFI N(8,4); CLFISCAL C(13); "
             "CFOP C(4); CEST C(7); CST C(3); ICMG N(8,2); CSTS C(3); CSTPIS C(2); CSTCOFINS C(2); GRUPO C(3); "
             "DATAHORAAL C(19); QUANT N(12,4)"};
inline constexpr LegacyTable kArqclicDbf{
    "arqclic", "CODIGO C(5); COMERC C(80); CGC C(18); UF C(2); FANTASI C(80); ENDERECO C(50); NUMERO C(6); "
               "COMPL C(10); BAIRRO C(45); MUN C(45); CEP C(10); FONE C(15); IMUNI C(14); IESTA C(15); "
               "DATAHORAAL C(19)"};
inline constexpr LegacyTable kCodcidDbf{"codcid", "UF C(2); CIDADE C(40); CODIGO N(7,0)"};
inline constexpr LegacyTable kCestDbf{"CEST", "CEST C(9); NCM_SH C(8); DESCRICAO C(100)"};
inline constexpr LegacyTable kFilancaDbf{
    "filanca", "NRNF C(9); SERIE C(3); MODELO C(2); DATA D; OPERA C(1); CODIG C(13); CODIGC C(13); DESCR C(60); "
               "QUANT N(12,4); UNITA N(12,4); UNI C(6); TOTAL N(12,4); CHAV C(7); PERCE N(6,2); CODFOR C(5); "
               "NOMFOR C(42); CGC C(18); CUSTO N(12,4); CUSTOA N(12,4); VENDA N(12,4); CODVEN C(3); "
               "VENDA2 N(12,4); CFOP C(4); CODIC C(5); CST C(3); CSTS C(3); EMB C(5); MARCADOR C(1)"};

inline QString LegacyFile(const QString &folder, const LegacyTable &t)
{
    return folder + u'/' + QString::fromLatin1(t.name) + QStringLiteral(".dbf");
}

// python3-dbf writes text left-aligned; the legacy store keeps product
// codes right-aligned, so the field's bytes are moved right in every record.
inline void RightAlign(const QString &file, const QString &field)
{
    dbf_test::RunPython(QStringLiteral(R"(
import sys, struct
path, name = sys.argv[1:]
b = bytearray(open(path, 'rb').read())
count, header, size = struct.unpack('<IHH', b[4:12])
offset, pos = 1, 32
while b[pos] != 0x0D:
    fname, length = b[pos:pos+11].split(b'\0')[0].decode(), b[pos+16]
    if fname.upper() == name.upper():
        for r in range(count):
            at = header + r * size + offset
            b[at:at+length] = bytes(b[at:at+length]).strip().rjust(length)
    offset, pos = offset + length, pos + 32
open(path, 'wb').write(b)
)"), {file, field});
}

// A dBase III table made by python3-dbf; product codes right-aligned.
inline void MakeLegacy(const QString &folder, const LegacyTable &t, const QString &rows)
{
    dbf_test::MakeTable(folder, QString::fromLatin1(t.name), QStringLiteral("db3"), QStringLiteral("cp1252"),
                        QString::fromLatin1(t.fields), rows);
    if (QString::fromLatin1(t.fields).startsWith(u"CODIG "))
        RightAlign(LegacyFile(folder, t), QStringLiteral("CODIG"));
}

// A legacy connection on a folder for one call: the work takes the
// program's connection by reference.
struct Ad {
    explicit Ad(const QString &folder, dbf::DbfOptions options = {})
    {
        connection.Folder = folder;
        connection.Options = options;
    }
    operator dbf::DbfConnection &() { return connection; }
    dbf::DbfConnection connection;
};

// The rows of a select, each row's values joined with "|" (null as "-").
inline QStringList Rows(TZConnection &con, const QString &sql)
{
    TZQuery q(&con);
    q.SQL.Add(sql);
    q.Open();
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList values;
        for (const QString &f : q.FieldNames())
            values << (q.FieldByName(f).IsNull() ? QStringLiteral("-") : q.FieldByName(f).AsString());
        rows << values.join(u'|');
    }
    return rows;
}

// A database of the program's schema with the parameter table and its one row.
struct SyncDatabase : TempSchemaDatabase {
    SyncDatabase()
    {
        ExecSql(connection,
                QStringLiteral("insert into NFCE_PARAM (MODELO_NF, SERIE_NF, SEQUENCIA_NF) values ('65', '1', 0)"));
    }
};

} // namespace sync_test
