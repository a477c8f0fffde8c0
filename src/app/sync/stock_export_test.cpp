#include "app/sync/stock_export.h"

#include "app/sync/sale_test_support.h"
#include "app/sync/sync_progress.h"
#include "app/sync/sync_test_support.h"
#include "fiscal/core/fis_consts.h"
#include "platform/dbf/dbf.h"
#include "testing/qstring_printer.h"

#include <QJsonArray>

#include <clocale>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace sync_test;

namespace {

const QDate kExportDay(2025, 12, 31);

// Sale 1 (authorised, two items), and what is not exported: a sale still
// "GERADA", one "PENDENTE", one cancelled before it was ever exported.
struct ExportFixture {
    explicit ExportFixture(const QString &filancaRows = u"[]"_s)
    {
        MakeLegacy(legacy.path(), kItensDbf,
                   u"[('            1', '', 'UM', 'UN', 1, 0, '', '', '', '', 0, '', '', '', '001', '', 10), "
                   u"('            2', '', 'DOIS', 'UN', 1, 0, '', '', '', '', 0, '', '', '', '001', '', 20)]"_s);
        MakeLegacy(legacy.path(), kFilancaDbf, filancaRows);
        TZConnection &con = db.connection;
        Sale(con, 1, 101, u"AUTORIZADA"_s);
        Item(con, 1, 1, u"1"_s, 1.5, 2.25);
        Item(con, 1, 2, u"2"_s, 2, 1.1);
        Sale(con, 2, 0, u"GERADA"_s);
        Item(con, 2, 1, u"1"_s, 5, 1);
        Sale(con, 3, 102, u"PENDENTE"_s);
        Item(con, 3, 1, u"1"_s, 5, 1);
        Sale(con, 4, 103, u"CANCELADA"_s);
        Item(con, 4, 1, u"2"_s, 5, 1);
    }

    int Export(dbf::DbfOptions options = {})
    {
        TSemProgresso progress;
        TExportacaoEstoque exp;
        exp.dia = kExportDay;
        return exp.Executa(db.connection, Ad(legacy.path(), options), progress);
    }

    // python3-dbfread's live rows; dbview lists as many (neither shows deleted rows).
    QJsonArray Read(const LegacyTable &t)
    {
        const QJsonArray rows = dbf_test::DbfRead(LegacyFile(legacy.path(), t));
        EXPECT_EQ(dbf_test::DbView(LegacyFile(legacy.path(), t)).count(u'\n'), rows.size());
        return rows;
    }
    int DeletedRows(const LegacyTable &t)
    {
        return int(dbf::DbfFolder(legacy.path()).Table(QString::fromLatin1(t.name)).Header().recordCount) -
               int(dbf::DbfFolder(legacy.path()).Table(QString::fromLatin1(t.name)).Select().size());
    }
    QList<double> LegacyStock()
    {
        QList<double> q;
        for (const QJsonValue &r : Read(kItensDbf))
            q << r.toArray()[16].toDouble();
        return q;
    }
    QStringList Marks()
    {
        return Rows(db.connection, "select COD_CAPA_NF, SEQ, EST_EXPO, EST_EXPO_CANC from NFCE_ITENS order by 1, 2");
    }

    SyncDatabase db;
    dbf_test::TempFolder legacy;
};

} // namespace

