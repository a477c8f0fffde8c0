/*
 * Runs the customer and product imports from legacy DBF tables into a real database and checks
 * what they leave behind. A test fills a temporary legacy folder and a new database, calls
 * Executa, then compares the program's rows, the count returned, the stamps in the legacy file and
 * the stamp stored for the next run. That stored stamp links one run to the next: it decides which
 * legacy rows count as changed, and when empty makes the run take all rows and stamp them. The
 * last two tests make the database refuse a row, to see what an interrupted run keeps.
 */
#include "app/sync/master_import.h"

#include "app/sync/legacy_values.h"
#include "app/sync/sync_progress.h"
#include "app/sync/sync_test_support.h"
#include "fiscal/core/date_format.h"
#include "platform/dbf/dbf.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace sync_test;

namespace {

// What differs between the two registers in these tests: the legacy table,
// a legacy row made of code, name, stamp and group, the program's row.
struct Register {
    const TCadastroLegado &cadastro;
    LegacyTable legacy;
    QString nameColumn; // COMERC, DESCR
    QString (*legacyRow)(const QString &code, const QString &name, const QString &stamp, const QString &group);
    QString insertExisting; // a program row with code :C and name "ANTIGO"
    // Counted from 0. The customer row ends with its stamp, at 14; the product row has it at 15,
    // with the quantity after it.
    int stampColumn;        // of the legacy stamp in the legacy row
    int codeWidth;          // product codes are right-aligned in 13
};

// Texts are in lower case so that the import's upper-casing shows in the results. The group is
// accepted and ignored, which gives both row makers the one signature that Register::legacyRow
// needs.
QString CustomerRow(const QString &code, const QString &name, const QString &stamp, const QString &)
{
    return u"('%1', '%2', '12.345.678/0001-95', 'sp', 'fantasia', 'rua a', '10', 'apto 1', 'centro', 'são paulo', "
           u"'01000-000', '1133334444', '', 'isento', '%3')"_s.arg(code, name, stamp);
}

// The markers are filled by number, not by position: the group (%4) stands before the stamp (%3),
// as the columns of the legacy table do.
QString ProductRow(const QString &code, const QString &name, const QString &stamp, const QString &group)
{
    return u"('%1', '789100', '%2', 'un', 12.5, 1.2345, '2202.10.00', '5102', '0300100', '060', 18, '', '01', '01', "
           u"'%4', '%3', 7)"_s.arg(code, name, stamp, group);
}

// Customers have to stay first: later tests take kRegisters[0] to read ARQCLIC.
const Register kRegisters[] = {
    {kCadastroClientes, kArqclicDbf, u"COMERC"_s, CustomerRow, u"insert into ARQCLIC (CODIGO, COMERC) values (:C, 'ANTIGO')"_s, 14, 5},
    {kCadastroProdutos, kItensDbf, u"DESCR"_s, ProductRow, u"insert into ITENS (CODIG, DESCR) values (:C, 'ANTIGO')"_s, 15, 13},
};

// The fixture's stamps lie around this moment: At(7, 59, 59) is one second earlier and At(8, 0, 1)
// one second later, so a comparison wrong by a second or at equality shows up.
const QString kStored = u"10/05/2025 08:00:00"_s;

QString Stamp(TDateTime t) { return CarimboDataHora(t); }

// Same day as kStored, so that the time alone decides which is later.
TDateTime At(int h, int n, int s) { return EncodeDateTime(2025, 5, 10, h, n, s, 0); }

// The legacy rows: new (not in the program), equal, earlier, later and
// unreadable stamps; a row of another group.
void MakeFixture(const Register &r, const QString &folder, TZConnection &con)
{
    const QString rows = u"["_s + r.legacyRow(u"00001"_s, u"novo"_s, kStored, u"001"_s) + u", "_s +
                         r.legacyRow(u"00002"_s, u"igual"_s, kStored, u"001"_s) + u", "_s +
                         r.legacyRow(u"00003"_s, u"antes"_s, Stamp(At(7, 59, 59)), u"001"_s) + u", "_s +
                         r.legacyRow(u"00004"_s, u"depois"_s, Stamp(At(8, 0, 1)), u"001"_s) + u", "_s +
                         r.legacyRow(u"00005"_s, u"ilegível"_s, u"ontem"_s, u"001"_s) + u", "_s +
                         r.legacyRow(u"00006"_s, u"outro grupo"_s, Stamp(At(9, 0, 0)), u"002"_s) + u"]"_s;
    MakeLegacy(folder, r.legacy, rows);
    // Code 00001 is left out, which makes it the row to insert. The other five start as "ANTIGO",
    // so that name after a run means the row was not written.
    for (const char *code : {"00002", "00003", "00004", "00005", "00006"}) {
        TZQuery q(&con);
        q.SQL.Add(r.insertExisting);
        // The product code 00002 is stored with eight blanks before it, while the legacy row holds
        // it bare. The import has to align the code to find the row; a customer code already fills
        // its width of 5.
        q.ParamByName("C").SetAsString(QString(code).rightJustified(r.codeWidth, u' '));
        q.ExecSQL();
    }
}

// Trimming removes the padding of product codes, so one list of expected "code|name" texts serves
// both registers. Ordering by the code makes the result comparable with a fixed list.
QStringList Names(TZConnection &con, const Register &r)
{
    return Rows(con, u"select trim(%1) as K, trim(%2) as N from %3 order by 1"_s.arg(r.cadastro.Chave(), r.nameColumn,
                                                                                r.cadastro.tabela));
}

// The legacy stamps as python3-dbfread reads them back, and dbview agrees.
QStringList LegacyStamps(const QString &file, int column)
{
    QStringList stamps;
    for (const QJsonValue &row : dbf_test::DbfRead(file))
        stamps << row.toArray()[column].toString();
    const QString listing = dbf_test::DbView(file);
    // Looks for each stamp anywhere in the listing, not in its own row; the order of the stamps is
    // checked by the callers on the returned list.
    for (const QString &s : stamps)
        EXPECT_TRUE(listing.contains(s)) << Q(s) << Q(listing);
    return stamps;
}

} // namespace

