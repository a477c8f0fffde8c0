// The Sintegra file: the order of the records, record 90, the 60 set under
// both validator versions, the refusals and what is left after each.
#include "sintegra/fis_sintegra.h"

#include "sintegra/sintegra_layouts_88.h"
#include "sintegra/sintegra_layouts_documents.h"
#include "sintegra/sintegra_layouts_printer.h"
#include "sintegra/sintegra_layouts_transport_stock.h"

#include "fiscal/core/cp1252.h"
#include "fiscal/core/format_settings_test_support.h"
#include "testing/error_of.h"
#include "testing/qstring_printer.h"
#include "testing/temp_dir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <clocale>
#include <algorithm>
#include <limits>
#include <memory>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Sintegra;
using namespace Qt::StringLiterals;

namespace {

// Runs a callable and gives the text of the std::runtime_error it raises, so that whole messages
// can be compared.
constexpr auto ErrorOf = vnftest::ErrorOf<std::runtime_error>;

// A fixed day, because the expected texts below spell it out: "20210601" in the records,
// "01/06/2021" in a message.
const TDateTime Dia = EncodeDate(2021, 6, 1);

// The value counts days, so a fraction is a time of day: 0.5 is noon of Dia.
TDateTime DiasDepois(double dias)
{
    return TDateTime(Dia.Value + dias);
}

// A folder of the running test's own: ctest runs the tests of this program in
// parallel processes, so a folder shared by all would be emptied under another.
const QString &Folder()
{
    // Settled once per process. When the whole program runs in one process, all tests share the
    // folder named after the first, which works because each test uses a file name of its own.
    static const QString dir = vnftest::TempDir(
        u"sintegra/"_s + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    return dir;
}

QString PathOf(const char *name)
{
    return Folder() + u"/"_s + QString::fromLatin1(name);
}

// A writer with its informant set, writing to a file of the test's name.
std::unique_ptr<TFisSintegra> Writer(const char *name)
{
    // The CNPJ and the state registration carry their masks on purpose: the tests expect only the
    // digits in the file.
    auto s = std::make_unique<TFisSintegra>();
    s->Registro10.CNPJ = u"12.345.678/0001-95"_s;
    s->Registro10.Inscricao = u"123.456.789.110"_s;
    s->Registro10.RazaoSocial = u"MERCADO SÃO JOÃO"_s;
    s->Registro10.Estado = u"SP"_s;
    s->Registro10.DataInicial = Dia;
    s->Registro10.DataFinal = EncodeDate(2021, 6, 30);
    s->Registro11.Endereco = u"RUA DAS FLORES"_s;
    s->Registro11.Numero = u"S/N"_s;
    s->FileName = PathOf(name);
    // Removes what an earlier run left, so that a file found later was written by this test.
    QFile::remove(s->FileName);
    return s;
}

// A file that is missing or cannot be opened reads as empty; tests that must tell the two apart
// ask QFileInfo::exists.
QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of the file; every line must end with CR LF.
QStringList Lines(const QString &path)
{
    const QByteArray bytes = Bytes(path);
    EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n"));
    QStringList lines;
    // Splitting at LF leaves the CR at the end of each piece, where it is checked and then cut
    // off. The empty piece after the last LF is skipped.
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.isEmpty())
            continue;
        EXPECT_TRUE(line.endsWith('\r'));
        // One byte of the file becomes one character, so positions in the text are the columns of
        // the record.
        lines << FromCp1252(line.chopped(1));
    }
    return lines;
}

