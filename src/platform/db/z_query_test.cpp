/*
 * Runs the query, connection and transaction classes against real Firebird databases, each test
 * that needs one working in a temporary database of its own. The usual path is to create a table,
 * bind named parameters on one TZQuery and run it, then open a select on a second one and compare
 * its fields with what was bound. A TZQuery keeps its text and parameter values between runs, and
 * several tests lean on that by changing just one of them. Where the stored bytes matter, the isql
 * program judges them after the connection is closed, so that the classes are not checked by
 * themselves.
 */
#include "platform/db/z_query.h"

#include "testing/qstring_printer.h"
#include "fiscal/core/currency_literal_test_support.h"
#include "platform/db/db_error.h"
#include "platform/db/db_test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Turns a failed run into its message and a successful one into a null string, so callers can test
// for emptiness. Each call executes the statement again, and an exception of another type passes
// through to the test.
QString ErrorOf(TZQuery &q)
{
    try {
        q.ExecSQL();
    } catch (const EZSQLException &e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST(TZConnection, LocalHostOpensThePlainPathOtherHostsGoThroughAServer)
{
    struct Case {
        QString host;
        int port;
        QString attach;
    };
    const Case cases[] = {
        {"", 3050, "/d/NFCE.FDB"},
        {"LOCALHOST", 3050, "/d/NFCE.FDB"},
        {"localhost", 3050, "/d/NFCE.FDB"},
        {" LocalHost ", 3050, "/d/NFCE.FDB"},
        {"servidor", 3050, "servidor/3050:/d/NFCE.FDB"},
        {"10.0.0.5", 3051, "10.0.0.5/3051:/d/NFCE.FDB"},
        {"127.0.0.1", 0, "127.0.0.1/3050:/d/NFCE.FDB"},
    };
    for (const Case &c : cases) {
        TZConnection con;
        con.HostName = c.host;
        con.Port = c.port;
        con.Database = "/d/NFCE.FDB";
        EXPECT_EQ(con.AttachName(), c.attach) << Q(c.host);
    }
    // An untouched connection must already hold usable settings, since the tests below set little
    // more than the database path.
    TZConnection design;
    EXPECT_EQ(design.User, "SYSDBA");
    EXPECT_EQ(design.ClientCodepage, "UTF8");
    EXPECT_EQ(design.Port, 3050);
}

TEST(TZQuery, BindsParametersAndReadsRowsByFieldName)
{
    TempFirebirdDatabase db;
    ExecSql(db.connection, "create table T (ID integer not null, NOME varchar(40), VALOR numeric(16,2), DIA date)");
    // Pasted into the statement text, this value would end its literal at the quote and start a
    // second statement. Bound as a parameter, it must come back unchanged.
    const QString hostile = "O'Brien'); drop table T; --";
    TZQuery ins(&db.connection);
    ins.SQL.Add("insert into T (ID, NOME, VALOR, DIA)");
    // The names here are in lower case while the loop asks for "ID" and "Valor", so the parameter
    // lookup has to ignore case.
    ins.SQL.Add("values (:id, :nome, :valor, :dia)");
    // The third name is a null QString, not an empty one, and stands for a NULL in the column.
    const struct {
        int id;
        QString nome;
        double valor;
    } rows[] = {{1, hostile, 12.34}, {2, "Ação € ü", 0.01}, {3, QString(), 99999.99}};
    for (const auto &r : rows) {
        ins.ParamByName("ID").SetAsInteger(r.id);
        // A parameter keeps its value from one run to the next, so the null has to be set with
        // Clear; skipping the call would store the second row's name in the third.
        if (r.nome.isNull())
            ins.ParamByName("nome").Clear();
        else
            ins.ParamByName("nome").SetAsString(r.nome);
        ins.ParamByName("Valor").SetAsFloat(r.valor);
        // The day of the month equals the ID, which lets the read loop check each date against its
        // own row.
        ins.ParamByName("dia").SetAsDate(QDate(2026, 12, r.id));
        ins.ExecSQL();
        EXPECT_EQ(ins.RowsAffected(), 1);
    }
    // An unknown name raises instead of adding a parameter that the statement would never use.
    EXPECT_THROW(ins.ParamByName("nada"), EZSQLException);

    TZQuery q(&db.connection);
    q.SQL.Add("select * from T where ID >= :min order by ID");
    q.ParamByName("min").SetAsInteger(1);
    q.Open();
    // A fatal check, because the steps further down count on exactly three rows.
    ASSERT_EQ(q.RecordCount(), 3);
    QStringList nomes, valores;
    for (q.First(); !q.Eof(); q.Next()) {
        nomes << q.FieldByName("nome").AsString();
        valores << q.FieldByName("VALOR").AsString();
        EXPECT_EQ(q.FieldByName("dia").AsDate().day(), q.FieldByName("id").AsInteger());
    }
    // The null name reads as an empty string here; only IsNull, checked below, tells the two
    // apart.
    EXPECT_EQ(Q(nomes), Q(QStringList({hostile, "Ação € ü", ""})));
    EXPECT_EQ(Q(valores), Q(QStringList({"12.34", "0.01", "99999.99"})));
    // The loop left the query past its last row, so First is needed to go back. Two steps then
    // reach the row with the null name, and a third makes the row index 3, equal to the row count,
    // which is Eof.
    q.First();
    q.Next();
    q.Next();
    EXPECT_TRUE(q.FieldByName("NOME").IsNull());
    q.Next();
    EXPECT_TRUE(q.Eof());
    // Past the last row there is no value to return, so FieldByName raises. FindField looks at the
    // names alone and still answers.
    EXPECT_THROW(q.FieldByName("NOME"), EZSQLException);
    EXPECT_TRUE(q.FindField("nome"));
    EXPECT_FALSE(q.FindField("X"));
}

// Amounts come back as stored, from every kind of column: the digits of a
// NUMERIC, the decimal form of a DOUBLE PRECISION and of a FLOAT, and an
// amount bound as one reads back the same; 1.005 and 0.105, which a double
// holds just below, stay halves. (Into a NUMERIC the amount goes with the
// column's decimals: the driver rounds further ones on the double.)
TEST(TZQuery, AmountsReadExactlyFromEveryKindOfColumn)
{
    using namespace CurrencyLiterals;
    TempFirebirdDatabase db;
    ExecSql(db.connection, "create table V (ID integer, N2 numeric(16,2), N4 numeric(18,4), D double precision, "
                           "F float, I integer, T varchar(20))");
    TZQuery ins(&db.connection);
    ins.SQL.Add("insert into V (ID, N2, N4, D, F, I, T) values (:ID, :N2, :N4, :D, :F, :I, :T)");
    const struct {
        Currency valor;
        Currency comoFloat;  // FLOAT keeps 7 significant digits
    } casos[] = {{1.005_c, 1.005_c}, {0.105_c, 0.105_c}, {-3.3333_c, -3.3333_c}, {12345678.9_c, 12345679_c},
                 {0_c, 0_c}};
    for (int i = 0; i < int(std::size(casos)); ++i) {
        ins.ParamByName("ID").SetAsInteger(i);
        // The two-place column gets an amount already rounded to two places, so the driver has
        // nothing left to round on a double that lies just below the half.
        ins.ParamByName("N2").SetAsCurrency(casos[i].valor.Rounded(2));
        for (const char *coluna : {"N4", "D", "F"})
            ins.ParamByName(coluna).SetAsCurrency(casos[i].valor);
        ins.ParamByName("I").SetAsInteger(i);
        // The first row holds a decimal between blanks and the others a word that is no number;
        // both are read as amounts after the loop.
        ins.ParamByName("T").SetAsString(i == 0 ? " 7.25 " : "abc");
        ins.ExecSQL();
    }
    TZQuery q(&db.connection);
    q.SQL.Add("select * from V order by ID");
    q.Open();
    // Rows were written with the array index as ID and are read in that order, so the array and
    // the query advance together.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor.ToDouble());
        EXPECT_EQ(q.FieldByName("N2").AsCurrency(), c.valor.Rounded(2));
        EXPECT_EQ(q.FieldByName("N4").AsCurrency(), c.valor);
        EXPECT_EQ(q.FieldByName("D").AsCurrency(), c.valor);
        // Between 2^23 and 2^24 a FLOAT can hold whole numbers only, so 12345678.9 is stored as
        // 12345679. The other amounts are small enough to survive rounding to four places.
        EXPECT_EQ(q.FieldByName("F").AsCurrency(), c.comoFloat);
        EXPECT_EQ(q.FieldByName("I").AsCurrency(), Currency(int(q.FieldByName("ID").AsInteger())));
        q.Next();
    }
    // A text column: a decimal between blanks, else zero, as AsFloat; null is zero.
    q.First();
    EXPECT_EQ(q.FieldByName("T").AsCurrency(), 7.25_c);
    q.Next();
    EXPECT_EQ(q.FieldByName("T").AsCurrency(), Currency());
    // The same object runs a new statement once its lines are replaced. RDB$DATABASE has a single
    // row, which makes it a handy source for constants.
    q.SQL.Clear();
    q.SQL.Add("select cast(null as numeric(16,2)) as N, cast('7.25' as varchar(9)) as T from RDB$DATABASE");
    q.Open();
    EXPECT_EQ(q.FieldByName("N").AsCurrency(), Currency());
    EXPECT_EQ(q.FieldByName("T").AsCurrency(), 7.25_c);
}

// Amounts are bound as their digits and read back to the last of four
// places, in every numeric column type, however the driver renders them
// ("-1e-04", "9.999999999999999e-05").
TEST(TZQuery, CurrencyGoesInAndOutOfNumericColumnsExactly)
{
    TempFirebirdDatabase db;
    ExecSql(db.connection, "create table C (ID integer, Q numeric(18,6), V numeric(18,4), T numeric(12,2), "
                           "P numeric(4,2), D double precision)");
    // A raw value counts ten-thousandths, so 1 and -1 are the smallest steps an amount can take.
    const Currency valores[] = {
        Currency::FromRaw(123456789012345),   // 12345678901.2345: 15 digits
        Currency::FromRaw(-1),                // -0.0001
        Currency::FromRaw(1),
        Currency::FromRaw(3000),              // 0.3, which 0.1 + 0.2 misses as doubles
        Currency::FromRaw(-98765432109),      // -9876543.2109
        Currency::FromRaw(-123400),           // -12.34
    };
    TZQuery ins(&db.connection);
    ins.SQL.Add("insert into C (ID, Q, V, T, P, D) values (:ID, :Q, :V, :T, :P, :D)");
    for (size_t i = 0; i < std::size(valores); ++i) {
        const Currency v = valores[i];
        // Larger amounts do not fit the four-digit column and are replaced by zero: -9876543.2109
        // goes in as 0, -12.34 as itself. The check on P below repeats this condition and must
        // change with it.
        const bool cabeEm4 = v > Currency(-99) && v < Currency(99);   // NUMERIC(4,2)
        ins.ParamByName("ID").SetAsInteger(qint64(i));
        ins.ParamByName("Q").SetAsCurrency(i == 0 ? Currency() : v);   // beyond NUMERIC(18,6)
        // V takes the amount through a QVariant while the other columns use SetAsCurrency, so both
        // ways of binding are covered.
        ins.ParamByName("V").SetValue(QVariant::fromValue(v));
        ins.ParamByName("T").SetAsCurrency(v.Rounded(2));
        ins.ParamByName("P").SetAsCurrency(cabeEm4 ? v.Rounded(2) : Currency());
        ins.ParamByName("D").SetAsCurrency(v);
        ins.ExecSQL();
    }
    TZQuery q(&db.connection);
    q.SQL.Add("select * from C order by ID");
    q.Open();
    // The row advances in the loop header together with the index; the Eof check inside stops the
    // test if rows are missing.
    for (size_t i = 0; i < std::size(valores); ++i, q.Next()) {
        ASSERT_FALSE(q.Eof());
        const Currency v = valores[i];
        EXPECT_EQ(q.FieldByName("V").AsCurrency().Raw(), v.Raw()) << i;
        EXPECT_EQ(q.FieldByName("T").AsCurrency().Raw(), v.Rounded(2).Raw()) << i;
        EXPECT_EQ(q.FieldByName("D").AsCurrency().Raw(), v.Raw()) << i;
        EXPECT_EQ(q.FieldByName("Q").AsCurrency().Raw(), i == 0 ? 0 : v.Raw()) << i;
        EXPECT_EQ(q.FieldByName("P").AsCurrency().Raw(), v > Currency(-99) && v < Currency(99) ? v.Rounded(2).Raw() : 0)
            << i;
    }
    // A TZField can be built straight from a value, so null, text and integer are tried without a
    // column behind them.
    EXPECT_EQ(TZField(QVariant()).AsCurrency(), Currency());
    EXPECT_EQ(TZField(QString(" 1.00005 ")).AsCurrency().Raw(), 10001);   // rounded once, half away from zero
    EXPECT_EQ(TZField(QString("nada")).AsCurrency(), Currency());
    EXPECT_EQ(TZField(qint64{-3}).AsCurrency(), Currency(-3));
}

// An amount bound into a column of doubles stores the very double that the
// amount's own double stores, in DOUBLE PRECISION, FLOAT and a NUMERIC of
// two places alike (the driver rounds a NUMERIC's further places on that
// double): rows written either way compare equal in the database.
TEST(TZQuery, ACurrencyStoresWhatItsDoubleStores)
{
    TempFirebirdDatabase db;
    ExecSql(db.connection, "create table B (ID integer, D1 double precision, D2 double precision, F1 float, "
                           "F2 float, N1 numeric(16,2), N2 numeric(16,2))");
    // Several of these are halves at two places (1.005, 0.105, -12.345, 12345678.005), where the
    // smallest difference between the two bound doubles would show up in N1 and N2.
    std::vector<Currency> valores = {Currency::FromRaw(10050),
                                     Currency::FromRaw(1050),
                                     Currency::FromRaw(-1),
                                     Currency::FromRaw(3000),
                                     Currency::FromRaw(-123450),
                                     Currency::FromRaw(125),
                                     Currency::FromRaw(123456789012345),
                                     Currency::FromRaw(123456780050)};
    // The fixed seed yields the same amounts on every run, so a failure can be repeated.
    std::mt19937_64 aleatorio(87);
    // The remainder runs from 0 to 2000000000; less 1000000000 it gives amounts from -100000.0000
    // to 100000.0000.
    for (int i = 0; i < 100; ++i)
        valores.push_back(Currency::FromRaw(int64_t(aleatorio() % 2000000001) - 1000000000));
    TZQuery ins(&db.connection);
    ins.SQL.Add("insert into B values (:ID, :D1, :D2, :F1, :F2, :N1, :N2)");
    // One preparation serves all 108 rows, since only the values change.
    ins.Prepare();
    for (size_t i = 0; i < valores.size(); ++i) {
        const double d = valores[i].ToDouble();
        ins.ParamByName("ID").SetAsInteger(qint64(i));
        // The columns ending in 1 take the amount itself, those ending in 2 its double; the count
        // below compares each pair inside the database.
        for (const char *coluna : {"D1", "F1", "N1"})
            ins.ParamByName(coluna).SetAsCurrency(valores[i]);
        for (const char *coluna : {"D2", "F2", "N2"})
            ins.ParamByName(coluna).SetAsFloat(d);
        ins.ExecSQL();
    }
    TZQuery q(&db.connection);
    // IS DISTINCT FROM also counts a row where just one side is null. With <> that comparison
    // would be unknown and the row would go unnoticed.
    q.SQL.Add("select count(*) as N from B where D1 is distinct from D2 or F1 is distinct from F2 "
              "or N1 is distinct from N2");
    q.Open();
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 0);
    q.SQL.Clear();
    q.SQL.Add("select D1 from B order by ID");
    q.Open();
    for (const Currency v : valores) {
        ASSERT_FALSE(q.Eof());
        EXPECT_EQ(q.FieldByName("D1").AsCurrency(), v) << v.Raw();
        q.Next();
    }
}