TEST(TImportacaoCadastro, ModesAndStamps)
{
    const TDateTime start = EncodeDateTime(2025, 6, 1, 9, 30, 15, 0);
    const QString startText = u"01/06/2025 09:30:15"_s;
    // With changes only and 08:00:00 stored, 00002 (equal) and 00003 (07:59:59) are skipped. 00004
    // (08:00:01) is later, 00005 cannot be read as a date and 00006 is from 09:00:00, so they are
    // written. 00001 is written although its stamp is equal, because the program lacks it: 4 rows
    // in all.
    struct Case {
        TModoImportacao mode;
        QString stored;
        QString group;
        QStringList names; // codes 00001..00006 after the run
        int written;
        bool restamped;    // every legacy stamp set to the start
    } cases[] = {
        {TModoImportacao::Todos, kStored, {}, {"NOVO", "IGUAL", "ANTES", "DEPOIS", "ILEGÍVEL", "OUTRO GRUPO"}, 6, false},
        {TModoImportacao::Alterados, kStored, {}, {"NOVO", "ANTIGO", "ANTIGO", "DEPOIS", "ILEGÍVEL", "OUTRO GRUPO"}, 4, false},
        {TModoImportacao::Alterados, {}, {}, {"NOVO", "IGUAL", "ANTES", "DEPOIS", "ILEGÍVEL", "OUTRO GRUPO"}, 6, true},
        {TModoImportacao::Todos, {}, {}, {"NOVO", "IGUAL", "ANTES", "DEPOIS", "ILEGÍVEL", "OUTRO GRUPO"}, 6, true},
        // the product group limits the rows read (customers have none)
        {TModoImportacao::Todos, kStored, u"001"_s, {"NOVO", "IGUAL", "ANTES", "DEPOIS", "ILEGÍVEL", "ANTIGO"}, 5, false},
    };
    for (const Register &r : kRegisters) {
        for (const Case &c : cases) {
            SCOPED_TRACE(Q(r.cadastro.tabela + u" mode "_s + QString::number(int(c.mode)) + u" stored '"_s +
                           c.stored + u"' group '"_s + c.group + u"'"_s));
            // A new database and folder for each register and case, since a run changes both the
            // program's rows and, in some cases, the legacy stamps.
            SyncDatabase db;
            dbf_test::TempFolder legacy;
            MakeFixture(r, legacy.path(), db.connection);
            const QString file = LegacyFile(legacy.path(), r.legacy);
            // In the order of the rows in MakeFixture, as the file is read back in that order.
            const QStringList stampsBefore = {kStored, kStored, Stamp(At(7, 59, 59)), Stamp(At(8, 0, 1)), u"ontem"_s,
                                              Stamp(At(9, 0, 0))};

            TImportacaoCadastro imp{r.cadastro, c.mode, c.stored, c.group, start};
            TSemProgresso progress;
            const int written = imp.Executa(db.connection, Ad(legacy.path()), progress);

            QStringList names = c.names;
            int expectWritten = c.written;
            // In the case with group 001 the products leave 00006 as "ANTIGO" and write 5 rows.
            // Customers ignore the group, so 00006 becomes "OUTRO GRUPO" and the count 6.
            if (!r.cadastro.filtraGrupo && !c.group.isEmpty()) { // customers read every row
                names.last() = u"OUTRO GRUPO"_s;
                ++expectWritten;
            }
            QStringList expected;
            for (int i = 0; i < names.size(); ++i)
                expected << u"0000%1|%2"_s.arg(i + 1).arg(names[i]);
            EXPECT_EQ(Q(Names(db.connection, r)), Q(expected));
            EXPECT_EQ(written, expectWritten);
            // The steps must reach the announced maximum also when rows are skipped, as in the run
            // that writes 4 of the 6.
            EXPECT_EQ(progress.passos, progress.maximo);
            // What is stored is the start handed to the import, not the time it finished. Legacy
            // changes made during the run are then later than the stamp.
            EXPECT_EQ(fCarimboGravado(db.connection, r.cadastro), startText);

            const QStringList stampsAfter = LegacyStamps(file, r.stampColumn);
            // An empty stored stamp restamps all six rows, the unreadable "ontem" included;
            // otherwise the legacy file must keep its stamps as they were.
            if (c.restamped)
                EXPECT_EQ(Q(stampsAfter), Q(QStringList(stampsBefore.size(), startText)));
            else
                EXPECT_EQ(Q(stampsAfter), Q(stampsBefore));
        }
    }
}

