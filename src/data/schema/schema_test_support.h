// Test support for the schema: the catalogue of a database read from the
// system tables as comparable text, a mark held in memory in place of the
// parameters window, and databases of the program's full schema (the
// upgrade from mark 0) for the tests of the layers above.
//
//   SchemaCatalog c = LerCatalogo(db.connection);
//   c.colunas["NFCE_PGTO"]   // "COD_CAPA_NF INTEGER NOT NULL, COD_FORMA INTEGER NOT NULL, ..."
//   TempSchemaDatabase db;   // the full schema with the parameter table, connected
#pragma once

#include "data/schema/param_table_step.h"
#include "data/schema/schema_steps.h"
#include "data/schema/schema_upgrade.h"
#include "platform/db/db_error.h"
#include "platform/db/db_test_support.h"
#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"
#include "platform/ui/box_script_test_support.h"
#include "testing/test_paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <map>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

struct SchemaCatalog {
    std::map<QString, QString> colunas; // table -> "COL TYPE [NOT NULL], ..." in column order
    QStringList restricoes;             // "TABLE PRIMARY KEY NAME (COLS)", "... UNIQUE ... INDEX I", FKs
    QStringList geradores;
    QStringList gatilhos;               // "NAME TABLE BEFORE INSERT POSITION 0 ACTIVE"
};

inline QString TipoFirebird(const TZQuery &q)
{
    const int tipo = int(q.FieldByName("TIPO").AsInteger());
    const int sub = int(q.FieldByName("SUBTIPO").AsInteger());
    const int escala = -int(q.FieldByName("ESCALA").AsInteger());
    const int precisao = int(q.FieldByName("PRECISAO").AsInteger());
    const bool exato = (tipo == 7 || tipo == 8 || tipo == 16) && (sub == 1 || sub == 2 || escala > 0);
    if (exato)
        return QStringLiteral("%1(%2,%3)").arg(sub == 2 ? "DECIMAL" : "NUMERIC").arg(precisao).arg(escala);
    switch (tipo) {
    case 7: return "SMALLINT";
    case 8: return "INTEGER";
    case 16: return "BIGINT";
    case 10: return "FLOAT";
    case 27: return "DOUBLE PRECISION";
    case 12: return "DATE";
    case 13: return "TIME";
    case 35: return "TIMESTAMP";
    case 14: return QStringLiteral("CHAR(%1)").arg(q.FieldByName("TAMANHO").AsInteger());
    case 37: return QStringLiteral("VARCHAR(%1)").arg(q.FieldByName("TAMANHO").AsInteger());
    case 261:
        return sub == 0 ? QStringLiteral("BLOB")
                        : QStringLiteral("BLOB SUB_TYPE %1 SEGMENT SIZE %2").arg(sub).arg(q.FieldByName("SEGMENTO").AsInteger());
    }
    return QStringLiteral("TYPE%1").arg(tipo);
}

