// The EFD PIS/COFINS generator: the blocks in file order with their gates,
// the tally of block 9, blocks written in steps, the preconditions and the
// initial checks, the settings, the clearing after every file, the file
// taking its name only once whole, and a month of sales judged by the
// checker.
#include "sped/contrib/fis_sped_pis_cofins.h"

#include "testing/qstring_printer.h"
#include "sped/contrib/fis_epc_test_support.h"
#include "sped/testing/sped_checker.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace FisSpedPisCofins;
using namespace FisEPCBlocos;
using namespace FisEPCTest;
using namespace Qt::StringLiterals;

namespace {

// A file that is missing or cannot be opened reads as empty bytes, the same as an empty file, so a
// test that depends on the content has to assert that it is not empty.
QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Splitting on CR LF only leaves a bare LF inside its line. The closing CR LF yields one empty
// tail, which is dropped, so size() is the number of lines and can be compared with the count in
// 9999. Empty bytes give an empty list.
QStringList Lines(const QByteArray &bytes)
{
    // Latin-1 maps each byte to one character, so this cannot fail; the accented letters used in
    // these tests have the same codes in Windows-1252.
    QStringList lines = QString::fromLatin1(bytes).split(u"\r\n"_s);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Every line begins with the delimiter, so the record code is characters 1 to 4: "|C100|0|" gives
// "C100".
QStringList Codes(const QStringList &lines)
{
    QStringList codes;
    for (const QString &l : lines)
        codes << l.mid(1, 4);
    return codes;
}

// The REG_BLC of the 9900 lines, in order.
QStringList Tally(const QStringList &lines)
{
    // The prefix "|9900|" is six characters long, so the tallied code starts at 6: "|9900|C175|3|"
    // gives "C175".
    QStringList codes;
    for (const QString &l : lines)
        if (l.startsWith(u"|9900|"_s))
            codes << l.mid(6, 4);
    return codes;
}

using SpedTest::FieldCount;

// The lines of the block of that letter.
int BlockLines(const QStringList &lines, QChar letra)
{
    // Opener and closer are counted too, so a block without data gives 2 and a block left out
    // gives 0. The 9900 lines that name the block's records begin with 9 and do not count towards
    // it.
    int n = 0;
    for (const QString &c : Codes(lines))
        n += c.startsWith(letra);
    return n;
}

// A generator for January 2021 writing the test's own file, errors collected.
struct Gerador {
    // The error handler captures this, so the struct has to stay where it was built and must not
    // be copied. The old file goes last, once the path and name are set, so that a test never
    // reads what an earlier one left behind.
    explicit Gerador(TDateTime inicio = EncodeDate(2021, 1, 1), TDateTime fim = EncodeDate(2021, 1, 31))
    {
        sped.SetArquivo(TestFile(u"efd_contribuicoes"_s));
        sped.SetOnError([this](const QString &m) { erros << m; });
        Periodo(inicio, fim);
        QFile::remove(Nome());
    }
    void Periodo(TDateTime inicio, TDateTime fim)
    {
        sped.SetDT_INI(inicio);
        sped.SetDT_FIN(fim);
    }
    // Plain joining is enough because Path() ends with a slash, as the Preconditions and Settings
    // tests check.
    QString Nome() const { return sped.Path() + sped.Arquivo(); }
    // If SaveFileTXT raises, the exception leaves here before anything is read; tests that expect
    // one call sped.SaveFileTXT() themselves. A successful save also clears the records, so a test
    // that saves again has to refill them first.
    QStringList Save()
    {
        sped.SaveFileTXT();
        return Lines(Read(Nome()));
    }
    // Judges the file on disk, not the records in memory, so it only means something after a Save
    // and speaks of the latest one.
    QStringList Faults() const { return SpedChecker::CheckFile(Nome(), SpedChecker::TBytes::Check); }

    TFisSPEDPisCofins sped{nullptr};
    QStringList erros;
};

} // namespace

// Fills block 0 alone and checks that the other blocks still appear as an opener and a closer, and
// that block 9 tallies every record code, its own included.
TEST(FisSPEDPisCofins, OnlyBlock0Filled)
{
    Gerador g;
    FillEntity(*g.sped.Bloco_0());
    const QStringList l = g.Save();
    EXPECT_TRUE(g.Faults().isEmpty()) << g.Faults().join(u'\n').toStdString();
    const QString blocos = u"0000 0001 0100 0110 0140 0990 A001 A990 C001 C990 D001 D990 F001 F990 M001 M990 "
                           u"P001 P990 1001 1990 9001"_s;
    // The first 21 lines are everything up to and including 9001; the tally lines start right
    // after it.
    EXPECT_EQ(Codes(l).mid(0, 21).join(u' '), blocos);
    // 21 codes come before the tally, and 9900, 9990 and 9999 are tallied as well, which makes 24
    // lines of 9900. With 9990 and 9999 the file has 21 + 24 + 2 = 47 lines.
    EXPECT_EQ(Codes(l).mid(21).join(u' '), (QStringList(24, u"9900"_s) << u"9990"_s << u"9999"_s).join(u' '));
    EXPECT_EQ(Tally(l).join(u' '), u"0000 0001 0100 0110 0140 0990 A001 A990 C001 C990 D001 D990 F001 F990 M001 M990 "
                                   u"P001 P990 1001 1990 9001 9900 9990 9999"_s);
    for (const QString &letra : {u"A"_s, u"C"_s, u"D"_s, u"F"_s, u"M"_s, u"P"_s, u"1"_s}) {
        // The 1 after the opener's code says the block has no data, and the 2 in the closer counts
        // the opener and the closer itself.
        EXPECT_TRUE(l.contains(u'|' + letra + u"001|1|"_s)) << letra.toStdString();
        EXPECT_TRUE(l.contains(u'|' + letra + u"990|2|"_s)) << letra.toStdString();
    }
    // The 9900 entry counts itself along with the other 23 tally lines.
    EXPECT_TRUE(l.contains(u"|9900|9900|24|"_s));
    EXPECT_EQ(l.last(), u"|9999|%1|"_s.arg(l.size()));
    EXPECT_TRUE(g.erros.isEmpty()) << g.erros.join(u'\n').toStdString();
}

// Block I only from 2014 on, and then only with data; 9999 counts its lines.
TEST(FisSPEDPisCofins, BlockIFrom2014WithData)
{
    struct Case {
        TDateTime inicio, fim;
        bool dados, escrito;
    };
    // Each of the first two cases lacks one of the two conditions, the year or the data, so
    // neither can pass for the other; only the third meets both.
    const Case cases[] = {{EncodeDate(2013, 12, 1), EncodeDate(2013, 12, 31), true, false},
                          {EncodeDate(2014, 1, 1), EncodeDate(2014, 1, 31), false, false},
                          {EncodeDate(2014, 1, 1), EncodeDate(2014, 1, 31), true, true}};
    for (const Case &c : cases) {
        Gerador g(c.inicio, c.fim);
        FillEntity(*g.sped.Bloco_0());
        if (c.dados) {
            g.sped.Bloco_I()->RegistroI001New()->IND_MOV = imComDados;
            g.sped.Bloco_I()->RegistroI010New()->CNPJ = u"06157250000116"_s;
        }
        const QStringList l = g.Save();
        // The three lines are I001, I010 and I990. A block left out has no opener or closer
        // either, unlike an empty block A or C.
        EXPECT_EQ(BlockLines(l, u'I'), c.escrito ? 3 : 0) << c.inicio.Value;
        EXPECT_EQ(Tally(l).contains(u"I990"_s), c.escrito);
        // The total has to follow the lines really written, so a skipped block must not leave its
        // lines in the count.
        EXPECT_EQ(l.last(), u"|9999|%1|"_s.arg(l.size()));
        EXPECT_TRUE(g.Faults().isEmpty()) << g.Faults().join(u'\n').toStdString();
    }
}

// Block P with data but without an 0145 is left out; the chain goes on with block 1.
TEST(FisSPEDPisCofins, BlockPWithDataNeedsAn0145)
{
    for (const bool com0145 : {false, true}) {
        Gerador g;
        FillEntity(*g.sped.Bloco_0());
        if (com0145)
            g.sped.Bloco_0()->Registro0145New()->COD_INC_TRIB = u"1"_s;
        g.sped.Bloco_P()->RegistroP001New()->IND_MOV = imComDados;
        g.sped.Bloco_P()->RegistroP010New()->CNPJ = u"06157250000116"_s;
        const QStringList l = g.Save();
        // With the 0145 the lines are P001, P010 and P990. Without it even the opener is missing,
        // whereas a block P without data is written as P001 and P990 although no 0145 exists.
        EXPECT_EQ(BlockLines(l, u'P'), com0145 ? 3 : 0);
        EXPECT_EQ(Tally(l).contains(u"P001"_s), com0145);
        // Finding 1001 in both cases shows that a skipped block P does not stop the blocks after
        // it.
        EXPECT_TRUE(l.contains(u"|1001|1|"_s));
        // The checker's verdict counts only for the file with the 0145; for the one that drops
        // block P any fault is accepted.
        EXPECT_TRUE(g.Faults().isEmpty() || !com0145) << g.Faults().join(u'\n').toStdString();
    }
}

// Adds records between calls of WriteBloco_C: false leaves the block open for more, true closes
// it. Each call may write only what was added since the last one, and SaveFileTXT then completes
// the generation already begun instead of starting over.
TEST(FisSPEDPisCofins, BlockCInSteps)
{
    Gerador g;
    FillEntity(*g.sped.Bloco_0());
    auto *c = g.sped.Bloco_C();
    c->RegistroC001New()->IND_MOV = imComDados;
    g.sped.IniciaGeracao();
    c->RegistroC010New()->CNPJ = u"06157250000116"_s;
    c->RegistroC100New()->NUM_DOC = u"1"_s;
    g.sped.WriteBloco_C(false);
    c->RegistroC100New()->NUM_DOC = u"2"_s;
    g.sped.WriteBloco_C(false);
    c->RegistroC100New()->NUM_DOC = u"3"_s;
    g.sped.WriteBloco_C(true);
    // A second closing call must add nothing; a repeated C990 or a changed count would show in the
    // checks below.
    g.sped.WriteBloco_C(true);
    EXPECT_FALSE(QFileInfo::exists(g.Nome())) << "named only once whole";
    const QStringList l = g.Save();
    EXPECT_EQ(Codes(l).count(u"C001"_s), 1);
    EXPECT_EQ(Codes(l).count(u"C010"_s), 1);
    EXPECT_EQ(Codes(l).count(u"C100"_s), 3);
    // Six lines: C001, C010, three C100 and C990 itself, counted across all the steps.
    EXPECT_TRUE(l.contains(u"|C990|6|"_s));
    // The tally holds one entry per code however many steps wrote it, in the order in which the
    // codes first appear. C100 therefore comes once, with the sum 3.
    EXPECT_EQ(Tally(l).filter(u"C"_s), (QStringList{u"C001"_s, u"C010"_s, u"C100"_s, u"C990"_s}));
    EXPECT_TRUE(l.contains(u"|9900|C100|3|"_s));
    // Block A was never written by hand, yet it must stand complete before block C opens.
    EXPECT_LT(l.indexOf(u"|A990|2|"_s), l.indexOf(u"|C001|0|"_s));
    EXPECT_TRUE(g.Faults().isEmpty()) << g.Faults().join(u'\n').toStdString();
}

// A C175 that raises while block C is written in steps leaves nothing of
// itself, nor of the document and establishment it belongs to: mended and
// written again, the file holds each line once and every count agrees.
TEST(FisSPEDPisCofins, RecordThatRaisesInStepsLeavesNothing)
{
    struct Case {
        const char *name;
        bool novoEstabelecimento; // the failing document under an establishment not written yet
    };
    const Case cases[] = {{"under the establishment already written", false}, {"under a new establishment", true}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Gerador g;
        FillEntity(*g.sped.Bloco_0());
        auto *c = g.sped.Bloco_C();
        c->RegistroC001New()->IND_MOV = imComDados;
        g.sped.IniciaGeracao();
        // Adds a C100 with a single C175 and returns the C175, so that a test can mend its value
        // later. The value is a QVariant because the failing case needs a text where a number
        // belongs.
        auto documento = [&](const QString &numero, const QVariant &valor) {
            c->RegistroC100New()->NUM_DOC = numero;
            auto *t = c->RegistroC175New();
            t->CFOP = u"5102"_s;
            t->VL_OPR = valor;
            return t;
        };
        c->RegistroC010New()->CNPJ = u"06157250000116"_s;
        documento(u"1"_s, 10.0);
        g.sped.WriteBloco_C(false);
        if (k.novoEstabelecimento)
            c->RegistroC010New()->CNPJ = u"11222333000181"_s;
        // This document is good but shares a step with the failing one, so it shows whether a
        // raise loses or doubles its neighbours.
        documento(u"2"_s, 20.0);
        auto *falha = documento(u"3"_s, u"abc"_s); // no number: its line raises
        // Raised gives the message of the exception, so an empty text would mean that nothing was
        // raised.
        EXPECT_FALSE(Raised([&] { g.sped.WriteBloco_C(false); }).isEmpty());
        // The pointer is still used after the exception, so the step that raised must not free or
        // clear the records.
        falha->VL_OPR = 30.0; // mended
        g.sped.WriteBloco_C(true);
        const QStringList l = g.Save();
        // The establishment already written must not come again when the step is repeated, and the
        // new one must come exactly once.
        EXPECT_EQ(Codes(l).count(u"C010"_s), k.novoEstabelecimento ? 2 : 1);
        EXPECT_EQ(Codes(l).count(u"C100"_s), 3);
        EXPECT_EQ(Codes(l).count(u"C175"_s), 3);
        // Document 2 stood before the failing one in the same step. Whether it went out then or
        // with the repeated call, there must be one line of it.
        EXPECT_EQ(l.filter(u"|C100|"_s).filter(u"|2|"_s).size(), 1) << l.join(u'\n').toStdString();
        EXPECT_TRUE(l.contains(u"|9900|C175|3|"_s));
        EXPECT_TRUE(g.Faults().isEmpty()) << g.Faults().join(u'\n').toStdString();
    }
}

// Supplies one missing setting at a time, so that each call gets as far as the next check: the
// start date, the end date, then the path and name.
TEST(FisSPEDPisCofins, Preconditions)
{
    TFisSPEDPisCofins sped(nullptr);
    // Writing a block by hand needs IniciaGeracao first. SaveFileTXT does not ask for it: the next
    // line already gets the message about the dates.
    EXPECT_EQ(Raised([&] { sped.WriteBloco_M(); }), u"Métodos \"IniciaGeracao\" não foi executado"_s);
    EXPECT_EQ(Raised([&] { sped.SaveFileTXT(); }), u"Informe a data inicial das informações contidas no arquivo!"_s);
    sped.SetDT_INI(EncodeDate(2021, 1, 1));
    EXPECT_EQ(Raised([&] { sped.IniciaGeracao(); }), u"Informe a data final das informações contidas no arquivo!"_s);
    sped.SetDT_FIN(EncodeDate(2021, 1, 31));
    sped.SetPath(u"/tmp"_s);
    // SetPath adds the slash that is missing at the end.
    EXPECT_EQ(sped.Path(), u"/tmp/"_s);
    // Blanks alone count as no name, and further down as no path, with the same message for both.
    sped.SetArquivo(u"  "_s);
    EXPECT_EQ(Raised([&] { sped.IniciaGeracao(); }), u"Caminho ou nome do arquivo não informado!"_s);
    sped.SetArquivo(u"efd.txt"_s);
    sped.SetPath(u"  "_s);
    EXPECT_EQ(Raised([&] { sped.IniciaGeracao(); }), u"Caminho ou nome do arquivo não informado!"_s);
}

// The four initial checks go to OnError and never stop the file; the dates
// of the third are dd/mm/yyyy under any locale, today counted from midnight.
TEST(FisSPEDPisCofins, InitialChecks)
{
    const QString primeiro = u"CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!"_s;
    const QString ordem = u"CHECAGEM INICIAL: A data final deve se maior que a data inicial!"_s;
    const QString ultimo = u"CHECAGEM INICIAL: A data final deve corresponder ao último dia do mês informado!"_s;
    {
        // 2 to 30 January breaks the rules for the first and the last day but not the order of the
        // dates. Comparing the whole list also fixes the order of the messages and rules out a
        // third.
        Gerador g(EncodeDate(2021, 1, 2), EncodeDate(2021, 1, 30));
        g.sped.IniciaGeracao();
        EXPECT_EQ(g.erros, (QStringList{primeiro, ultimo}));
    }
    {
        // 1 February is a first day and 31 January a last day, so only the order of the two dates
        // is wrong.
        Gerador g(EncodeDate(2021, 2, 1), EncodeDate(2021, 1, 31));
        g.sped.IniciaGeracao();
        EXPECT_EQ(g.erros, (QStringList{ordem}));
    }
    // A null locale only asks for the current one. The answer is copied because a later setlocale
    // may overwrite the text it points to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "en_US.UTF-8");
    const TDateTime hoje = Date();
    int y, m, d;
    DecodeDate(hoje, y, m, d);
    // Built from integers with zeros in front, so no locale takes part: 5 March 2021 gives
    // "05/03/2021".
    const QString dia = u"%1/%2/%3"_s.arg(d, 2, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0')).arg(y);
    for (const bool noite : {true, false}) {
        // An end at 23:59:59 today lies after today's midnight and is reported as being in the
        // future; midnight itself is not.
        Gerador g(EncodeDate(y, m, 1), noite ? EncodeDateTime(y, m, d, 23, 59, 59, 0) : hoje);
        g.sped.IniciaGeracao();
        // Both places hold %1, so a single arg call fills them with the same day; the message
        // leaves out the time that made the difference.
        const QString futuro =
            u"CHECAGEM INICIAL: A data final \"%1\" não pode ser superior a data atual \"%1\"!"_s.arg(dia);
        // Looks for this one message instead of comparing the list, since the check of the last
        // day also reports on most days of a month.
        EXPECT_EQ(g.erros.contains(futuro), noite) << g.erros.join(u'\n').toStdString();
        // Searching for one word of the message would also catch it with its date written in
        // another form.
        EXPECT_TRUE(g.erros.filter(u"superior"_s).size() == (noite ? 1 : 0));
    }
    // The locale belongs to the whole process, so leaving it changed would reach the tests that
    // run afterwards.
    std::setlocale(LC_ALL, before.c_str());
}

TEST(FisSPEDPisCofins, SettingsAndTheEventsSubComponent)
{
    TFisSPEDPisCofins sped(nullptr);
    // Defaults of a generator on which nothing has been set yet.
    EXPECT_EQ(sped.LinhasBuffer(), 1000);
    EXPECT_EQ(sped.Delimitador(), u"|"_s);
    EXPECT_EQ(sped.CurMascara(), u"#0.00"_s);
    EXPECT_TRUE(sped.TrimString());
    EXPECT_FALSE(sped.ReplaceDelimitador());
    EXPECT_TRUE(sped.Path().endsWith(u'/'));
    EXPECT_EQ(sped.Bloco_M()->CurMascara(), u"#0.00"_s);
    // Block A starts without data and block 0 with data, so a test that fills another block has to
    // set IND_MOV of its opener itself.
    EXPECT_EQ(sped.Bloco_A()->RegistroA001()->IND_MOV, imSemDados);
    EXPECT_EQ(sped.Bloco_0()->Registro0001()->IND_MOV, imComDados);
    EXPECT_EQ(sped.Bloco_M()->Bloco_0, sped.Bloco_0());

    // A name with a directory in front is split: the directory replaces the path and the rest
    // becomes the name. A bare name, as set below, leaves the path alone.
    sped.SetArquivo(u"/var/tmp/sped/efd.txt"_s);
    EXPECT_EQ(sped.Arquivo(), u"efd.txt"_s);
    EXPECT_EQ(sped.Path(), u"/var/tmp/sped/"_s);
    sped.SetPath(u"/tmp/"_s);
    sped.SetArquivo(u"efd.txt"_s);
    EXPECT_EQ(sped.Path(), u"/tmp/"_s);

    // The date set on the generator must reach both the blocks and the 0000 record, so setting it
    // once is enough.
    sped.SetDT_INI(EncodeDate(2021, 3, 1));
    EXPECT_EQ(sped.Bloco_C()->DT_INI(), EncodeDate(2021, 3, 1));
    EXPECT_EQ(sped.Bloco_0()->Registro0000()->DT_INI, EncodeDate(2021, 3, 1));

    FisEPCBloco_C_Events::TEventsBloco_C *ev = sped.EventsBloco_C();
    ASSERT_NE(ev, nullptr);
    EXPECT_EQ(ev->Name(), u"EventsBloco_C"_s);
    EXPECT_TRUE(ev->IsSubComponent());
    EXPECT_EQ(ev->Owner(), &sped);
    // The lookup by name ignores case: the component is called "EventsBloco_C".
    EXPECT_EQ(sped.FindComponent(u"eventsbloco_c"_s), ev);
    ev->SetOnBeforeWriteRegistroC485([](auto &, bool &, bool &, bool &, bool &, bool &) {});
    EXPECT_TRUE(bool(sped.Bloco_C()->OnAfterWriteRegistroC485()));
}

// After every file the records are cleared: a second file has block 0's
// defaults (no dates unless set again) and empty blocks, the checks still
// passing on the kept period.
TEST(FisSPEDPisCofins, SecondFileWithoutRefilling)
{
    Gerador g;
    FillEntity(*g.sped.Bloco_0());
    // Opens block M with data so that its return to 1 in the second file shows the clearing.
    g.sped.Bloco_M()->RegistroM001New()->IND_MOV = imComDados;
    const QStringList first = g.Save();
    EXPECT_TRUE(first.contains(u"|M001|0|"_s));
    EXPECT_EQ(g.sped.Bloco_M()->RegistroM001()->IND_MOV, imSemDados);
    // Only the record loses its date; the generator keeps its own period.
    EXPECT_EQ(g.sped.Bloco_0()->Registro0000()->DT_INI, TDateTime());

    const QStringList second = g.Save();
    EXPECT_TRUE(second[0].startsWith(u"|0000|"_s));
    // Four delimiters in a row are three empty fields, which a filled 0000 would not show at its
    // dates and names.
    EXPECT_TRUE(second[0].contains(u"||||"_s)) << second[0].toStdString();
    EXPECT_TRUE(second.contains(u"|M001|1|"_s));
    // 0100 and 0140 are gone because FillEntity had supplied them; 0110 is written even when
    // nobody fills it.
    EXPECT_EQ(Tally(second).join(u' '), u"0000 0001 0110 0990 A001 A990 C001 C990 D001 D990 F001 F990 M001 M990 "
                                        u"P001 P990 1001 1990 9001 9900 9990 9999"_s);
    EXPECT_TRUE(g.erros.filter(u"CHECAGEM"_s).isEmpty()) << g.erros.join(u'\n').toStdString();
}

// An exception while the file is written leaves the earlier file of that
// name as it was and no temporary; the records are cleared all the same.
TEST(FisSPEDPisCofins, ExceptionLeavesNoPartialFileAndTheRecordsToMend)
{
    // Follows a failed save along both ways out: mend the record and save again, or give up with
    // CancelaGeracao. In both cases the failing save itself leaves the records in place.
    Gerador g;
    FillEntity(*g.sped.Bloco_0());
    g.Save();
    const QByteArray earlier = Read(g.Nome());
    ASSERT_FALSE(earlier.isEmpty());

    // The first save cleared the records, so the entity has to be filled again.
    FillEntity(*g.sped.Bloco_0());
    g.sped.Bloco_M()->RegistroM001New()->IND_MOV = imComDados;
    auto *credito = g.sped.Bloco_M()->RegistroM100New();
    credito->VL_BC_PIS = u"abc"_s;
    EXPECT_EQ(Raised([&] { g.sped.SaveFileTXT(); }),
              u"(M100) Campo VL_BC_PIS: o valor \"abc\" não é um número e o registro não foi escrito"_s);
    // The new file is built under another name, so the finished one keeps its bytes until the next
    // save succeeds.
    EXPECT_EQ(Read(g.Nome()), earlier);
    EXPECT_EQ(g.sped.Bloco_M()->RegistroM001()->RegistroM100.Count(), 1); // kept, to be mended
    // Mended through the pointer taken before the failure, which is valid only because the record
    // was kept.
    credito->VL_BC_PIS = 10.0;
    const QStringList l = g.Save();
    // The count of 1 shows that the failed attempt left nothing behind in the tally.
    EXPECT_TRUE(l.contains(u"|9900|M100|1|"_s));
    EXPECT_FALSE(QFileInfo::exists(g.Nome() + u".tmp"_s));
    EXPECT_TRUE(g.Faults().isEmpty()) << g.Faults().join(u'\n').toStdString();
    // Given up instead: every record cleared, the temporary removed.
    FillEntity(*g.sped.Bloco_0());
    g.sped.Bloco_M()->RegistroM001New()->IND_MOV = imComDados;
    g.sped.Bloco_M()->RegistroM100New()->VL_BC_PIS = u"abc"_s;
    EXPECT_FALSE(Raised([&] { g.sped.SaveFileTXT(); }).isEmpty());
    g.sped.CancelaGeracao();
    EXPECT_FALSE(QFileInfo::exists(g.Nome() + u".tmp"_s));
    EXPECT_EQ(g.sped.Bloco_M()->RegistroM001()->RegistroM100.Count(), 0);
    // Cancelling ends the generation as well as clearing the records, so writing a block again
    // asks for a new IniciaGeracao.
    EXPECT_EQ(Raised([&] { g.sped.WriteBloco_0(); }), u"Métodos \"IniciaGeracao\" não foi executado"_s);
}

namespace {

// January 2021 of one shop: its establishment, five customers, twenty items,
// 300 NFC-e (every 25th cancelled), each with one C175 per tax group.
void FillMonth(TFisSPEDPisCofins &sped)
{
    auto *b0 = sped.Bloco_0();
    FillEntity(*b0);
    auto *regime = b0->Registro0110New();
    regime->COD_INC_TRIB = codEscrOpIncCumulativo;
    regime->IND_REG_CUM = codRegimeCaixa;
    // The five customers share one CPF and differ in COD_PART, C1 to C5; the accented name gives
    // the byte test something to look for.
    for (int i = 1; i <= 5; ++i) {
        auto *p = b0->Registro0150New();
        p->COD_PART = u"C%1"_s.arg(i);
        p->NOME = u"CLIENTE %1 SÃO JOÃO"_s.arg(i);
        p->COD_PAIS = u"01058"_s;
        p->CPF = u"11144477735"_s;
        p->COD_MUN = 3550308;
        p->ENDERECO = u"RUA DAS FLORES"_s;
    }
    for (int i = 1; i <= 20; ++i) {
        auto *item = b0->Registro0200New();
        item->COD_ITEM = u"%1"_s.arg(i);
        item->DESCR_ITEM = u"PRODUTO %1"_s.arg(i);
        item->UNID_INV = u"UN"_s;
        item->COD_NCM = u"22021000"_s;
    }
    // The unit has to carry the same UNID that the items give in UNID_INV.
    auto *unidade = b0->Registro0190New();
    unidade->UNID = u"UN"_s;
    unidade->DESCR = u"UNIDADE"_s;

    auto *c = sped.Bloco_C();
    c->RegistroC001New()->IND_MOV = imComDados;
    auto *est = c->RegistroC010New();
    est->CNPJ = u"06157250000116"_s;
    est->IND_ESCRI = IndEscriIndividualizado;
    for (int n = 1; n <= 300; ++n) {
        auto *nota = c->RegistroC100New();
        nota->IND_OPER = tpSaidaPrestacao;
        nota->COD_MOD = u"65"_s;
        nota->SER = u"1"_s;
        nota->NUM_DOC = QString::number(n);
        nota->CHV_NFE = u"3521010615725000011665001%1%2"_s.arg(n, 9, 10, QChar(u'0')).arg(n, 9, 10, QChar(u'0'));
        // n = 25, 50 and so on up to 300 makes 12 cancelled notes. They keep number and key but
        // get no dates, amounts or C175, which leaves 288 notes with tax groups.
        if (n % 25 == 0) {
            nota->COD_SIT = sdfCancelado;
            continue;
        }
        // n % 28 runs from 0 to 27, so the day stays between 1 and 28 and is valid: n = 27 gives
        // 28, n = 28 gives 1.
        const int dia = 1 + n % 28;
        nota->DT_DOC = EncodeDate(2021, 1, dia);
        nota->DT_E_S = EncodeDate(2021, 1, dia);
        nota->VL_DOC = Currency(30);
        nota->VL_MERC = Currency(30);
        nota->IND_PGTO = tpVista;
        nota->IND_FRT = tfSemCobrancaFrete;
        // One tax group per CFOP, each of 15.00, together the 30 of the document.
        for (const char16_t *cfop : {u"5102", u"5405"}) {
            auto *t = c->RegistroC175New();
            t->CFOP = QString::fromUtf16(cfop);
            t->VL_OPR = 15.0;
            t->CST_PIS = stpisValorAliquotaNormal;
            t->VL_BC_PIS = 15.0;
            t->ALIQ_PIS = 0.65;
            // 15.00 at 0.65% is 0.0975; COFINS below is 15.00 at 3%, which is 0.45.
            t->VL_PIS = 0.0975;
            t->CST_COFINS = stcofinsValorAliquotaNormal;
            t->VL_BC_COFINS = 15.0;
            t->ALIQ_COFINS = 3.0;
            t->VL_COFINS = 0.45;
        }
    }
}

} // namespace

TEST(FisSPEDPisCofins, MonthOfSalesPassesTheChecker)
{
    Gerador g;
    // The C100 and C175 lines alone number 876, so a limit of 100 is passed several times in this
    // file.
    g.sped.SetLinhasBuffer(100);
    FillMonth(g.sped);
    const QStringList l = g.Save();
    EXPECT_TRUE(g.Faults().isEmpty()) << g.Faults().join(u'\n').toStdString();
    const QStringList codes = Codes(l);
    EXPECT_EQ(codes.count(u"C100"_s), 300);
    // 288 notes that were not cancelled, with two groups each: 576.
    EXPECT_EQ(codes.count(u"C175"_s), 2 * 288);
    EXPECT_TRUE(l.contains(u"|9900|C100|300|"_s));
    EXPECT_TRUE(l.contains(u"|9900|C175|576|"_s));
    struct Expected {
        QString code;
        int fields;
    };
    // The record code counts as a field: C010 has 3, namely the code, CNPJ and IND_ESCRI.
    const Expected expected[] = {{u"0000"_s, 14}, {u"0110"_s, 5}, {u"0140"_s, 9},  {u"0150"_s, 13},
                                 {u"0200"_s, 12}, {u"C010"_s, 3}, {u"C100"_s, 29}, {u"C175"_s, 18}};
    for (const Expected &e : expected) {
        // Anchored at the start of the line, so the 9900 line that names the code is not taken for
        // the record; the delimiter is escaped because it means "or" in a pattern.
        const QStringList lines = l.filter(QRegularExpression(u"^\\|"_s + e.code + u"\\|"_s));
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(lines.isEmpty()) << e.code.toStdString();
        for (const QString &line : lines)
            EXPECT_EQ(FieldCount(line), e.fields) << line.toStdString();
    }
    EXPECT_TRUE(g.erros.isEmpty()) << g.erros.mid(0, 5).join(u'\n').toStdString();
}

// Windows-1252 with CR LF, byte for byte the same under any locale.
TEST(FisSPEDPisCofins, BytesUnderAnyLocale)
{
    const std::string before = std::setlocale(LC_ALL, nullptr);
    QList<QByteArray> files;
    // The decimal sign differs between these locales, so an amount formatted through the C library
    // would change the bytes.
    for (const char *locale : {"C", "pt_BR.UTF-8", "en_US.UTF-8"}) {
        std::setlocale(LC_ALL, locale);
        // A new generator for each locale also removes the previous file, so the bytes read are
        // those of this run.
        Gerador g;
        FillMonth(g.sped);
        g.sped.SaveFileTXT();
        files << Read(g.Nome());
    }
    std::setlocale(LC_ALL, before.c_str());
    // Three files that could not be read would be equal too, so the first must hold something.
    ASSERT_FALSE(files[0].isEmpty());
    EXPECT_EQ(files[1], files[0]);
    EXPECT_EQ(files[2], files[0]);
    // The literal is split after \xC7 because a hex escape takes in every hex digit that follows,
    // and the A would become part of it.
    EXPECT_TRUE(files[0].contains("|PE\xC7" "A E CIA LTDA|"));
    EXPECT_TRUE(files[0].contains("S\xC3O JO\xC3O"));
    // Equal counts mean that no LF stands without its CR.
    EXPECT_EQ(files[0].count("\n"), files[0].count("\r\n"));
    EXPECT_TRUE(files[0].endsWith("|\r\n"));
    EXPECT_TRUE(SpedChecker::CheckBytes(files[0], SpedChecker::TBytes::Check).isEmpty());
}

// A text keeps its line whole: a line break is a blank, a delimiter is taken
// out, each reported; a code of its whole width is written; the file passes.
TEST(FisSPEDPisCofins, TextsAndWidthsKeepTheLinesWhole)
{
    Gerador g;
    FillEntity(*g.sped.Bloco_0());
    auto *p = g.sped.Bloco_0()->Registro0150New();
    p->COD_PART = u"C1"_s;
    // Delimiter and line break sit in the same text, so the test also fixes the order in which
    // they are treated.
    p->NOME = u"JOSÉ|SILVA\r\nME"_s;
    p->ENDERECO = u"RUA A\nFUNDOS"_s;
    g.sped.Bloco_M()->RegistroM001New()->IND_MOV = imComDados;
    auto *receita = g.sped.Bloco_M()->RegistroM205New();
    receita->NUM_CAMPO = u"12"_s;
    receita->COD_REC = u"691201"_s;
    const QStringList l = g.Save();
    EXPECT_TRUE(g.Faults().isEmpty()) << g.Faults().join(u'\n').toStdString();
    const QStringList p0150 = l.filter(QRegularExpression(u"^\\|0150\\|"_s));
    ASSERT_EQ(p0150.size(), 1);
    // The delimiter goes without leaving a blank, and CR LF together become a single one:
    // "JOSÉSILVA ME".
    EXPECT_TRUE(p0150[0].startsWith(QString::fromLatin1("|0150|C1|JOS\xC9SILVA ME|"))) << p0150[0].toStdString();
    EXPECT_TRUE(p0150[0].contains(u"|RUA A FUNDOS|"_s)) << p0150[0].toStdString();
    // A delimiter left in the name would have made it 14 fields and shifted those behind it.
    EXPECT_EQ(FieldCount(p0150[0]), 13);
    // The amount was never set and is written as 0,00, not left empty.
    EXPECT_TRUE(l.contains(u"|M205|12|691201|0,00|"_s));
    // The first message still shows the delimiter, so control characters are replaced before it is
    // taken out. The messages follow the order of the fields, NOME before ENDERECO.
    EXPECT_EQ(g.erros, (QStringList{u"(0150) Campo NOME: caractere de controle trocado por espaço no texto "
                                    u"\"JOSÉ|SILVA ME\""_s,
                                    u"(0150) Campo NOME: o delimitador \"|\" foi retirado do texto \"JOSÉ|SILVA ME\""_s,
                                    u"(0150) Campo ENDERECO: caractere de controle trocado por espaço no texto "
                                    u"\"RUA A FUNDOS\""_s}));
}