// The mapping: text in upper case, an empty value empty (not null), the
// product's numbers as read.
TEST(TImportacaoCadastro, FieldMapping)
{
    SyncDatabase db;
    dbf_test::TempFolder legacy;
    MakeLegacy(legacy.path(), kItensDbf, u"["_s + ProductRow(u"   12"_s, u"pão doce"_s, kStored, u"001"_s) + u"]"_s);
    MakeLegacy(legacy.path(), kArqclicDbf, u"["_s + CustomerRow(u"00012"_s, u"josé da silva"_s, kStored, {}) + u"]"_s);
    TSemProgresso progress;
    TImportacaoCadastro{kCadastroProdutos, TModoImportacao::Todos, kStored, {}, Now()}.Executa(
        db.connection, Ad(legacy.path()), progress);
    TImportacaoCadastro{kCadastroClientes, TModoImportacao::Todos, kStored, {}, Now()}.Executa(
        db.connection, Ad(legacy.path()), progress);

    // The casts let the database write the numbers with the decimals of their columns: 12.5 comes
    // back as 12.50 and 18 as 18.00. The empty CSTS shows as nothing between two bars.
    EXPECT_EQ(Q(Rows(db.connection,
                     "select trim(CODIG) as C, trim(BARRAC) as B, trim(DESCR) as D, trim(UNITA) as U, cast(VENDA as varchar(20)) as V, "
                     "cast(COEFI as varchar(20)) as E, trim(CLFISCAL) as F, "
                     "CFOP, CEST, CST, cast(ICMG as varchar(20)) as I, trim(CSTS) as S, CSTPIS, CSTCOFINS from ITENS")),
              Q(QStringList{"12|789100|PÃO DOCE|UN|12.50|1.2345|2202.10.00|5102|0300100|060|18.00||01|01"}));
    EXPECT_EQ(Q(Rows(db.connection, "select CODIGO, trim(COMERC) as A, trim(CGC) as B, UF, trim(FANTASI) as C, "
                                    "trim(ENDERECO) as D, trim(NUMERO) as E, trim(COMPL) as F, trim(BAIRRO) as G, "
                                    "trim(MUN) as H, trim(CEP) as I, trim(FONE) as J, trim(IMUNI) as L, trim(IESTA) as K from ARQCLIC")),
              Q(QStringList{"00012|JOSÉ DA SILVA|12.345.678/0001-95|SP|FANTASIA|RUA A|10|APTO 1|CENTRO|SÃO PAULO|"
                            "01000-000|1133334444||ISENTO"}));
}