// Guards the names' indexes kept between reads: each run finds the fields
// of its own statement, the first of two alike.
TEST(TZQuery, FieldNamesFollowTheStatementRunLast)
{
    TempFirebirdDatabase db;
    TZQuery q(&db.connection);
    // B and b are the same name once case is ignored, and the lookup must settle on the first,
    // whose value is 2.
    q.SQL.Add("select 1 as A, 2 as B, 3 as b from RDB$DATABASE");
    q.Open();
    EXPECT_EQ(q.FieldByName("a").AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("B").AsInteger(), 2);
    EXPECT_FALSE(q.FindField("C"));
    // The lookups above may have left indexes behind: A at 0, C as missing. In the next statement
    // A is second, so a stale index would read 4 instead of 5, and C would still seem absent.
    q.SQL.Clear();
    q.SQL.Add("select 4 as C, 5 as A from RDB$DATABASE");
    q.Open();
    EXPECT_EQ(q.FieldByName("a").AsInteger(), 5);
    EXPECT_TRUE(q.FindField("C"));
    EXPECT_FALSE(q.FindField("B"));
}

TEST(TZQuery, OneStatementACallTriggerBodiesAndReturning)
{
    TempFirebirdDatabase db;
    ExecSql(db.connection, "create table C (CODIGO integer not null, NOME varchar(10))");
    ExecSql(db.connection, "create generator GEN_C");
    // The body contains semicolons of its own, so cutting the text at them would send the server
    // broken pieces.
    ExecSql(db.connection,
         "create trigger C_CODIGO for C active before insert position 0 as\r\n"
         "begin\r\n"
         "  if (new.CODIGO is null) then\r\n"
         "    new.CODIGO = gen_id(GEN_C, 1);\r\n"
         "  new.NOME = coalesce(new.NOME, 'x');\r\n"
         "end");
    TZQuery q(&db.connection);
    // CODIGO is left out, so the trigger takes it from the generator, and RETURNING is how the
    // caller learns the number: 1, 2 and 3 over the three runs.
    q.SQL.Add("insert into C (NOME) values (:n) returning CODIGO, NOME");
    for (int expected = 1; expected <= 3; ++expected) {
        q.ParamByName("n").SetAsString(QString::number(expected));
        q.ExecSQL();
        ASSERT_EQ(q.RecordCount(), 1);
        EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), expected);
        EXPECT_EQ(q.FieldByName("nome").AsString(), QString::number(expected));
    }
    // Two statements in one call are one (wrong) statement for the server.
    TZQuery two(&db.connection);
    // Had the first delete run before the error, the count below would be 0 instead of 3.
    two.SQL.Add("delete from C; delete from C");
    EXPECT_FALSE(ErrorOf(two).isEmpty());
    TZQuery count(&db.connection);
    count.SQL.Add("select count(*) as N from C");
    count.Open();
    EXPECT_EQ(count.FieldByName("N").AsInteger(), 3);
}