inline SchemaCatalog LerCatalogo(TZConnection &con)
{
    SchemaCatalog c;
    TZQuery q(&con);
    q.SQL.Add(R"(select trim(rf.RDB$RELATION_NAME) as TABELA, trim(rf.RDB$FIELD_NAME) as COLUNA,
        coalesce(rf.RDB$NULL_FLAG, 0) as NAO_NULO, f.RDB$FIELD_TYPE as TIPO,
        coalesce(f.RDB$FIELD_SUB_TYPE, 0) as SUBTIPO, coalesce(f.RDB$FIELD_SCALE, 0) as ESCALA,
        coalesce(f.RDB$FIELD_PRECISION, 0) as PRECISAO, f.RDB$CHARACTER_LENGTH as TAMANHO,
        f.RDB$SEGMENT_LENGTH as SEGMENTO
        from RDB$RELATION_FIELDS rf
        join RDB$RELATIONS r on r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME
        join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE
        where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0
        order by rf.RDB$RELATION_NAME, rf.RDB$FIELD_POSITION)");
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        QString &cols = c.colunas[q.FieldByName("TABELA").AsString()];
        if (!cols.isEmpty())
            cols += ", ";
        cols += q.FieldByName("COLUNA").AsString() + ' ' + TipoFirebird(q) +
                (q.FieldByName("NAO_NULO").AsInteger() == 1 ? " NOT NULL" : "");
    }

    TZQuery k(&con);
    k.SQL.Add(R"(select trim(rc.RDB$RELATION_NAME) as TABELA, trim(rc.RDB$CONSTRAINT_NAME) as NOME,
        trim(rc.RDB$CONSTRAINT_TYPE) as TIPO, trim(rc.RDB$INDEX_NAME) as INDICE,
        (select list(trim(s.RDB$FIELD_NAME), ', ') from (select s2.RDB$FIELD_NAME from RDB$INDEX_SEGMENTS s2
            where s2.RDB$INDEX_NAME = rc.RDB$INDEX_NAME order by s2.RDB$FIELD_POSITION) s) as COLUNAS,
        (select trim(u.RDB$RELATION_NAME) || ' (' ||
            (select list(trim(s.RDB$FIELD_NAME), ', ') from (select s3.RDB$FIELD_NAME from RDB$INDEX_SEGMENTS s3
              where s3.RDB$INDEX_NAME = u.RDB$INDEX_NAME order by s3.RDB$FIELD_POSITION) s) || ')'
         from RDB$REF_CONSTRAINTS ref join RDB$RELATION_CONSTRAINTS u
           on u.RDB$CONSTRAINT_NAME = ref.RDB$CONST_NAME_UQ
         where ref.RDB$CONSTRAINT_NAME = rc.RDB$CONSTRAINT_NAME) as REFERENCIA
        from RDB$RELATION_CONSTRAINTS rc
        join RDB$RELATIONS r on r.RDB$RELATION_NAME = rc.RDB$RELATION_NAME
        where rc.RDB$CONSTRAINT_TYPE in ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY')
          and coalesce(r.RDB$SYSTEM_FLAG, 0) = 0
        order by 1, 2)");
    k.Open();
    for (k.First(); !k.Eof(); k.Next()) {
        QString r = QStringLiteral("%1 %2 %3 (%4)").arg(k.FieldByName("TABELA").AsString(), k.FieldByName("TIPO").AsString(),
                                                      k.FieldByName("NOME").AsString(), k.FieldByName("COLUNAS").AsString());
        if (!k.FieldByName("REFERENCIA").IsNull())
            r += " -> " + k.FieldByName("REFERENCIA").AsString();
        if (k.FieldByName("INDICE").AsString() != k.FieldByName("NOME").AsString())
            r += " INDEX " + k.FieldByName("INDICE").AsString();
        c.restricoes << r;
    }

    TZQuery g(&con);
    g.SQL.Add("select trim(RDB$GENERATOR_NAME) as NOME from RDB$GENERATORS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1");
    g.Open();
    for (g.First(); !g.Eof(); g.Next())
        c.geradores << g.FieldByName("NOME").AsString();

    TZQuery t(&con);
    t.SQL.Add(R"(select trim(RDB$TRIGGER_NAME) as NOME, trim(RDB$RELATION_NAME) as TABELA, RDB$TRIGGER_TYPE as TIPO,
        RDB$TRIGGER_SEQUENCE as POSICAO, coalesce(RDB$TRIGGER_INACTIVE, 0) as INATIVO
        from RDB$TRIGGERS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1)");
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
        c.gatilhos << QStringLiteral("%1 %2 %3 POSITION %4 %5")
                          .arg(t.FieldByName("NOME").AsString(), t.FieldByName("TABELA").AsString(),
                               t.FieldByName("TIPO").AsInteger() == 1 ? "BEFORE INSERT" : "OTHER")
                          .arg(t.FieldByName("POSICAO").AsInteger())
                          .arg(t.FieldByName("INATIVO").AsInteger() ? "INACTIVE" : "ACTIVE");
    return c;
}