// A first changes-only run stamps the legacy rows and stores its start; a
// second writes only the row changed since and stamps nothing.
TEST(TImportacaoCadastro, SecondChangesOnlyRunWritesOnlyTheChangedRows)
{
    SyncDatabase db;
    dbf_test::TempFolder legacy;
    MakeLegacy(legacy.path(), kArqclicDbf,
               u"["_s + CustomerRow(u"00001"_s, u"um"_s, {}, {}) + u", "_s + CustomerRow(u"00002"_s, u"dois"_s, {}, {}) + u"]"_s);
    const TDateTime first = EncodeDateTime(2025, 6, 1, 9, 0, 0, 0);
    TSemProgresso progress;
    TImportacaoCadastro run1{kCadastroClientes, TModoImportacao::Alterados,
                             fCarimboGravado(db.connection, kCadastroClientes), {}, first};
    // A new database has no stored stamp; this empty text is what makes the first run take both
    // rows and stamp them.
    EXPECT_EQ(run1.carimboGravado, u""_s);
    EXPECT_EQ(run1.Executa(db.connection, Ad(legacy.path()), progress), 2);
    EXPECT_EQ(fCarimboGravado(db.connection, kCadastroClientes), u"01/06/2025 09:00:00"_s);

    // The legacy store program changes customer 2 a second later.
    dbf::DbfTable arqclic = dbf::DbfFolder(legacy.path()).Table(u"arqclic"_s);
    // One second after the stored 09:00:00, so customer 2 counts as changed. Customer 1 carries
    // exactly 09:00:00 from the first run and does not.
    arqclic.Update({{u"CODIGO"_s, u"00002"_s}}, {dbf::DbfAssignment::Set(u"COMERC"_s, u"dois novo"_s),
                                               dbf::DbfAssignment::Set(kCarimboLegado, u"01/06/2025 09:00:01"_s)});
    // Changed on the program's side only: if the second run wrote customer 1 again, the name would
    // return to "UM".
    ExecSql(db.connection, "update ARQCLIC set COMERC = 'MEXIDO AQUI' where CODIGO = '00001'");

    // The stored stamp is read again here, after the first run has set it; reusing the earlier
    // empty value would import and restamp everything.
    TImportacaoCadastro run2{kCadastroClientes, TModoImportacao::Alterados,
                             fCarimboGravado(db.connection, kCadastroClientes), {}, EncodeDateTime(2025, 6, 2, 8, 0, 0, 0)};
    EXPECT_EQ(run2.Executa(db.connection, Ad(legacy.path()), progress), 1);
    EXPECT_EQ(Q(Names(db.connection, kRegisters[0])), Q(QStringList{"00001|MEXIDO AQUI", "00002|DOIS NOVO"}));
    // Customer 1 keeps the first run's start and customer 2 the legacy program's own stamp;
    // 02/06/2025 appears in neither.
    EXPECT_EQ(Q(LegacyStamps(LegacyFile(legacy.path(), kArqclicDbf), 14)),
              Q(QStringList{"01/06/2025 09:00:00", "01/06/2025 09:00:01"}));
    EXPECT_EQ(fCarimboGravado(db.connection, kCadastroClientes), u"02/06/2025 08:00:00"_s);
}