TEST(TZQuery, ErrorsCarryTheDriversText)
{
    TempFirebirdDatabase db;
    ExecSql(db.connection, "create table T (A integer)");
    TZQuery q(&db.connection);
    q.SQL.Add("create table T (A integer)");
    const QString e = ErrorOf(q);
    EXPECT_TRUE(e.contains("Table T already exists")) << Q(e);
    q.SQL.Clear();
    q.SQL.Add("select NADA from T");
    // The streamed text runs the statement a second time, but only when the check fails.
    EXPECT_TRUE(ErrorOf(q).contains("NADA")) << Q(ErrorOf(q));
}

TEST(TZQuery, OpensAClosedConnectionWithTheSettingsItHoldsThen)
{
    TempFirebirdDatabase db;
    // The helper's own connection is closed, which leaves con as the one connection in use.
    db.connection.Disconnect();
    TZConnection con;
    TZQuery q(&con);
    q.SQL.Add("select 1 as UM from RDB$DATABASE");
    // The path is set after the query was built on con, so it takes effect only if the settings
    // are read when the query opens.
    con.Database = db.dir.filePath("NAO_EXISTE.FDB");
    try {
        q.Open();
        ADD_FAILURE() << "opened a missing database";
    } catch (const EZSQLException &e) {
        EXPECT_TRUE(e.Message().contains("NAO_EXISTE.FDB")) << Q(e.Message());
    }
    // A failed attempt has to leave the connection closed; otherwise the next Open would not
    // connect with the corrected path.
    EXPECT_FALSE(con.Connected());
    con.Database = db.path;
    q.Open();
    EXPECT_TRUE(con.Connected());
    EXPECT_EQ(q.FieldByName("UM").AsInteger(), 1);
}