// The mark of the parameters window, held in memory; counts the saves.
class TMarcaMemoria : public TMarcaAtualizacao {
public:
    explicit TMarcaMemoria(QString inicial) : texto(std::move(inicial)) {}
    QString edSeqAtuFB() const override { return texto; }
    void SetEdSeqAtuFB(const QString &t) override
    {
        texto = t;
        passos << t.toInt();
    }
    void btnSalvarConfigClick() override { salvo = texto; ++salvamentos; }

    QString texto;
    QString salvo;
    int salvamentos = 0;
    QList<int> passos; // every step attempted, in order
};

// The parameter table made on the connection's database, as at start-up.
inline void CriarTabelaParametros(TZConnection &con)
{
    for (const QString &sql : ComandosTabelaParametros()) {
        TZQuery q(&con);
        q.SQL.Add(sql);
        try {
            q.ExecSQL();  // what exists already fails, as at start-up
        } catch (const EZSQLException &) {
        }
    }
}

// The whole upgrade from mark 0 on the connection's database, and the
// parameter table when asked.
inline void CriarEsquema(TZConnection &con, bool tabelaParametros = true)
{
    class Mark : public TMarcaAtualizacao {
    public:
        QString edSeqAtuFB() const override { return t; }
        void SetEdSeqAtuFB(const QString &s) override { t = s; }
        void btnSalvarConfigClick() override {}
        QString t = "0";
    } mark;
    TBoxScript boxes; // the upgrade reports its one known failing step
    TZQuery qry(&con);
    pAtualizaFB(qry, mark);
    if (tabelaParametros)
        CriarTabelaParametros(con);
}

// The database of the full schema, made by the upgrade from mark 0 and
// copied for each test. It is kept in the test's temporary folder under the
// digest of the schema's statements, so that the test programs (one per
// test under ctest) make it once between them; a lock file lets one make it
// while the others wait.
inline QString SchemaDatabaseTemplate()
{
    static const QString path = [] {
        uBancoFB::pCarregaSql();
        QCryptographicHash digest(QCryptographicHash::Sha1);
        for (int n = 1; n <= 1000; ++n)
            digest.addData(uBancoFB::ComSql.Texto(n).toUtf8() + '\n');
        QDir().mkpath(vnftest::TestTmp() + "/schema");
        const QString file = (vnftest::TestTmp() + "/schema/") + digest.result().toHex().left(16) + ".FDB";
        const int lock = ::open((vnftest::TestTmpPath() + "/schema/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ::flock(lock, LOCK_EX);
        if (!QFile::exists(file)) {
            const QString partial = file + ".part";
            QFile::remove(partial);
            TZConnection con;
            con.Database = partial;
            con.CreateDatabase();
            CriarEsquema(con, false);
            con.Disconnect();
            QFile::rename(partial, file);
        }
        ::flock(lock, LOCK_UN);
        ::close(lock);
        return file;
    }();
    return path;
}

// The full schema with the parameter table (no row yet), made once per test
// program from SchemaDatabaseTemplate.
inline const QString &SchemaParamDatabaseTemplate()
{
    static const QString path = [] {
        static QTemporaryDir dir(TempFirebirdDatabase::Template());
        const QString file = dir.filePath(QStringLiteral("MODELO.FDB"));
        QFile::copy(SchemaDatabaseTemplate(), file);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        TZConnection con;
        con.HostName = QStringLiteral("LOCALHOST");
        con.Database = file;
        con.Connect();
        CriarTabelaParametros(con);
        con.Disconnect();
        return file;
    }();
    return path;
}

// A copy of SchemaParamDatabaseTemplate in a folder of its own, connected:
// the place of TempFirebirdDatabase where the tests want the real tables.
struct TempSchemaDatabase {
    TempSchemaDatabase()
    {
        EXPECT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("NFCE.FDB"));
        EXPECT_TRUE(QFile::copy(SchemaParamDatabaseTemplate(), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        connection.HostName = QStringLiteral("LOCALHOST");
        connection.Database = path;
        connection.Connect();
    }
    QTemporaryDir dir{TempFirebirdDatabase::Template()};
    QString path;
    TZConnection connection;
};
