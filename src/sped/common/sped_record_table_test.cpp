// The one writing algorithm of the record tables: the counts are those of
// the lines written, and a text field cannot break its line or add fields.
#include "sped/common/sped_record_table.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <limits>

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

namespace {

// One record written by its table: its line, or none when it raised; the
// first message reported, or the one raised; `messages`, when given, how
// many there were in all.
template <class R>
void ExpectWritten(const R &record, const TSpedRecordTable<W, R> &table, const QString &line, const QString &error,
                   int messages = -1)
{
    Writer w;
    TSpedRecordList<R> list;
    *list.New() = record;
    QString raised;
    try {
        WriteRecords(w, list, table);
    } catch (const EFisTXTClassErro &e) {
        raised = e.Message();
    }
    EXPECT_EQ(w.Conteudo(), line.isEmpty() ? QStringList() : QStringList{line});
    EXPECT_EQ(line.isEmpty() ? raised : w.erros.value(0), error);
    if (messages >= 0) {
        EXPECT_EQ(w.erros.size() + int(!raised.isEmpty()), messages);
    }
    EXPECT_EQ(w.QtdLin(), line.isEmpty() ? 0 : 1);
}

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
         u"|X100|A|5102|001|LINHA 1 LINHA 2 FIM X|"_s,
         {u"(X100) Campo OBS: caractere de controle trocado por espaço no texto \"LINHA 1 LINHA 2 FIM X\""_s}},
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

namespace {

struct TRegistroX200 {
    QString DESCR;
    double QTD = 0;
    QVariant ALIQ;
    double VL = 0;
};

namespace rX200 {
using R = TRegistroX200;
#define X200_FIELDS(F)                            \
    F(QString, DESCR, "t", nullptr, nullptr)      \
    F(double, QTD, "d3", nullptr, nullptr)        \
    F(QVariant, ALIQ, "vd4", nullptr, nullptr)    \
    F(double, VL, "m2", nullptr, nullptr)
constexpr TSpedField<W, R> Fields[] = {X200_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{.Code = u"X200", .Parent = u"X001", .Fields = Fields};
} // namespace rX200

} // namespace

TEST(SpedRecordTable, ControlCharactersBecomeBlanksAndNumbersThatAreNoneOrDoNotFitAreRefused)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char *name;
        QString descr;
        double qtd;
        QVariant aliq;
        double vl;
        QString line;  // empty: nothing written
        QString error; // the message reported (OnError) or raised
    };
    const QString blank = u"(X200) Campo DESCR: caractere de controle trocado por espaço no texto \"CAFE MOIDO\""_s;
    const Case cases[] = {
        {"TAB", u"CAFE\tMOIDO"_s, 1, 18.0, 2, u"|X200|CAFE MOIDO|1,000|18,0000|2,00|"_s, blank},
        {"U+0001", u"CAFE\u0001MOIDO"_s, 1, 18.0, 2, u"|X200|CAFE MOIDO|1,000|18,0000|2,00|"_s, blank},
        {"DEL", u"CAFE\u007FMOIDO"_s, 1, 18.0, 2, u"|X200|CAFE MOIDO|1,000|18,0000|2,00|"_s, blank},
        {"CR LF", u"CAFE\r\nMOIDO"_s, 1, 18.0, 2, u"|X200|CAFE MOIDO|1,000|18,0000|2,00|"_s, blank},
        {"|", u"CAFE|MOIDO"_s, 1, 18.0, 2, u"|X200|CAFEMOIDO|1,000|18,0000|2,00|"_s,
         u"(X200) Campo DESCR: o delimitador \"|\" foi retirado do texto \"CAFE|MOIDO\""_s},
        {"NaN in d3", u"CAFE"_s, nan, 18.0, 2, QString(),
         u"(X200) Campo QTD: o valor NaN não é um número e o registro não foi escrito"_s},
        {"+Inf in d3", u"CAFE"_s, inf, 18.0, 2, QString(),
         u"(X200) Campo QTD: o valor +Inf não é um número e o registro não foi escrito"_s},
        {"NaN in vd4", u"CAFE"_s, 1, nan, 2, QString(),
         u"(X200) Campo ALIQ: o valor NaN não é um número e o registro não foi escrito"_s},
        {"+Inf in vd4", u"CAFE"_s, 1, inf, 2, QString(),
         u"(X200) Campo ALIQ: o valor +Inf não é um número e o registro não foi escrito"_s},
        {"NaN in m2", u"CAFE"_s, 1, 18.0, nan, QString(),
         u"(X200) Campo VL: o valor NaN não é um número e o registro não foi escrito"_s},
        {"-Inf in m2", u"CAFE"_s, 1, 18.0, -inf, QString(),
         u"(X200) Campo VL: o valor -Inf não é um número e o registro não foi escrito"_s},
        {"an amount too large for four places", u"CAFE"_s, 1, 18.0, 1e15, QString(),
         u"(X200) Campo VL: o valor 1000000000000000,00 não cabe no campo e o registro não foi escrito"_s},
        {"and a negative one", u"CAFE"_s, 1, 18.0, -2e15, QString(),
         u"(X200) Campo VL: o valor -2000000000000000,00 não cabe no campo e o registro não foi escrito"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExpectWritten(TRegistroX200{c.descr, c.qtd, c.aliq, c.vl}, rX200::Table, c.line, c.error, 1);
    }
}

namespace {

struct TRegistroX300 {
    QString ENDERECO;
    QString NUM_DOC;
    QString COMPL;
};

namespace rX300 {
using R = TRegistroX300;
#define X300_FIELDS(F)                              \
    F(QString, ENDERECO, "t10", nullptr, nullptr)   \
    F(QString, NUM_DOC, "c3", nullptr, nullptr)     \
    F(QString, COMPL, "t4?", nullptr, nullptr)
constexpr TSpedField<W, R> Fields[] = {X300_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{.Code = u"X300", .Parent = u"X001", .Fields = Fields};
} // namespace rX300

} // namespace

TEST(SpedRecordTable, ValuesLongerThanTheLayout)
{
    struct Case {
        const char *name;
        TRegistroX300 record;
        QString line;  // empty: nothing written
        QString error; // reported (OnError) or raised
    };
    const Case cases[] = {
        {"within the lengths", {u"RUA A"_s, u"123"_s, u"SALA"_s}, u"|X300|RUA A|123|SALA|"_s, QString()},
        {"blanks around a text do not count", {u"  RUA DAS FL  "_s, u" 12 "_s, QString()},
         u"|X300|RUA DAS FL|12||"_s, QString()},
        {"a longer text cut to its length", {u"RUA DAS FLORES"_s, u"1"_s, QString()}, u"|X300|RUA DAS FL|1||"_s,
         u"(X300) Campo ENDERECO: o valor \"RUA DAS FLORES\" é maior que o campo e foi escrito \"RUA DAS FL\""_s},
        {"after its control characters became blanks", {u"RUA\tDAS\tFLORES"_s, u"1"_s, QString()},
         u"|X300|RUA DAS FL|1||"_s,
         u"(X300) Campo ENDERECO: caractere de controle trocado por espaço no texto \"RUA DAS FLORES\""_s},
        {"a longer code refused", {u"RUA A"_s, u"1234"_s, QString()}, QString(),
         u"(X300) Campo NUM_DOC: o valor \"1234\" não cabe nas 3 posições do campo e o registro não foi escrito"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExpectWritten(c.record, rX300::Table, c.line, c.error);
    }
}