TEST(TZTransaction, RollsBackUnlessCommitted)
{
    TempFirebirdDatabase db;
    ExecSql(db.connection, "create table T (A integer)");
    // Counts with a fresh query each time, after the transaction block has ended, so it sees what
    // the block left behind.
    auto count = [&] {
        TZQuery q(&db.connection);
        q.SQL.Add("select count(*) as N from T");
        q.Open();
        return q.FieldByName("N").AsInteger();
    };
    {
        // Nothing commits here, so the end of the block destroys t and must undo both inserts.
        TZTransaction t(db.connection);
        ExecSql(db.connection, "insert into T values (1)");
        ExecSql(db.connection, "insert into T values (2)");
    }
    EXPECT_EQ(count(), 0);
    {
        // The same inserts, now committed: the count is 2, where rows surviving from the first
        // block would make it 4.
        TZTransaction t(db.connection);
        ExecSql(db.connection, "insert into T values (1)");
        ExecSql(db.connection, "insert into T values (2)");
        t.Commit();
    }
    EXPECT_EQ(count(), 2);
    EXPECT_FALSE(db.connection.InTransaction());
}

TEST(TZQuery, APreparedStatementRunsAgainWithNewValuesUntilItsTextChanges)
{
    TempFirebirdDatabase db;
    ExecSql(db.connection, "create table T (A integer, B varchar(10))");
    // All runs share this transaction, so the failed insert below also shows that one bad
    // statement does not undo the good ones before it.
    TZTransaction t(db.connection);
    TZQuery ins(&db.connection);
    ins.SQL.Add("insert into T values (:A, :B)");
    ins.Prepare();
    EXPECT_TRUE(ins.Prepared());
    for (int i = 1; i <= 3; ++i) {
        ins.ParamByName("A").SetAsInteger(i);
        ins.ParamByName("B").SetAsString(QString::number(i * 10));
        ins.ExecSQL();
        EXPECT_EQ(ins.RowsAffected(), 1);
    }
    ins.ParamByName("A").SetAsInteger(4);
    // Eighteen characters for a column of ten, so the server rejects this run.
    ins.ParamByName("B").SetAsString("muito longo demais");
    EXPECT_NE(ErrorOf(ins), QString());  // an error of one run; the next runs go on
    // Only B is set again; A still holds 4 from the failed run, which gives the pair 4=40 at the
    // end.
    ins.ParamByName("B").SetAsString("40");
    ins.ExecSQL();

    ins.SQL.Clear();  // a new text is prepared afresh, with new parameters
    ins.SQL.Add("update T set B = 'x' where A = :A");
    ins.ParamByName("A").SetAsInteger(2);
    ins.ExecSQL();
    // The statement prepared for the old text must not stay in use, and the new text is not kept
    // prepared until Prepare is called again.
    EXPECT_FALSE(ins.Prepared());
    t.Commit();

    TZQuery q(&db.connection);
    // Joins all rows into one string, in the order of the inner select, so one comparison covers
    // every run above.
    q.SQL.Add("select list(A || '=' || B, ',') as L from (select A, B from T order by A)");
    q.Open();
    EXPECT_EQ(q.FieldByName("L").AsString(), "1=10,2=x,3=30,4=40");
}