// An error ends the run: rows written before it stay, the stamp is not stored.
TEST(TImportacaoCadastro, ErrorKeepsTheRowsBeforeAndStoresNoStamp)
{
    SyncDatabase db;
    dbf_test::TempFolder legacy;
    MakeLegacy(legacy.path(), kArqclicDbf,
               u"["_s + CustomerRow(u"00001"_s, u"um"_s, kStored, {}) + u", "_s +
                   CustomerRow(u"00002"_s, u"recusado"_s, kStored, {}) + u"]"_s);
    // The constraint names the upper-case text because the import converts "recusado" before
    // writing it.
    ExecSql(db.connection, "alter table ARQCLIC add constraint CK_COMERC check (COMERC <> 'RECUSADO')");
    TSemProgresso progress;
    TImportacaoCadastro imp{kCadastroClientes, TModoImportacao::Todos, kStored, {}, Now()};
    EXPECT_THROW(imp.Executa(db.connection, Ad(legacy.path()), progress), EZSQLException);
    EXPECT_EQ(Q(Names(db.connection, kRegisters[0])), Q(QStringList{"00001|UM"}));
    // With the stamp still empty, a later changes-only run takes all rows again, so the refused
    // one is not passed over.
    EXPECT_EQ(fCarimboGravado(db.connection, kCadastroClientes), u""_s);
}

// Rows past several commit batches: every row is inserted, then written over;
// an error in a later batch keeps every row before it, those of its own
// batch too, and leaves the rows after it as they were.
TEST(TImportacaoCadastro, RowsPastSeveralBatches)
{
    SyncDatabase db;
    // Added while ITENS is empty. The first folder has no such name, so the constraint stops
    // nothing until the second import.
    ExecSql(db.connection, "alter table ITENS add constraint CK_DESCR check (DESCR <> 'RECUSADO')");
    const int count = 1201, refused = 1100;
    dbf_test::TempFolder first, second;
    for (const QString &folder : {first.path(), second.path()})
        MakeLegacy(folder, kItensDbf, u"[]"_s);
    dbf::DbfTable itensFirst = dbf::DbfFolder(first.path()).Table(u"itens"_s);
    dbf::DbfTable itensSecond = dbf::DbfFolder(second.path()).Table(u"itens"_s);
    for (int i = 1; i <= count; ++i) {
        const QString code = QString::number(i).rightJustified(13, u' ');
        // The names begin with "a" here and "b" in the second folder, so the first letter in ITENS
        // tells which import last wrote a row. No stamp is set, which the all-rows mode does not
        // mind.
        itensFirst.Append({dbf::DbfAssignment::Set(u"CODIG"_s, code), dbf::DbfAssignment::Set(u"DESCR"_s, u"a%1"_s.arg(i))});
        itensSecond.Append({dbf::DbfAssignment::Set(u"CODIG"_s, code),
                            dbf::DbfAssignment::Set(u"DESCR"_s, i == refused ? u"recusado"_s : u"b%1"_s.arg(i))});
    }
    TSemProgresso progress;
    const TImportacaoCadastro imp{kCadastroProdutos, TModoImportacao::Todos, kStored, {}, Now()};
    EXPECT_EQ(imp.Executa(db.connection, Ad(first.path()), progress), count);
    EXPECT_THROW(imp.Executa(db.connection, Ad(second.path()), progress), EZSQLException);
    // Rows 1 to 1099 carry the second import's "B". Row 1100 was refused and keeps its old "A"
    // name, as do those after it: 1201 - 1100 + 1 = 102 rows, and 1099 + 102 gives the full 1201.
    EXPECT_EQ(Q(Rows(db.connection, "select substring(DESCR from 1 for 1) as L, count(*) as N, min(cast(CODIG as integer)) "
                                    "as P, max(cast(CODIG as integer)) as U from ITENS group by 1 order by 1")),
              Q(QStringList{"A|102|1100|1201", "B|1099|1|1099"}));
}
