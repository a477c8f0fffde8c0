// The one writing algorithm of the record tables: the counts are those of
// the lines written, and a text field cannot break its line or add fields.
#include "sped/common/sped_record_table.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace SpedRecords;
using namespace Qt::StringLiterals;

namespace {

// The members must bear the names used in X100_FIELDS, since each row is built from &R::NAME. The
// order of the values on the line comes from that list, not from the order here.
struct TRegistroX100 {
    QString COD;
    QString CFOP;
    int NUM = 0;
    QString OBS;
};

// A writer set up as the SPED components set every block, with a line
// count, a type counter and a record condition.
struct Writer : TFisTXTClass {
    // The error handler keeps the address of this writer, so a copied or moved Writer would go on
    // filling the first one's erros. The tests therefore build a new one in place for each run and
    // never copy it.
    Writer()
    {
        SetDelimitador(QStringLiteral("|"));
        SetCurMascara(QStringLiteral("#0.00"));
        SetTrimString(true);
        SetOnError([this](const QString &m) { erros << m; });
    }
    // Returned by reference because WriteRecord raises the line count through it, with
    // ++w.QtdLin(), once a line has been added.
    int &QtdLin() { return linhas; }
    int linhas = 0;
    // Has to be a plain int member: the table's Counter is a pointer to one, and WriteRecords adds
    // the number of lines to it after the whole list, not record by record.
    int RegistroX100Count = 0;
    QStringList erros;
    // Empty until a test sets it. WriteRecord looks at the function behind the pointer as well as
    // the pointer, so an unset hook is skipped, not called.
    TWriteRegistroEvent onWrite;
};

using W = Writer;
using R = TRegistroX100;

// On false, WriteRecord returns before Prepare, the checks and the line, so a "PULA" record adds
// to neither count and reports nothing.
bool NaoPulado(W &, R &r) { return r.COD != u"PULA"; }
// Hands out the address of the writer's own hook, so the hook a test sets is seen by the next
// WriteRecords. The null Before and After make HookLine return without adding a line.
TSpedEvents Eventos(const W &w) { return {nullptr, &w.onWrite, nullptr}; }

// The order here is the order on the line. BuildLine puts a delimiter before each value and none
// at the end, so COD "A", CFOP "5102", NUM 1 and an empty OBS give "|X100|A|5102|001|"; the
// closing delimiter of the expected lines comes on after that.
#define X100_FIELDS(F)                            \
    F(QString, COD, "t", nullptr, nullptr)        \
    F(QString, CFOP, "z4", nullptr, nullptr)      \
    F(int, NUM, "z3", nullptr, nullptr)           \
    F(QString, OBS, "t", nullptr, nullptr)
// SPED_FIELD_ROW takes the writer and the record from the names W and R in scope, so both aliases
// must stand before this line. The array needs static storage, as the table keeps only a span over
// it.
constexpr TSpedField<W, R> Fields[] = {X100_FIELDS(SPED_FIELD_ROW)};
// HasLine and CountsLine keep their defaults, so a record that passes Writes gets a line unless
// the hook empties it, and that line counts in QtdLin as well as in RegistroX100Count.
constexpr TSpedRecordTable<W, R> Table{.Code = u"X100", .Parent = u"X001", .Counter = &W::RegistroX100Count,
                                       .Writes = NaoPulado, .Fields = Fields, .Events = Eventos};

struct List : TSpedRecordList<R> {
    // The defaults make a record that is written without any message, so a test names just the
    // values it is about.
    R *Add(const QString &cod, const QString &cfop = u"5102"_s, int num = 1, const QString &obs = {})
    {
        // The list owns the record; the pointer returned is for further changes, not for the
        // caller to delete.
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
        // No AsOnePiece surrounds this call. A refused value still leaves no line and no count,
        // because AppendValue raises while the line is being built, before Add and before QtdLin
        // grows.
        WriteRecords(w, list, table);
    } catch (const EFisTXTClassErro &e) {
        raised = e.Message();
    }
    EXPECT_EQ(w.Conteudo(), line.isEmpty() ? QStringList() : QStringList{line});
    // An empty `line` means a refusal, so the raised message is compared; otherwise the first
    // reported one. value(0) of an empty list is an empty string, so an empty `error` asserts that
    // nothing was reported.
    EXPECT_EQ(line.isEmpty() ? raised : w.erros.value(0), error);
    if (messages >= 0) {
        // A raised message counts as one beside the reported ones. The default of -1 leaves the
        // number unchecked, for records that may report more than once.
        EXPECT_EQ(w.erros.size() + int(!raised.isEmpty()), messages);
    }
    EXPECT_EQ(w.QtdLin(), line.isEmpty() ? 0 : 1);
}

} // namespace

