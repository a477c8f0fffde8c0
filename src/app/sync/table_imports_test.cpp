#include "app/sync/table_imports.h"

#include "app/sync/sync_progress.h"
#include "app/sync/sync_test_support.h"
#include "platform/dbf/dbf.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace sync_test;

// The CEST table replaced by the legacy one: codes in upper case (a to z
// only), the description as read; a second run gives the same table.
TEST(pImportaCest, ReplacesTheTableAndRunsTwiceAlike)
{
    SyncDatabase db;
    dbf_test::TempFolder legado;
    MakeLegacy(legado.path(), kCestDbf,
               u"[('0100100', '3824a0', 'Catalisadores em colmeia ou monólito'), ('0300100', '8544ç', 'fios')]"_s);
    ExecSql(db.connection, "insert into CEST (CEST, NCM, DESCRICAO) values ('9999999', '1', 'ANTIGO')");

    const QStringList expected = {"0100100|3824A0|Catalisadores em colmeia ou monólito", "0300100|8544ç|fios"};
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        TSemProgresso progresso;
        pImportaCest(db.connection, Ad(legado.path()), progresso);
        EXPECT_EQ(Q(Rows(db.connection, "select trim(CEST) as C, trim(NCM) as N, trim(DESCRICAO) as D from CEST order by 1")),
                  Q(expected));
        EXPECT_EQ(progresso.maximo, 2);
        EXPECT_EQ(progresso.passos, 2);
    }
}

// The legacy table read first, the program's replaced in one transaction:
// a missing CEST.dbf or a row the database refuses leaves the table whole.
TEST(pImportaCest, FailureLeavesTheTableAsItWas)
{
    SyncDatabase db;
    ExecSql(db.connection, "insert into CEST (CEST, NCM, DESCRICAO) values ('9999999', '1', 'ANTIGO')");
    const QStringList before = Rows(db.connection, "select * from CEST");

    dbf_test::TempFolder vazio;
    TSemProgresso progresso;
    EXPECT_THROW(pImportaCest(db.connection, Ad(vazio.path()), progresso), dbf::DbfError);
    EXPECT_EQ(Q(Rows(db.connection, "select * from CEST")), Q(before));

    dbf_test::TempFolder legado;
    MakeLegacy(legado.path(), kCestDbf, u"[('0100100', '1', 'ok'), ('0100200', '', 'sem ncm'), ('0100300', '2', 'x')]"_s);
    ExecSql(db.connection, "alter table CEST add constraint CK_NCM check (trim(NCM) <> '')");
    EXPECT_THROW(pImportaCest(db.connection, Ad(legado.path()), progresso), EZSQLException);
    EXPECT_EQ(Q(Rows(db.connection, "select * from CEST")), Q(before));
}

// Cities: upper case, the code as an integer; of two rows with one state
// and city the first stays; a code that is not a number is left out like a
// refused row; a folder without the table changes nothing.
TEST(pImportaCidades, FirstOfAPairWinsAndFailuresKeepTheTable)
{
    SyncDatabase db;
    ExecSql(db.connection, "insert into CODIGO_CID (UF, CIDADE, CODMUN) values ('XX', 'ANTIGA', 1)");
    const QStringList before = Rows(db.connection, "select * from CODIGO_CID");

    dbf_test::TempFolder vazio;
    TSemProgresso progresso;
    EXPECT_THROW(pImportaCidades(db.connection, Ad(vazio.path()), progresso), dbf::DbfError);
    EXPECT_EQ(Q(Rows(db.connection, "select * from CODIGO_CID")), Q(before));

    dbf_test::TempFolder legado;
    MakeLegacy(legado.path(), kCodcidDbf,
               u"[('sp', 'São Paulo', 3550308), ('SP', 'SÃO PAULO', 1), ('rj', 'niterói', 3303302)]"_s);
    pImportaCidades(db.connection, Ad(legado.path()), progresso);
    EXPECT_EQ(Q(Rows(db.connection, "select UF, trim(CIDADE) as CIDADE, CODMUN from CODIGO_CID order by CODMUN")),
              Q(QStringList{"RJ|NITERÓI|3303302", "SP|SÃO PAULO|3550308"}));
    EXPECT_EQ(progresso.passos, 3);
}