// The record type of each line: the longest type code it begins with.
QStringList Types(const QStringList &lines)
{
    static const QStringList codes = [] {
        QStringList c = u"10 11 50 51 53 54 55 56 60M 60A 60D 60I 60R 61 61R 70 71 74 75 76 77 85 86 88EAN 88EC "
                        u"88SF 88SME 88SMS 88C 88D 88E 88T 88SP02 88SP03 88STES 88STITNF 90"_s.split(u' ');
        // Longest first, because codes begin with one another: a line "88EC..." also starts with
        // "88E", and "61R..." with "61".
        std::sort(c.begin(), c.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
        return c;
    }();
    QStringList types;
    for (const QString &l : lines) {
        // A line that fits no code shows as "?" in the comparison instead of being left out.
        QString type = u"?"_s;
        for (const QString &code : codes)
            if (l.startsWith(code)) {
                type = code;
                break;
            }
        types << type;
    }
    return types;
}

// Columns are counted from 1, as record layouts count them: At(line, 31, 2) is line.mid(30, 2).
QString At(const QString &line, int pos, int len)
{
    return line.mid(pos - 1, len);
}

// The list owns the new record, so the pointer is good only until GeraArquivo or LimparRegistros
// empties it.
TRegistro60M *Reducao(TFisSintegra &s, TDateTime dia, int crz, const QString &serie = u"ECF1"_s)
{
    TRegistro60M *m = s.Registros60M.New();
    m->Emissao = dia;
    m->NumSerie = serie;
    // Two characters, which the 60M line needs to reach 126; the refusal test puts in one
    // character and gets 125.
    m->ModeloDoc = u"2D"_s;
    m->CRZ = crz;
    return m;
}

// Shares its default printer with Reducao, so under vv524 a matching day is enough for the 60A to
// find its 60M.
TRegistro60A *Aliquota(TFisSintegra &s, TDateTime dia, const QString &st, const QString &serie = u"ECF1"_s)
{
    TRegistro60A *a = s.Registros60A.New();
    a->Emissao = dia;
    a->NumSerie = serie;
    a->StAliquota = st;
    return a;
}

// Adds up only the lists that the tests below fill and then expect to be empty. Counts are not
// negative, so a sum of 0 means that each of them is empty.
int ListedRecords(const TFisSintegra &s)
{
    return s.Registros50.Count() + s.Registros54.Count() + s.Registros56.Count() + s.Registros60M.Count() +
           s.Registros60A.Count() + s.Registros60D.Count() + s.Registros60I.Count() + s.Registros60R.Count() +
           s.Registros61.Count() + s.Registros74.Count() + s.Registros75.Count() + s.Registros88STES.Count();
}

} // namespace

// Runs the example given in the header, so that it stays true.
TEST(FisSintegra, HeaderExample)
{
    auto s = Writer("exemplo.txt");
    s->Registros50.New()->ValorContabil = 1234.5;
    s->GeraArquivo();
    // The first 90 line holds the pair of type 50 and the second the grand total.
    EXPECT_EQ(Types(Lines(s->FileName)), (QStringList{u"10"_s, u"11"_s, u"50"_s, u"90"_s, u"90"_s}));
    EXPECT_EQ(s->Registros50.Count(), 0);
    // The single records outlive the file; only the lists are emptied.
    EXPECT_EQ(s->Registro10.CNPJ, u"12.345.678/0001-95"_s);
    EXPECT_EQ(s->Versao(), u"0.9.0a"_s);
    EXPECT_EQ(s->VersaoValidador, vv524);
}

TEST(FisSintegra, OnlyTheInformantGivesThreeLinesAndOneClosingRecord)
{
    auto s = Writer("so_10_11.txt");
    s->GeraArquivo();
    const QStringList lines = Lines(s->FileName);
    // With no type to total, the line that would hold the pairs is left out: 10, 11 and a single
    // 90.
    ASSERT_EQ(lines.size(), 3);
    for (const QString &l : lines)
        EXPECT_EQ(l.size(), 126);
    const QString &r90 = lines[2];
    // "90", the 14 digits of the CNPJ and the 12 of the state registration, which is filled up
    // with two blanks to its 14 columns.
    EXPECT_EQ(At(r90, 1, 30), u"9012345678000195123456789110  "_s);
    EXPECT_EQ(At(r90, 31, 2), u"99"_s);
    // The grand total counts the 90 line itself: 2 + 1 = 3.
    EXPECT_EQ(At(r90, 33, 8), u"00000003"_s);
    EXPECT_EQ(At(r90, 41, 85), QString(85, u' '));
    // The last column tells how many 90 lines the file has.
    EXPECT_EQ(At(r90, 126, 1), u"1"_s);
}

TEST(FisSintegra, FourRecords50GiveTwoClosingRecords)
{
    auto s = Writer("quatro_50.txt");
    for (int i = 0; i < 4; ++i)
        s->Registros50.New()->Numero = QString::number(i + 1);
    s->GeraArquivo();
    const QStringList lines = Lines(s->FileName);
    ASSERT_EQ(lines.size(), 8);
    // A pair is the type in two columns and its count in eight: "50" and "00000004".
    EXPECT_EQ(At(lines[6], 31, 10), u"5000000004"_s);
    EXPECT_EQ(At(lines[6], 41, 85), QString(85, u' '));
    EXPECT_EQ(At(lines[6], 126, 1), u"2"_s);
    // 10, 11, four 50 and both 90 lines make 8.
    EXPECT_EQ(At(lines[7], 31, 10), u"9900000008"_s);
    EXPECT_EQ(At(lines[7], 126, 1), u"2"_s);
}