TEST(TZConnection, CreatesUtf8DatabasesThatIsqlOpens)
{
    TempFirebirdDatabase db;
    ExecSql(db.connection, "create table VENDAS (NOME varchar(20))");
    TZQuery q(&db.connection);
    q.SQL.Add("insert into VENDAS values (:n)");
    q.ParamByName("n").SetAsString("Promoção");
    q.ExecSQL();
    // Closed first, so that isql opens a database this connection no longer holds.
    db.connection.Disconnect();
    const QString out = RunIsql(db.path, "SET NAMES UTF8; SHOW DATABASE; SHOW TABLES; SELECT NOME FROM VENDAS;");
    EXPECT_TRUE(out.contains("Default Character set: UTF8")) << Q(out);
    EXPECT_TRUE(out.contains("VENDAS")) << Q(out);
    EXPECT_TRUE(out.contains("Promoção")) << Q(out);

    // Creating over an existing file must raise, not replace the database just filled.
    TZConnection again;
    again.Database = db.path;
    EXPECT_THROW(again.CreateDatabase(), EZSQLException); // the file exists
}

TEST(TZConnection, OldWindows1252DatabasesKeepTheirText)
{
    // Needed for its temporary folder alone; the old-style database is made beside its own.
    TempFirebirdDatabase holder;
    holder.connection.Disconnect();
    const QString path = holder.dir.filePath("VELHO.FDB");
    // A database made with character set WIN1252.
    QProcess p;
    p.start(VNF_ISQL_FB, {"-q"});
    QByteArray script = "CREATE DATABASE '" + path.toUtf8() + "' USER 'SYSDBA' DEFAULT CHARACTER SET WIN1252;\n"
                        "CREATE TABLE T (NOME VARCHAR(20));\n"
                        "INSERT INTO T VALUES (_WIN1252 x'41E7E36F2080');\nCOMMIT;\n";
    p.write(script);
    // End of input is what makes isql quit; with the channel left open, the wait below would run
    // into its timeout.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));

    TZConnection con;
    con.Database = path;
    TZQuery q(&con);
    q.SQL.Add("select NOME from T");
    q.Open();
    // The connection keeps its default client code page, UTF8, so the text is converted on the way
    // from the column's character set. The euro sign is a good probe, as Windows-1252 and Latin-1
    // differ there.
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "Ação €");
    TZQuery ins(&con);
    ins.SQL.Add("insert into T values (:n)");
    ins.ParamByName("n").SetAsString("Pão ‰");
    ins.ExecSQL();
    con.Disconnect();
    QProcess judge;
    judge.start(VNF_ISQL_FB, {"-q", path});
    // The row is found only if it was stored in the column's own character set. There the text
    // takes five bytes; in UTF-8 it would take eight, two for the accented letter and three for
    // the per mille sign.
    judge.write("SELECT octet_length(NOME) AS L, NOME FROM T WHERE NOME = _WIN1252 x'50E36F2089';\n");
    judge.closeWriteChannel();
    ASSERT_TRUE(judge.waitForFinished(60000));
    const QByteArray out = judge.readAllStandardOutput();
    EXPECT_TRUE(out.contains("5")) << out.toStdString(); // five bytes: one a character
}
