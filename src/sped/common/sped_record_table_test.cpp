// The one writing algorithm of the record tables: the counts are those of
// the lines written, and a text field cannot break its line or add fields.
#include "sped/common/sped_record_table.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace SpedRecords;
using namespace Qt::StringLiterals;

namespace {

struct TRegistroX100 {
    QString COD;
    QString CFOP;
    int NUM = 0;
    QString OBS;
};

// A writer set up as the SPED components set every block, with a line
// count, a type counter and a record condition.
struct Writer : TFisTXTClass {
    Writer()
    {
        SetDelimitador(QStringLiteral("|"));
        SetCurMascara(QStringLiteral("#0.00"));
        SetTrimString(true);
        SetOnError([this](const QString &m) { erros << m; });
    }
    int &QtdLin() { return linhas; }
    int linhas = 0;
    int RegistroX100Count = 0;
    QStringList erros;
    TWriteRegistroEvent onWrite;
};

using W = Writer;
using R = TRegistroX100;

bool NaoPulado(W &, R &r) { return r.COD != u"PULA"; }
TSpedEvents Eventos(const W &w) { return {nullptr, &w.onWrite, nullptr}; }

#define X100_FIELDS(F)                            \
    F(QString, COD, "t", nullptr, nullptr)        \
    F(QString, CFOP, "z4", nullptr, nullptr)      \
    F(int, NUM, "z3", nullptr, nullptr)           \
    F(QString, OBS, "t", nullptr, nullptr)
constexpr TSpedField<W, R> Fields[] = {X100_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{.Code = u"X100", .Parent = u"X001", .Counter = &W::RegistroX100Count,
                                       .Writes = NaoPulado, .Fields = Fields, .Events = Eventos};

struct List : TSpedRecordList<R> {
    R *Add(const QString &cod, const QString &cfop = u"5102"_s, int num = 1, const QString &obs = {})
    {
        R *r = New();
        r->COD = cod;
        r->CFOP = cfop;
        r->NUM = num;
        r->OBS = obs;
        return r;
    }
};

} // namespace

TEST(SpedRecordTable, CountsAreTheLinesWritten)
{
    Writer w;
    List list;
    list.Add(u"A"_s);
    list.Add(u"PULA"_s); // skipped by the record condition
    list.Add(u"VAZIA"_s); // emptied by the on-write hook
    list.Add(u"B"_s);
    w.onWrite = [](QString &linha) {
        if (linha.contains(u"VAZIA"_s))
            linha.clear();
    };
    WriteRecords(w, list, Table);
    EXPECT_EQ(w.Conteudo(), (QStringList{u"|X100|A|5102|001||"_s, u"|X100|B|5102|001||"_s}));
    EXPECT_EQ(w.RegistroX100Count, 2);
    EXPECT_EQ(w.QtdLin(), 2);
    EXPECT_TRUE(w.erros.isEmpty());
}

TEST(SpedRecordTable, TextsKeepTheirLineAndItsFields)
{
    struct Case {
        const char *name;
        QString cod, cfop;
        int num;
        QString obs;
        QString line;
        QStringList erros;
    };
    const Case cases[] = {
        {"a line break inside a text is a blank", u"A"_s, u"5102"_s, 1, u"LINHA 1\r\nLINHA 2\nFIM\rX"_s,
         u"|X100|A|5102|001|LINHA 1 LINHA 2 FIM X|"_s, {}},
        {"a delimiter inside a text is taken out and reported", u"A"_s, u"5102"_s, 1, u"A|B"_s,
         u"|X100|A|5102|001|AB|"_s, {u"(X100) Campo OBS: o delimitador \"|\" foi retirado do texto \"A|B\""_s}},
        {"a text longer than its width is cut and reported", u"A"_s, u"61020"_s, 1, u""_s,
         u"|X100|A|6102|001||"_s,
         {u"(X100) Campo CFOP: o valor \"61020\" é maior que o campo e foi escrito \"6102\""_s}},
        {"an integer longer than its width likewise", u"A"_s, u" 5102 "_s, 1234, u""_s, u"|X100|A|5102|123||"_s,
         {u"(X100) Campo NUM: o valor \"1234\" é maior que o campo e foi escrito \"123\""_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Writer w;
        List list;
        list.Add(c.cod, c.cfop, c.num, c.obs);
        WriteRecords(w, list, Table);
        EXPECT_EQ(w.Conteudo(), QStringList{c.line});
        EXPECT_EQ(w.erros, c.erros);
    }
}