// A CNPJ holding letters (an alphanumeric CNPJ) goes into its numeric field
// as stored, its mask dropped, and is reported once a line; a numeric one,
// or a CPF, is not.
TEST(FisSintegra, ACnpjWithLettersIsWrittenAsStoredAndReported)
{
    auto s = Writer("cnpj_alfanumerico.txt");
    QStringList reported;
    s->OnError = [&](const QString &m) { reported << m; };
    // One document with letters, one numeric CNPJ and one CPF: only the first may be reported.
    for (const QString &doc : {u"12.ABC.345/01DE-35"_s, u"11.222.333/0001-81"_s, u"529.982.247-25"_s}) {
        TRegistro50 *r = s->Registros50.New();
        r->CPFCNPJ = doc;
        r->Numero = QString::number(s->Registros50.Count());
    }
    s->GeraArquivo();
    const QStringList lines = Lines(s->FileName);
    ASSERT_EQ(Types(lines), (QStringList{u"10"_s, u"11"_s, u"50"_s, u"50"_s, u"50"_s, u"90"_s, u"90"_s}));
    EXPECT_EQ(At(lines[2], 3, 14), u"12ABC34501DE35"_s);
    EXPECT_EQ(At(lines[3], 3, 14), u"11222333000181"_s);
    // The 11 digits of the CPF are filled up on the left with three zeros to the field's 14
    // columns.
    EXPECT_EQ(At(lines[4], 3, 14), u"00052998224725"_s);
    EXPECT_EQ(reported,
              QStringList{u"CNPJ alfanumérico em campo numérico: registro 50, campo CPFCNPJ, 12ABC34501DE35"_s});
}

// Ten types or more once made the first 90 line longer than 126 and no file
// could be written: nine types a line, then further 90 lines.
TEST(FisSintegra, TenTypesOrMoreContinueOnFurther90Lines)
{
    auto s = Writer("dezessete_tipos.txt");
    s->Registros50.New();
    s->Registros51.New();
    s->Registros53.New();
    TRegistro54 *item = s->Registros54.New();
    // The same item number as the 56 below, with the other key fields left at their defaults on
    // both sides, so the 56 finds this 54 and is written.
    item->NumeroItem = 1;
    s->Registros55.New();
    s->Registros56.New()->NumeroItem = 1;
    // Type 60 gets its pair only when there is a 60M, so this one is needed to reach seventeen
    // types.
    Reducao(*s, Dia, 1);
    s->Registros61.New();
    s->Registros70.New();
    s->Registros71.New();
    s->Registros74.Add(new TRegistro74{Dia, u"P1"_s, 1, 1, u"1"_s, u"1"_s, u""_s, u"SP"_s});
    s->Registros75.Add(new TRegistro75);
    s->Registros76.New();
    s->Registros77.New();
    s->Registros85.New();
    s->Registros86.New();
    s->Registros88STES.New();
    s->GeraArquivo();
    const QStringList lines = Lines(s->FileName);
    // 10 and 11, one line for each of the seventeen types, and three 90 lines: nine pairs, eight
    // pairs and the grand total.
    ASSERT_EQ(lines.size(), 2 + 17 + 3);
    const QString first = lines[19], second = lines[20], closing = lines[21];
    for (const QString &l : {first, second, closing})
        EXPECT_EQ(l.size(), 126);
    // Nine pairs of ten characters fill columns 31 to 120.
    EXPECT_EQ(At(first, 31, 90), u"500000000151000000015300000001540000000155000000015600000001"
                                 u"600000000161000000017000000001"_s);
    // Columns 121 to 125 are too few for a tenth pair and stay blank.
    EXPECT_EQ(At(first, 121, 5), u"     "_s);
    EXPECT_EQ(At(second, 31, 80), u"71000000017400000001750000000176000000017700000001850000000186000000018800000001"_s);
    // 2 + 17 + 3 = 22 lines, the closing one included.
    EXPECT_EQ(At(closing, 31, 10), u"9900000022"_s);
    for (const QString &l : {first, second, closing})
        EXPECT_EQ(At(l, 126, 1), u"3"_s);
}

