/*
 * Checks the adapter against real in-memory data sets, in the three states a report can meet: open
 * but empty, holding rows, and never opened. Rows are written through the data set and read back
 * through the adapter, which share one cursor.
 */
#include "receipt/print/client_data_set_source.h"

#include "fiscal/core/date_time.h"
#include "platform/dataset/client_data_set.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(TClientDataSetSource, RowsAndTypedValuesAsTheReportReadsThem)
{
    TClientDataSet ds(u"Parametros"_s);
    ds.FieldDefs().Add(u"Mensagem0"_s, ftString, 60);
    ds.FieldDefs().Add(u"QtdeItens"_s, ftInteger);
    ds.FieldDefs().Add(u"dhRecbto"_s, ftDateTime);
    ds.FieldDefs().Add(u"LogoCarregado"_s, ftBlob);
    ds.CreateDataSet();
    TClientDataSetSource fonte(ds);
    EXPECT_EQ(fonte.Name(), u"Parametros"_s);
    // The data set is open but has no rows, so First must leave the adapter at its end and a read
    // must give an invalid value.
    fonte.First();
    EXPECT_TRUE(fonte.Eof());
    EXPECT_FALSE(fonte.Value(u"Mensagem0"_s).isValid());

    ds.Append();
    ds.FieldByName(u"Mensagem0"_s).SetAsString(u"NFe Cancelada"_s);
    ds.FieldByName(u"dhRecbto"_s).SetAsDateTime(EncodeDateTime(2018, 9, 25, 16, 21, 5, 0));
    ds.FieldByName(u"LogoCarregado"_s).SetAsBytes(QByteArray("\x89PNG", 4));
    ds.Post();
    // The second row fills only QtdeItens and the first leaves it out, so a null and a value of
    // the same field are both read.
    ds.Append();
    ds.FieldByName(u"QtdeItens"_s).SetAsInteger(3);
    ds.Post();

    fonte.First();
    EXPECT_EQ(fonte.RecordCount(), 2);
    // The field was defined as "Mensagem0"; finding it in lower case shows that names match
    // without regard to case.
    EXPECT_TRUE(fonte.HasField(u"mensagem0"_s));
    EXPECT_FALSE(fonte.HasField(u"Mensagem1"_s));
    EXPECT_EQ(fonte.Text(u"Mensagem0"_s), u"NFe Cancelada"_s);
    EXPECT_EQ(fonte.Value(u"dhRecbto"_s).toDateTime(), QDateTime(QDate(2018, 9, 25), QTime(16, 21, 5)));
    EXPECT_EQ(fonte.Value(u"LogoCarregado"_s).toByteArray(), QByteArray("\x89PNG", 4));
    EXPECT_FALSE(fonte.Value(u"QtdeItens"_s).isValid());   // null
    fonte.Next();
    EXPECT_EQ(fonte.Value(u"QtdeItens"_s).toInt(), 3);
    fonte.Next();
    EXPECT_TRUE(fonte.Eof());

    // A data set without fields stays closed: no rows, no fields.
    TClientDataSet fechado(u"Eventos"_s);
    TClientDataSetSource vazio(fechado);
    vazio.First();
    vazio.Next();
    EXPECT_TRUE(vazio.Eof());
    EXPECT_EQ(vazio.RecordCount(), 0);
    EXPECT_FALSE(vazio.HasField(u"X"_s));
    EXPECT_FALSE(vazio.Value(u"X"_s).isValid());
}

} // namespace