// Covers two ways for a record to get no line: refused by Writes before anything is built, and
// emptied by the hook after it is built. Of the four records two are written, and both counts must
// say 2.
TEST(SpedRecordTable, CountsAreTheLinesWritten)
{
    Writer w;
    List list;
    list.Add(u"A"_s);
    list.Add(u"PULA"_s); // skipped by the record condition
    list.Add(u"VAZIA"_s); // emptied by the on-write hook
    list.Add(u"B"_s);
    // The hook receives the finished line, not the record, so it finds the record by its text.
    // Once cleared, the line makes Add return a negative number, which WriteRecord takes as no
    // line and does not count.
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
    // A null `line` stands for a refused record. `erros` is the full list of messages, so an extra
    // one fails the case too.
    struct Case {
        const char *name;
        QString cod, cfop;
        int num;
        QString obs;
        QString line;
        QStringList erros;
    };
    // A run of control characters becomes one blank: "1\r\nLINHA" gives "1 LINHA", and the three
    // breaks in that text give a single message. In the last case " 5102 " must pass z4 with its
    // blanks left out; fields are read in order, so if they counted, CFOP would be refused before
    // NUM 1234 is reached.
    const Case cases[] = {
        {"a line break inside a text is a blank", u"A"_s, u"5102"_s, 1, u"LINHA 1\r\nLINHA 2\nFIM\rX"_s,
         u"|X100|A|5102|001|LINHA 1 LINHA 2 FIM X|"_s,
         {u"(X100) Campo OBS: caractere de controle trocado por espaço no texto \"LINHA 1 LINHA 2 FIM X\""_s}},
        {"a delimiter inside a text is taken out and reported", u"A"_s, u"5102"_s, 1, u"A|B"_s,
         u"|X100|A|5102|001|AB|"_s, {u"(X100) Campo OBS: o delimitador \"|\" foi retirado do texto \"A|B\""_s}},
        // Cut, a code would name another one: refused, nothing of the record written.
        {"a code longer than its fixed width is refused", u"A"_s, u"61020"_s, 1, u""_s, QString(),
         {u"(X100) Campo CFOP: o valor \"61020\" não cabe nas 4 posições do campo e o registro não foi escrito"_s}},
        {"an integer code likewise", u"A"_s, u" 5102 "_s, 1234, u""_s, QString(),
         {u"(X100) Campo NUM: o valor \"1234\" não cabe nas 3 posições do campo e o registro não foi escrito"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Writer w;
        List list;
        list.Add(c.cod, c.cfop, c.num, c.obs);
        try {
            WriteRecords(w, list, Table);
        } catch (const EFisTXTClassErro &e) {
            // Raised and reported messages go into the same list, so one comparison below covers
            // both paths.
            w.erros << e.Message();
        }
        EXPECT_EQ(w.Conteudo(), c.line.isEmpty() ? QStringList() : QStringList{c.line});
        EXPECT_EQ(w.erros, c.erros);
    }
}

namespace {

// The cases fill this by position, so a change in the order of the members changes which value
// each field gets.
struct TRegistroX200 {
    QString DESCR;
    double QTD = 0;
    QVariant ALIQ;
    double VL = 0;
};

namespace rX200 {
using R = TRegistroX200;
// Three ways for a number to reach the line: a double as a number (d3), a variant as a number
// (vd4) and a double as an amount (m2). The values 1, 18.0 and 2 come out as "1,000", "18,0000"
// and "2,00".
#define X200_FIELDS(F)                            \
    F(QString, DESCR, "t", nullptr, nullptr)      \
    F(double, QTD, "d3", nullptr, nullptr)        \
    F(QVariant, ALIQ, "vd4", nullptr, nullptr)    \
    F(double, VL, "m2", nullptr, nullptr)
constexpr TSpedField<W, R> Fields[] = {X200_FIELDS(SPED_FIELD_ROW)};
// With no Counter and no Events, WriteRecords skips Bump and works with empty hooks; the lines are
// counted in QtdLin alone.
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
    // Each case spoils one field and keeps the others good, so the field named in the message
    // shows which format refused the value. The last two are finite but beyond the amount type,
    // whose limit is 922337203685477.5807.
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
        // The 1 asks for exactly one message per case, whether reported or raised.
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
// The same excess is treated in two ways: t10 cuts the text and reports it, c3 refuses the whole
// record, since a shortened code would be a different code.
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
    // Lengths are measured after the outer blanks are gone: "  RUA DAS FL  " has 14 characters,
    // but its 10 inner ones fit t10 with no message.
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
        // The number of messages is left unchecked because the text with tabs is reported twice:
        // AppendValue first replaces the control characters, then cuts "RUA DAS FLORES" to 10.
        // `error` holds the first of the two.
        ExpectWritten(c.record, rX300::Table, c.line, c.error);
    }
}

// The edges of the number and code formats, through the one algorithm: the
// largest value that fits written exactly and the next refused naming record
// and field, never in exponent form (a d3 of 1e20 was written "1E20" and one
// of 1e15 with sixteen integer digits); a code of its whole length as it is
// and one character more refused (it was cut: CFOP 11020 became 1102); a
// zt<n> value cut and reported.
TEST(SpedRecordTable, EachFormatWritesTheLargestValueThatFitsAndRefusesTheNextByName)
{
    struct Case {
        const char *name;
        TSpedFmt fmt;
        // A function that sets the value, since TSpedValue cannot be copied and so cannot be
        // stored in the table of cases.
        std::function<void(TSpedValue &)> value;
        // Null and empty differ here: {} means refused, while u""_s is an empty field that must be
        // written, as for z2?.
        QString field; // the field's text after "|"; null when refused
        QString error; // the message raised, or reported beside the field
    };
    const auto real = [](double d) { return [d](TSpedValue &v) { v.Set(d); }; };
    const auto inteiro = [](int64_t i) { return [i](TSpedValue &v) { v.Set(i); }; };
    const auto valor = [](Currency c) { return [c](TSpedValue &v) { v.Set(c); }; };
    // The temporary copy picks the overload that moves the variant into the value; passing q
    // itself would leave the value pointing at the one inside the lambda.
    const auto variante = [](QVariant q) { return [q](TSpedValue &v) { v.Set(QVariant(q)); }; };
    // The string is a temporary, so the overload that keeps the text is chosen; a mere reference
    // to it would dangle once the lambda returns.
    const auto texto = [](const char16_t *t) { return [t](TSpedValue &v) { v.Set(QString::fromUtf16(t)); }; };
    const auto cabe = [](const QString &valor) {
        return u"(X500) Campo V: o valor "_s + valor + u" não cabe no campo e o registro não foi escrito"_s;
    };
    // The refusal of a code quotes the value and gives the width, unlike the one for numbers,
    // which does neither.
    const auto posicoes = [](const QString &valor, int n) {
        return u"(X500) Campo V: o valor \""_s + valor + u"\" não cabe nas "_s + QString::number(n) +
               u" posições do campo e o registro não foi escrito"_s;
    };
    const QString semNumero = u"(X500) Campo V: o valor \"ABC\" não é um número e o registro não foi escrito"_s;
    // Near this size doubles lie 0.125 apart. The amount type ends at 922337203685477.5807, so .5
    // fits and the next double, .625, does not; with two places it is named as ",63" in its
    // refusal.
    constexpr double kMaiorReal = 922337203685477.5; // the largest double the four-place type takes
    // Cases mostly come in pairs, one on each side of a limit. Numbers stop at 15 integer digits,
    // amounts earlier: vd4 takes 999999999999999, which is already more than the amount type
    // holds. Currency::Max() under d6 must keep ",580700", which no double of that size can, so it
    // must not pass through one. Codes go by length, not by worth: "0000" is too long for z3.
    const Case cases[] = {
        {"d3 of 15 integer digits", SpedFmt("d3"), real(999999999999999.0), u"999999999999999,000"_s, {}},
        {"d3 of 16", SpedFmt("d3"), real(1e15), {}, cabe(u"1000000000000000,000"_s)},
        {"d3 of 1e20, once 1E20", SpedFmt("d3"), real(1e20), {}, cabe(u"100000000000000000000,000"_s)},
        {"d6 rounded up to 16 digits", SpedFmt("d6"), real(999999999999999.5), {},
         cabe(u"1000000000000000,000000"_s)},
        {"d6 of a negative one", SpedFmt("d6"), real(-1e18), {}, cabe(u"-1000000000000000000,000000"_s)},
        {"d3 of an integer", SpedFmt("d3"), inteiro(999999999999999), u"999999999999999,000"_s, {}},
        {"d3 of a larger integer", SpedFmt("d3"), inteiro(1000000000000000), {}, cabe(u"1000000000000000,000"_s)},
        {"d6 of the largest amount, exactly", SpedFmt("d6"), valor(Currency::Max()), u"922337203685477,580700"_s,
         {}},
        {"i of 15 digits", SpedFmt("i"), inteiro(999999999999999), u"999999999999999"_s, {}},
        {"i of 16", SpedFmt("i"), inteiro(-1000000000000000), {}, cabe(u"-1000000000000000"_s)},
        {"m2 of the largest amount", SpedFmt("m2"), valor(Currency::Max()), u"922337203685477,58"_s, {}},
        {"m2 of the largest double it takes, exactly", SpedFmt("m2"), real(kMaiorReal), u"922337203685477,50"_s, {}},
        {"m2 of the next double", SpedFmt("m2"), real(922337203685477.625), {}, cabe(u"922337203685477,63"_s)},
        {"a mask of its own", SpedFmt("m\"#0.00000\""), real(kMaiorReal), u"922337203685477,50000"_s, {}},
        {"vl2 of the largest double", SpedFmt("vl2"), variante(kMaiorReal), u"922337203685477,50"_s, {}},
        {"vl2 of 1e15", SpedFmt("vl2"), variante(1e15), {}, cabe(u"1000000000000000,00"_s)},
        {"vl2 of a text holding a number", SpedFmt("vl2"), variante(u"1,5"_s), u"1,50"_s, {}},
        {"vl2 of a text", SpedFmt("vl2"), variante(u"ABC"_s), {}, semNumero},
        {"vd4 of 15 integer digits", SpedFmt("vd4"), variante(999999999999999.0), u"999999999999999,0000"_s, {}},
        {"vd4 of 1e20", SpedFmt("vd4"), variante(1e20), {}, cabe(u"100000000000000000000,0000"_s)},
        {"vd4 of a text", SpedFmt("vd4"), variante(u"ABC"_s), {}, semNumero},
        {"c3 of 3", SpedFmt("c3"), texto(u"123"), u"123"_s, {}},
        {"c3 of 4", SpedFmt("c3"), texto(u"1234"), {}, posicoes(u"1234"_s, 3)},
        {"z4 of 4", SpedFmt("z4"), texto(u"1102"), u"1102"_s, {}},
        {"z4 filled", SpedFmt("z4"), texto(u"5"), u"0005"_s, {}},
        {"z4 of 5", SpedFmt("z4"), texto(u"11020"), {}, posicoes(u"11020"_s, 4)},
        {"z3 of 4", SpedFmt("z3"), texto(u"0000"), {}, posicoes(u"0000"_s, 3)},
        {"z7 of an integer of 7", SpedFmt("z7"), inteiro(3106200), u"3106200"_s, {}},
        {"z7 of an integer of 8", SpedFmt("z7"), inteiro(31062000), {}, posicoes(u"31062000"_s, 7)},
        {"z2? of an empty text", SpedFmt("z2?"), texto(u""), u""_s, {}},
        {"zt6 cuts", SpedFmt("zt6"), texto(u"1234567"), u"123456"_s,
         u"(X500) Campo V: o valor \"1234567\" é maior que o campo e foi escrito \"123456\""_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Writer w;
        TSpedValue v;
        c.value(v);
        // AppendValue is called without a table, so the line begins as LineStart would leave it.
        // Add is not called either, hence no closing delimiter in the comparison below.
        QString line = u"|X500"_s;
        QString raised;
        try {
            AppendValue(w, u"X500", u"V", c.fmt, v, line);
        } catch (const EFisTXTClassErro &e) {
            raised = e.Message();
        }
        // After a refusal only the message counts; what is left in `line` is not looked at, as
        // WriteRecord would never add it.
        if (c.field.isNull()) {
            EXPECT_EQ(raised, c.error);
            continue;
        }
        EXPECT_EQ(raised, QString());
        EXPECT_EQ(line, u"|X500|"_s + c.field);
        // For a case with no message both sides are empty, which asserts that the value was
        // written without a report; zt6 is the one that both writes and reports.
        EXPECT_EQ(w.erros.value(0), c.error);
        EXPECT_FALSE(c.field.contains(u'E', Qt::CaseInsensitive)) << Q(c.field);
    }
}