TEST(FisSintegra, Records56FollowTheirOwn54AndOnlyTheLinesWrittenAreCounted)
{
    auto s = Writer("registros_56.txt");
    // The first and the third 54 have the same document and item, to show that the 56 records are
    // repeated after each.
    for (const char *numero : {"100", "200", "100"}) {
        TRegistro54 *r = s->Registros54.New();
        r->Modelo = u"55"_s;
        r->Numero = QString::fromLatin1(numero);
        r->CFOP = u"5102"_s;
        r->NumeroItem = 1;
    }
    auto add56 = [&](const char *numero, const char *codigo) {
        TRegistro56 *r = s->Registros56.New();
        r->Modelo = u"55"_s;
        r->Numero = QString::fromLatin1(numero);
        r->Cfop = u"5102"_s;
        r->NumeroItem = 1;
        r->Codigo = QString::fromLatin1(codigo);
    };
    add56("100", "A");
    // No 54 carries this document, so the record must appear neither in the file nor in a count.
    add56("999", "NONE");
    add56("100", "B");
    s->GeraArquivo();
    const QStringList lines = Lines(s->FileName);
    QStringList got;
    // Gives texts such as "56:000100:A": the type, the document number from column 22 and, for a
    // 56 only, the product code from column 38.
    for (const QString &l : lines)
        if (l.startsWith(u"54") || l.startsWith(u"56"))
            got << l.left(2) + u":"_s + At(l, 22, 6) + (l.startsWith(u"56") ? u":"_s + At(l, 38, 14).trimmed() : QString());
    EXPECT_EQ(got, (QStringList{u"54:000100"_s, u"56:000100:A"_s, u"56:000100:B"_s, u"54:000200"_s, u"54:000100"_s,
                                u"56:000100:A"_s, u"56:000100:B"_s}));
    ASSERT_EQ(lines.size(), 2 + 7 + 2);
    EXPECT_EQ(At(lines[9], 31, 20), u"54000000035600000004"_s);
    EXPECT_EQ(At(lines[10], 31, 10), u"9900000011"_s);
}

TEST(FisSintegra, UnderVv523The60ARecordsFollowAll60M)
{
    auto s = Writer("vv523.txt");
    s->VersaoValidador = vv523;
    // Put in with the later day first, so that the order found in the file comes from the sort.
    Reducao(*s, DiasDepois(1), 11);
    Reducao(*s, Dia, 10);
    Aliquota(*s, Dia, u"1800"_s);
    Aliquota(*s, DiasDepois(1), u"0700"_s);
    s->Registros60R.New();
    s->GeraArquivo();
    const QStringList lines = Lines(s->FileName);
    EXPECT_EQ(Types(lines), (QStringList{u"10"_s, u"11"_s, u"60M"_s, u"60M"_s, u"60A"_s, u"60A"_s, u"60R"_s,
                                         u"90"_s, u"90"_s}));
    // CRZ 10 belongs to the earlier day and now leads.
    EXPECT_EQ(At(lines[2], 49, 6), u"000010"_s);
    // The 60A list is not sorted: it keeps the order in which it was filled.
    EXPECT_EQ(At(lines[4], 32, 4), u"1800"_s);
    // Two 60M, two 60A and the 60R make 5 under the one type "60".
    EXPECT_EQ(At(lines[7], 31, 10), u"6000000005"_s);
    EXPECT_EQ(At(lines[8], 31, 10), u"9900000009"_s);
}

TEST(FisSintegra, UnderVv524EachRecordFollowsItsOwn60M)
{
    auto s = Writer("vv524.txt");
    const TDateTime amanha = DiasDepois(1);
    Reducao(*s, amanha, 11);
    TRegistro60M *hoje = Reducao(*s, Dia, 10);
    // It goes straight into the 60M's own list, so it needs no printer to be matched by, and it
    // stands before the 60A that is handed over later.
    TRegistro60A *proprio = hoje->Regs60A.New(); // placed by the caller: first in its list
    proprio->Emissao = Dia;
    proprio->StAliquota = u"F"_s;
    Aliquota(*s, amanha, u"0700"_s);
    Aliquota(*s, Dia, u"1800"_s);
    // The 60I belongs to the first day and the 60D to the second, so each must show up behind a
    // different 60M.
    TRegistro60I *item = s->Registros60I.New();
    item->Emissao = Dia;
    item->NumSerie = u"ECF1"_s;
    TRegistro60D *dia = s->Registros60D.New();
    dia->Emissao = amanha;
    dia->NumSerie = u"ECF1"_s;
    s->GeraArquivo();
    const QStringList lines = Lines(s->FileName);
    // The first day's set comes first although its 60M was added second; each 60M is followed by
    // its own 60A, 60D and 60I.
    EXPECT_EQ(Types(lines), (QStringList{u"10"_s, u"11"_s, u"60M"_s, u"60A"_s, u"60A"_s, u"60I"_s, u"60M"_s,
                                         u"60A"_s, u"60D"_s, u"90"_s, u"90"_s}));
    EXPECT_EQ(At(lines[3], 32, 4), u"F   "_s);
    EXPECT_EQ(At(lines[4], 32, 4), u"1800"_s);
    EXPECT_EQ(At(lines[7], 32, 4), u"0700"_s);
    // Two 60M, three 60A, one 60I and one 60D make 7.
    EXPECT_EQ(At(lines[9], 31, 10), u"6000000007"_s);
    EXPECT_EQ(At(lines[10], 31, 10), u"9900000011"_s);
    // Neither the flat lists nor the 60M that took over their records hold anything after the
    // file.
    EXPECT_EQ(ListedRecords(*s), 0);
}