// The first key follows the highest chav; two items get consecutive keys,
// their rows as the legacy store keeps them and lower both legacy
// quantities; 1.5 is 1.5000 whatever the separator and the locale; data is
// the export day. A second export writes nothing.
TEST(TExportacaoEstoque, SoldItemsOutToTheLegacyStore)
{
    struct Case {
        QString filanca;
        QString firstKey;
        QChar separator;
        const char *locale;
    } cases[] = {
        {u"[]"_s, u"0000001"_s, u',', "C"},
        {u"[('9', '', '65', None, 'S', 'X', '', '', 1, 1, '', 1, '0000123', 0, '', '', '', 0, 0, 0, '', 0, '', '0', '', '', '', ''), "
         u"('8', '', '65', None, 'S', 'X', '', '', 1, 1, '', 1, '0000009', 0, '', '', '', 0, 0, 0, '', 0, '', '0', '', '', '', '')]"_s,
         u"0000124"_s, u'.', "pt_BR.UTF-8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Q(c.firstKey));
        const QChar separator = FormatSettings.DecimalSeparator;
        FormatSettings.DecimalSeparator = c.separator;
        const std::string oldLocale = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, c.locale);
        ExportFixture f(c.filanca);
        const int exported = f.Export();
        std::setlocale(LC_ALL, oldLocale.c_str());
        FormatSettings.DecimalSeparator = separator;

        EXPECT_EQ(exported, 2);
        const QJsonArray rows = f.Read(kFilancaDbf);
        ASSERT_EQ(rows.size(), c.filanca == u"[]"_s ? 2 : 4);
        const QString secondKey = QString::number(c.firstKey.toInt() + 1).rightJustified(7, u'0');
        const QStringList expected = {
            u"[\"101\",\"\",\"65\",\"2025-12-31\",\"S\",\"            1\",\"\",\"PRODUTO 1 D'ÁGUA\",1.5,2.25,\"UN\",3.375,\"%1\","
            u"0,\"7\",\"%2\",\"\",0,0,2.25,\"\",0,\"5102\",\"0\",\"060\",\"\",\"\",\"\"]"_s.arg(c.firstKey, kCustomer.left(42).trimmed()),
            u"[\"101\",\"\",\"65\",\"2025-12-31\",\"S\",\"            2\",\"\",\"PRODUTO 2 D'ÁGUA\",2,1.1,\"UN\",2.2,\"%1\","
            u"0,\"7\",\"%2\",\"\",0,0,1.1,\"\",0,\"5102\",\"0\",\"060\",\"\",\"\",\"\"]"_s.arg(secondKey, kCustomer.left(42).trimmed()),
        };
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(Q(QString::fromUtf8(QJsonDocument(rows[rows.size() - 2 + i].toArray()).toJson(QJsonDocument::Compact))),
                      Q(expected[i]));
        const QString listing = dbf_test::DbView(LegacyFile(f.legacy.path(), kFilancaDbf));
        EXPECT_TRUE(listing.contains(u"      1.5000|"_s)) << Q(listing);
        EXPECT_TRUE(listing.contains(u"      3.3750|"_s)) << Q(listing);
        EXPECT_EQ(f.LegacyStock(), (QList<double>{8.5, 18}));
        EXPECT_EQ(Q(f.Marks()), Q(QStringList{"1|1|S|-", "1|2|S|-", "2|1|-|-", "3|1|-|-", "4|1|-|-"}));

        const QByteArray before = dbf_test::FolderDigest(f.legacy.path());
        EXPECT_EQ(f.Export(), 0);
        EXPECT_EQ(dbf_test::FolderDigest(f.legacy.path()), before);
    }
}

// The cancellation of an exported sale removes its rows and gives the
// quantities back, once; a sale cancelled before it was exported gives
// nothing back.
TEST(TExportacaoEstoque, CancellationGivesTheQuantitiesBack)
{
    ExportFixture f;
    ASSERT_EQ(f.Export(), 2);
    ExecSql(f.db.connection, "update NFCE_CAPA set STATUS_NF = 'CANCELADA' where CODIGO = 1");
    EXPECT_EQ(f.Export(), 2);
    EXPECT_EQ(f.Read(kFilancaDbf).size(), 0);
    EXPECT_EQ(f.DeletedRows(kFilancaDbf), 2);
    EXPECT_EQ(f.LegacyStock(), (QList<double>{10, 20}));
    EXPECT_EQ(Q(f.Marks()), Q(QStringList{"1|1|S|S", "1|2|S|S", "2|1|-|-", "3|1|-|-", "4|1|-|-"}));
    EXPECT_EQ(f.Export(), 0);
    EXPECT_EQ(f.LegacyStock(), (QList<double>{10, 20}));
}

// A product record locked by the legacy store program: the item's filanca row is
// taken back, it stays unmarked and the error is raised; the items before
// it are exported and marked. The next export finishes the job.
TEST(TExportacaoEstoque, LockedProductFailsCleanly)
{
    ExportFixture f;
    dbf::DbfOptions options;
    options.lockTimeoutMs = 300;
    const dbf::DbfHeader h = dbf::DbfFolder(f.legacy.path()).Table(u"itens"_s).Header();
    {
        dbf_test::LockHolder holder(LegacyFile(f.legacy.path(), kItensDbf), 0x40000000 + h.RecordOffset(2));
        ASSERT_TRUE(holder.Locked());
        try {
            f.Export(options);
            ADD_FAILURE() << "no lock error";
        } catch (const dbf::DbfLockError &e) {
            EXPECT_EQ(e.Message(), u"O registro 2 da tabela ITENS está bloqueado por outro usuário"_s);
        }
    }
    QJsonArray rows = f.Read(kFilancaDbf);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toArray()[12].toString(), u"0000001"_s);
    EXPECT_EQ(f.LegacyStock(), (QList<double>{8.5, 20}));
    EXPECT_EQ(Q(f.Marks()), Q(QStringList{"1|1|S|-", "1|2|-|-", "2|1|-|-", "3|1|-|-", "4|1|-|-"}));

    EXPECT_EQ(f.Export(), 1);
    rows = f.Read(kFilancaDbf);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].toArray()[5].toString(), u"            2"_s);
    EXPECT_EQ(f.LegacyStock(), (QList<double>{8.5, 18}));
    EXPECT_EQ(Q(f.Marks()), Q(QStringList{"1|1|S|-", "1|2|S|-", "2|1|-|-", "3|1|-|-", "4|1|-|-"}));
}