TEST(FisSintegra, A60AWithoutIts60MUnderVv524StopsTheFile)
{
    FormatSettingsGuard guard;
    // Both the program's format settings and the C locale are set to English, to prove that the
    // date in the message depends on neither.
    FormatSettings = EnglishSettings();
    // Copied into a string, because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "en_US.UTF-8");
    auto s = Writer("sem_60m.txt");
    // Type 55 is written before the 60 set, so lines are already in the temporary when the error
    // comes.
    s->Registros55.New();
    Reducao(*s, Dia, 1);
    // This one does match; a single record without a 60M is enough to stop the file.
    Aliquota(*s, Dia, u"1800"_s);
    Aliquota(*s, DiasDepois(0.5), u"0700"_s); // noon of the same day: another day-time
    EXPECT_EQ(ErrorOf([&] { s->GeraArquivo(); }),
              u"Registro 60A sem registro 60M correspondente!\r01/06/2021 - ECF1"_s);
    // Put back by hand, unlike the format settings, which the guard restores. EXPECT_EQ does not
    // leave the test on a failure, so this line is reached either way.
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_FALSE(QFileInfo::exists(s->FileName)); // a file stopped half-way is not left
    EXPECT_FALSE(QFileInfo::exists(s->FileName + u".tmp"_s));
    EXPECT_EQ(ListedRecords(*s), 0);
    // Asked separately, because ListedRecords does not count this list.
    EXPECT_EQ(s->Registros55.Count(), 0);
}

TEST(FisSintegra, Records60RWithout60MAreWrittenAndCountedButGetNoPair)
{
    auto s = Writer("so_60r.txt");
    s->Registros60R.New();
    s->Registros61R.New();
    s->GeraArquivo();
    const QStringList lines = Lines(s->FileName);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(Types(lines), (QStringList{u"10"_s, u"11"_s, u"60R"_s, u"61R"_s, u"90"_s}));
    // Neither type has a pair, so one 90 line is enough, yet both lines count: 10, 11, 60R, 61R
    // and 90 make 5.
    EXPECT_EQ(At(lines[4], 31, 10), u"9900000005"_s);
    EXPECT_EQ(At(lines[4], 126, 1), u"1"_s);
}

TEST(FisSintegra, WritesEachTypeInItsOrderWithTheSortedListsSorted)
{
    auto s = Writer("ordem.txt");
    s->Informa88EAN = true;
    s->Informa88SME = true;
    s->Informa88SMS = true;
    s->Informa88C = true;
    s->InformaSapiMG = true;
    s->Registro88EC.NomeContabilista = u"JOSÉ"_s;
    s->Registro88SF.CNPJEmpresa = u"1"_s; // no company name: not written
    // Filled in the reverse of the expected order, as are the lists further down, so that the
    // order in the file is the writer's own.
    for (const char *codigo : {"a1", "B1", "A1"}) {
        auto *r = new TRegistro75;
        r->Codigo = QString::fromLatin1(codigo);
        s->Registros75.Add(r);
    }
    // The later date first, to be turned round by the sort.
    s->Registros51.New()->DataDocumento = DiasDepois(2);
    s->Registros51.New()->DataDocumento = Dia;
    s->Registros88STITNF.New();
    s->Registros88STES.New();
    s->Registros88SP03.New();
    s->Registros88SP02.New();
    s->Registros88T.New();
    s->Registros88E.New();
    s->Registros88D.New();
    s->Registros88C.New();
    s->Registros88Ean.Add(new TRegistro88Ean);
    s->Registros86.New();
    s->Registros85.New();
    s->GeraArquivo();
    const QStringList lines = Lines(s->FileName);
    EXPECT_EQ(Types(lines),
              (QStringList{u"10"_s, u"11"_s, u"51"_s, u"51"_s, u"75"_s, u"75"_s, u"75"_s, u"85"_s, u"86"_s,
                           u"88EAN"_s, u"88EC"_s, u"88SME"_s, u"88SMS"_s, u"88C"_s, u"88D"_s, u"88E"_s, u"88T"_s,
                           u"88SP02"_s, u"88SP03"_s, u"88STES"_s, u"88STITNF"_s, u"90"_s, u"90"_s}));
    EXPECT_EQ(At(lines[2], 31, 8), u"20210601"_s);
    // The product code begins at column 19, after the type and two dates of eight digits.
    EXPECT_EQ(At(lines[4], 19, 2) + At(lines[5], 19, 2) + At(lines[6], 19, 2), u"A1B1a1"_s);
    // These four layouts have the length check turned off, so lines of 157, 144, 79 and 237
    // characters are accepted.
    EXPECT_EQ(lines[17].size(), 157);
    EXPECT_EQ(lines[18].size(), 144);
    EXPECT_EQ(lines[19].size(), 79);
    EXPECT_EQ(lines[20].size(), 237);
    // The twelve lines from 88EAN to 88STITNF share one pair, "88" with 12.
    EXPECT_EQ(At(lines[21], 31, 50), u"51000000027500000003850000000186000000018800000012"_s);
    EXPECT_EQ(At(lines[22], 31, 10), u"9900000023"_s);
}

TEST(FisSintegra, RefusesALineOfAnotherLengthKeepingTheEarlierFile)
{
    struct RefusalCase {
        const char *name;
        std::function<void(TFisSintegra &)> fill;
        // The line expected inside the message. The first and third cases build it with the
        // writer's own BuildLine, and its length is checked before it is used.
        QString record;
        int length;
        QString refusal; // empty: the line's length refused
    };
    // The same values that the first case puts into the writer through Reducao, so both give the
    // same line.
    TRegistro60M umCaractere;
    umCaractere.Emissao = Dia;
    umCaractere.NumSerie = u"ECF1"_s;
    umCaractere.ModeloDoc = u"2"_s;
    umCaractere.CRZ = 1;
    const TRegistro74 pontuado{Dia, u"P1"_s, 0, 0, u"1"_s, u"12.345.678/0001-95"_s, u""_s, u"SP"_s};
    const RefusalCase cases[] = {
        {"a 60M model of one character", [](TFisSintegra &s) { Reducao(s, Dia, 1)->ModeloDoc = u"2"_s; },
         BuildLine(umCaractere, r60M::Layout), 125, QString()},
        {"an amount too wide for val 13, refused before its line",
         [](TFisSintegra &s) { s.Registros50.New()->ValorContabil = 100000000000.0; }, QString(), 0,
         u"Registro 50: o campo ValorContabil não cabe nas suas 13 posições (100000000000,00)."_s},
        {"a 74 possessor CNPJ with punctuation", [&](TFisSintegra &s) { s.Registros74.Add(new TRegistro74(pontuado)); },
         BuildLine(pontuado, r74::Layout), 130, QString()},
        {"a change indicator of 12",
         [](TFisSintegra &s) {
             s.Registro88EC.NomeContabilista = u"JOSÉ"_s;
             // Two digits in a one-column field: 8 characters of code and name, 117 blanks and
             // "12" make 127.
             s.Registro88EC.AlteraContabilista = 12;
         },
         u"88ECJOSÉ"_s + QString(35 + 11 + 10 + 11 + 50, u' ') + u"12"_s, 127, QString()},
    };
    const QByteArray anterior = "um arquivo anterior\r\n";
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto s = Writer("recusa.txt");
        {
            QFile f(s->FileName);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(anterior);
        }
        // Good records before the bad one, so that the refusal comes after lines have been written
        // to the temporary.
        s->Registros50.New();
        s->Registros50.New();
        s->Registros75.Add(new TRegistro75);
        c.fill(*s);
        EXPECT_EQ(c.record.size(), c.length);
        EXPECT_EQ(ErrorOf([&] { s->GeraArquivo(); }),
                  !c.refusal.isEmpty() ? c.refusal
                                       : u"Registro inválido!\rDeve conter 126 posições. \rRegistro: "_s + c.record +
                                             u"\rpossui "_s + QString::number(c.length) + u" posições."_s);
        // Byte for byte the earlier file: the refused one never took its name.
        EXPECT_EQ(Bytes(s->FileName), anterior);
        EXPECT_FALSE(QFileInfo::exists(s->FileName + u".tmp"_s));
        EXPECT_EQ(ListedRecords(*s), 0);
        // The single record keeps its value of 12 while the lists are emptied; in the other cases
        // it was not set and is 0.
        EXPECT_EQ(s->Registro88EC.AlteraContabilista, c.record.startsWith(u"88EC") ? 12 : 0);
    }
}

TEST(FisSintegra, ABlankFileNameOrAFileThatCannotBeMadeKeepsTheLists)
{
    auto s = Writer("nome.txt");
    s->Registros50.New();
    // Blanks only: the name is trimmed before it is judged.
    s->FileName = u"  "_s;
    EXPECT_EQ(ErrorOf([&] { s->GeraArquivo(); }), u"Informe um nome de arquivo!"_s);
    EXPECT_EQ(s->Registros50.Count(), 1);
    // The folder does not exist, so the error comes before any record is touched and the list
    // still holds its 50.
    s->FileName = PathOf("falta/sintegra.txt");
    EXPECT_EQ(ErrorOf([&] { s->GeraArquivo(); }), u"Não foi possível criar o arquivo \""_s + s->FileName +
                                                       u"\": a pasta \""_s + PathOf("falta") + u"\" não existe"_s);
    EXPECT_EQ(s->Registros50.Count(), 1);
    EXPECT_FALSE(QFileInfo::exists(s->FileName));
}

TEST(FisSintegra, WritesWindows1252WithCrLfCountingTheFilesCharacters)
{
    auto s = Writer("bytes.txt");
    s->Registro10.Cidade = u"SÃO PAULO \U0001F600"_s; // a character the code page lacks: one "?"
    QFile::remove(s->FileName);
    {
        QFile old(s->FileName);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Longer than the 384 bytes of the new file, so a file overwritten without being cut short
        // would be noticed.
        old.write(QByteArray(1000, 'x')); // replaced, not appended to
    }
    s->GeraArquivo();
    const QByteArray bytes = Bytes(s->FileName);
    // Three lines of 126 bytes with CR LF. The emoji is two units in the QString but one byte
    // here; counted in the QString, the line would have been refused.
    ASSERT_EQ(bytes.size(), 3 * 128);
    // The city's field of 30: eleven bytes of text, "?" included, and 19 blanks.
    EXPECT_EQ(bytes.mid(65, 30), QByteArray("S\xC3O PAULO ?") + QByteArray(19, ' '));
    EXPECT_EQ(bytes.mid(30, 16), QByteArray("MERCADO S\xC3O JO\xC3O"));
    EXPECT_EQ(bytes.mid(126, 2), QByteArray("\r\n"));
    EXPECT_EQ(bytes.right(2), QByteArray("\r\n"));
}

TEST(FisSintegra, TextsKeepTheirFieldAndAmountsMustBeNumbersOfNoSignThatFit)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char *name;
        QString descricao;
        double baseST;
        QString written;  // description and BaseST as the 75 line holds them; empty: no file
        QString message;  // reported through OnError, or raised
    };
    const QString blank = u"Registro 75: caractere de controle trocado por espaço no campo Descricao (\"CAFE MOIDO\")"_s;
    // Six columns for the unit and fourteen zeros for three rates that were left at 0.
    const QString rates = u"UN    "_s + QString(5 + 4 + 5, u'0'); // unit, IPI, ICMS and reduction rates
    // The description's field is 53 wide, and a blank replaces a control character; CR LF together
    // become a single one.
    const QString moido = u"CAFE MOIDO"_s.leftJustified(53) + rates;
    // The amounts sit on both sides of the limit of 13 digits: 99999999999.99 just fills them,
    // while 99999999999.996 rounds to 100000000000.00, which needs 14. Likewise -0.004 rounds to
    // zero and passes where -12.5 is refused.
    const Case cases[] = {
        {"TAB", u"CAFE\tMOIDO"_s, 1.5, moido + u"0000000000150"_s, blank},
        {"U+0001", u"CAFE\u0001MOIDO"_s, 1.5, moido + u"0000000000150"_s, blank},
        {"DEL", u"CAFE\u007FMOIDO"_s, 1.5, moido + u"0000000000150"_s, blank},
        {"CR LF", u"CAFE\r\nMOIDO"_s, 1.5, moido + u"0000000000150"_s, blank},
        {"| is a character like any other", u"CAFE|MOIDO"_s, 1.5,
         u"CAFE|MOIDO"_s.leftJustified(53) + rates + u"0000000000150"_s, QString()},
        {"-0.004 rounds to no amount", u"CAFE MOIDO"_s, -0.004, moido + u"0000000000000"_s, QString()},
        {"NaN", u"CAFE MOIDO"_s, nan, QString(), u"Registro 75: o campo BaseST não contém um número."_s},
        {"+Inf", u"CAFE MOIDO"_s, inf, QString(), u"Registro 75: o campo BaseST não contém um número."_s},
        {"a negative amount", u"CAFE MOIDO"_s, -12.5, QString(),
         u"Registro 75: o campo BaseST não aceita o valor negativo -12,50."_s},
        {"a description longer than its field cut and reported", QString(60, u'D'), 1.5,
         QString(53, u'D') + rates + u"0000000000150"_s,
         u"Registro 75: o texto \""_s + QString(60, u'D') + u"\" é maior que o campo Descricao e foi escrito \""_s +
             QString(53, u'D') + u'"'},
        {"the widest amount of the field", u"CAFE MOIDO"_s, 99999999999.99, moido + u"9999999999999"_s, QString()},
        {"an amount wider than its field", u"CAFE MOIDO"_s, 1e20, QString(),
         u"Registro 75: o campo BaseST não cabe nas suas 13 posições (100000000000000000000,00)."_s},
        {"one that rounds wider", u"CAFE MOIDO"_s, 99999999999.996, QString(),
         u"Registro 75: o campo BaseST não cabe nas suas 13 posições (100000000000,00)."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto s = Writer("textos.txt");
        QStringList reported;
        s->OnError = [&](const QString &m) { reported << m; };
        auto *r = new TRegistro75;
        r->DataInicial = Dia;
        r->DataFinal = EncodeDate(2021, 6, 30);
        r->Codigo = u"P1"_s;
        r->Descricao = c.descricao;
        r->Unidade = u"UN"_s;
        r->BaseST = c.baseST;
        s->Registros75.Add(r);
        // The message is expected as an error here; in the cases that go on to write, it must come
        // through OnError instead.
        if (c.written.isEmpty()) {
            EXPECT_EQ(ErrorOf([&] { s->GeraArquivo(); }), c.message);
            EXPECT_FALSE(QFileInfo::exists(s->FileName));
            continue;
        }
        s->GeraArquivo();
        const QStringList lines = Lines(s->FileName);
        ASSERT_EQ(Types(lines), (QStringList{u"10"_s, u"11"_s, u"75"_s, u"90"_s, u"90"_s}));
        // Type 2, dates 16, code 14, eight blanks, description 53, unit and rates 20 and the
        // amount 13 add up to 126.
        EXPECT_EQ(lines[2], u"752021060120210630P1            "_s + QString(8, u' ') + c.written);
        EXPECT_EQ(reported, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

// A run ended by SIGKILL while its file is half-written: the child stops in
// the writer's error event, after the first thousands of lines, until killed.
TEST(FisSintegra, ARunKilledMidFileLeavesNoFileUnderItsNameAndTheEarlierOneAsItWas)
{
    // A complete first file, which has to survive the killed run unchanged.
    auto s = Writer("morto.txt");
    s->GeraArquivo();
    const QByteArray anterior = Bytes(s->FileName);
    ASSERT_EQ(anterior.size(), 3 * 128);

    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        ::close(pipeFd[0]);
        // 5000 lines of 128 bytes are far more than the write buffer holds, so part of the file is
        // on disk before the child stops.
        for (int i = 0; i < 5000; ++i)
            s->Registros50.New()->ValorContabil = i;
        auto *r = new TRegistro75;
        // The control characters make the writer call OnError, and type 75 comes after all the 50
        // lines, so the child stops well inside the file.
        r->Descricao = u"CAFE\r\nMOIDO"_s;
        s->Registros75.Add(r);
        // Tells the parent that the point is reached, then waits for good; the child leaves this
        // handler only by being killed.
        s->OnError = [&](const QString &) {
            (void)!::write(pipeFd[1], "!", 1);
            for (;;)
                ::pause();
        };
        s->GeraArquivo();
        ::_exit(0);
    }
    ::close(pipeFd[1]);
    char sinal = 0;
    // Blocks until the child is in the handler. Had the child ended early, the read would return
    // 0, because the parent has closed its own writing end.
    ASSERT_EQ(::read(pipeFd[0], &sinal, 1), 1);
    ::close(pipeFd[0]);
    // Asks for only 100 lines, since the last part written may still be in the child's memory.
    EXPECT_GT(QFileInfo(s->FileName + u".tmp"_s).size(), 100 * 128); // half-written
    EXPECT_EQ(Bytes(s->FileName), anterior);
    // SIGKILL cannot be caught, so no destructor runs in the child and the temporary stays behind.
    ASSERT_EQ(::kill(filho, SIGKILL), 0);
    int status = 0;
    // Waits for the child to be gone, so that the earlier file is looked at again only after its
    // end.
    ASSERT_EQ(::waitpid(filho, &status, 0), filho);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(Bytes(s->FileName), anterior);

    // The next run starts afresh over the stale temporary.
    s->Registros50.New();
    s->GeraArquivo();
    // A single 50 line: the 5000 records were added in the child's copy of memory, not here, and
    // nothing of the old temporary is left.
    EXPECT_EQ(Types(Lines(s->FileName)), (QStringList{u"10"_s, u"11"_s, u"50"_s, u"90"_s, u"90"_s}));
    EXPECT_FALSE(QFileInfo::exists(s->FileName + u".tmp"_s));
}
