/*
 * Exercises the text layout reader by feeding it small documents and comparing the TNFe it fills.
 * A test passes bare records to LerTXT, passes raw lines to LerLinhasTXT, or drives a TNFeRTXT
 * itself, by setting ConteudoArquivo or calling CarregarArquivo and then LerTxt. The outcomes are
 * kept apart: true for a document read, false for content refused as not this layout, and
 * ENFeRTXTException for a document with a bad record or structure. Several tests seed the model
 * first, so that an untouched field can be told from one assigned empty.
 */
#include "nfe/model/nfe_txt_reader.h"
#include "nfe/model/nfe_txt_test_support.h"

#include "nfe/model/nfe.h"

#include "fiscal/core/cp1252.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

using namespace pcnConversao;
using namespace Qt::StringLiterals;

namespace {

// Record `codigo` with `valor` as field `posicao` and the fields before it empty.
std::string RegistroCom(const char *codigo, int posicao, const char *valor)
{
    // Positions count from 1 after the code, because the value follows `posicao` bars: ("W02", 1,
    // "7") gives "W02|7|" and ("Y07", 2, "2019-03-01") gives "Y07||2019-03-01|". Position 0 would
    // glue the value to the code, and a negative one would become a huge size.
    return std::string(codigo) + std::string(std::size_t(posicao), '|') + valor + "|";
}

bool Ler(TNFe &nfe, const char *versao, const std::string &registro)
{
    return LerTXT(nfe, versao, {registro.c_str()});
}

// The function returns void because ASSERT_TRUE needs that. A failed open leaves only this helper,
// so the caller goes on and fails later at its own load.
void EscreverArquivo(const QString &caminho, const QByteArray &bytes)
{
    // Opened without the Text flag, so line ends and byte order marks reach the disk exactly as
    // given. The destructor flushes and closes the file before the caller reads it.
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(TNFeRTXT, ReadsTheFileFrameAndTheIdentification)
{
    TNFe nfe;
    // The two literals join into one B record; its fields are found by position alone, so one bar
    // more or less shifts every value after it.
    ASSERT_TRUE(LerTXT(nfe, "4.00",
                       {"B|35|12345678|VENDA|55|1|42|2019-06-11T14:30:05-03:00|2019-06-11T15:00:00-03:00|1|2|3550308|1|"
                        "1|9|2|1|1|1|0|vnFiscor 1.0|||"}));
    EXPECT_EQ(nfe.infNFe.Versao, 4.0);
    EXPECT_EQ(Q(nfe.infNFe.ID), std::string(kIdTXT) + "|");   // the closing "|" stays
    const TIde &ide = nfe.Ide;
    EXPECT_EQ(ide.cUF, 35);
    EXPECT_EQ(ide.cNF, 12345678);
    EXPECT_EQ(Q(ide.natOp), "VENDA");
    EXPECT_EQ(ide.modelo, 55);
    EXPECT_EQ(ide.serie, 1);
    EXPECT_EQ(ide.nNF, 42);
    // The offset is dropped, not applied: 14:30:05-03:00 must stay 14:30:05 and not become
    // 17:30:05.
    EXPECT_EQ(ide.dEmi, EncodeDateTime(2019, 6, 11, 14, 30, 5, 0));
    EXPECT_EQ(ide.dSaiEnt, EncodeDateTime(2019, 6, 11, 15, 0, 0, 0));
    EXPECT_EQ(ide.tpNF, tnSaida);
    EXPECT_EQ(ide.idDest, doInterestadual);
    EXPECT_EQ(ide.cMunFG, 3550308);
    EXPECT_EQ(ide.tpImp, tiRetrato);
    EXPECT_EQ(ide.cDV, 9);
    EXPECT_EQ(ide.tpAmb, taHomologacao);
    EXPECT_EQ(ide.indFinal, cfConsumidorFinal);
    EXPECT_EQ(ide.indPres, pcPresencial);
    EXPECT_EQ(Q(ide.verProc), "vnFiscor 1.0");
    // The bars after verProc leave the remaining fields empty, and an empty date reads as zero.
    EXPECT_TRUE(ide.dhCont.IsZero());
}

TEST(TNFeRTXT, HeaderAndVersionTests)
{
    struct Caso {
        const char *linha1;
        const char *linha2;
        bool aceito;
    };
    // The spelling with a space counts only at the start of the line, while "NOTAFISCAL|" may
    // stand further in. Case matters, and the version must match character for character: "4.0"
    // and " 4.00" are refused although they are numerically equal to 4.00.
    const Caso casos[] = {
        {"NOTAFISCAL|1|", "A|4.00|NFe1|", true},
        {"NOTA FISCAL|1", "A|3.10|NFe1", true},
        {"NOTAFISCAL", "A|2.00|NFe1", true},
        {"XNOTAFISCAL|1", "A|1.10|NFe1", true},   // contains "NOTAFISCAL|"
        {"notafiscal|1", "A|4.00|NFe1", false},
        {"X NOTA FISCAL|1", "A|4.00|NFe1", false},
        {"<?xml version=\"1.0\"?>", "<NFe>", false},
        {"NOTAFISCAL|1", "A|4.01|NFe1", false},
        {"NOTAFISCAL|1", "A|4.0|NFe1", false},
        {"NOTAFISCAL|1", "A| 4.00|NFe1", false},
    };
    for (const Caso &c : casos) {
        TNFe nfe;
        // Values that none of the lines contain, so a refused document that still wrote to the
        // model would show.
        nfe.infNFe.ID = u"anterior"_s;
        nfe.infNFe.Versao = 3.10;
        const bool lido =
            LerLinhasTXT(nfe, {QString::fromLatin1(c.linha1), QString::fromLatin1(c.linha2), u"B|35|"_s});
        EXPECT_EQ(lido, c.aceito) << c.linha1 << " / " << c.linha2;
        // Refusal is a plain false without an exception, and neither the version nor the B record
        // may have been applied by then.
        if (!lido) {
            EXPECT_EQ(Q(nfe.infNFe.ID), "anterior");
            EXPECT_EQ(nfe.infNFe.Versao, 3.10);
            EXPECT_EQ(nfe.Ide.cUF, 0);
        }
    }
    // No lines at all is also a refusal, not an error.
    TNFe nfe;
    EXPECT_FALSE(LerLinhasTXT(nfe, {}));
}

TEST(TNFeRTXT, SecondReadOfTheSameObjectGivesFalse)
{
    TNFe nfe;
    TNFeRTXT leitor(nfe);
    leitor.ConteudoArquivo = DocumentoTXT("4.00", {"B|35|"});
    ASSERT_TRUE(leitor.LerTxt());
    // LerTxt rewrites its lines in place: "B|35|" gains the section sign in front and one more bar
    // at the end. Index 2 is the first record after the two opening lines. The content is
    // therefore used up by a read and has to be set or loaded again before another.
    EXPECT_EQ(Q(leitor.ConteudoArquivo[2]), "\u00A7B|35||");
    // Cleared so that a second read which still applied the B record would bring 35 back.
    nfe.Ide.cUF = 0;
    EXPECT_FALSE(leitor.LerTxt());
    EXPECT_EQ(nfe.Ide.cUF, 0);
}

TEST(TNFeRTXT, HeaderWithoutRecordAIsAnErrorOfTheFile)
{
    TNFe nfe;
    try {
        LerLinhasTXT(nfe, {u"NOTAFISCAL|1"_s});
        // FAIL returns from the test and does not throw, so the handler below sees only the
        // reader's own exception.
        FAIL() << "no error";
    } catch (const ENFeRTXTException &e) {
        // Lines count from 1, and the error points at the place where record A was due, one past
        // the only line given.
        EXPECT_EQ(e.Linha(), 2);
    }
}

TEST(TNFeRTXT, FieldLocation)
{
    TNFe nfe;
    // Seeded with non-zero values: only an assignment by the B record can make them zero, which
    // shows that a field absent from the template is cleared and not skipped.
    nfe.Ide.hSaiEnt = EncodeTime(10, 0, 0, 0);
    nfe.Ide.dhCont = EncodeDate(2020, 1, 1);
    // The blank lines and the "ZZ" record must pass without an error and without disturbing the
    // records around them.
    ASSERT_TRUE(LerTXT(nfe, "1.10",
                       {"", "c|EMPRESA", "c02|12345678000195|sobra|sobra", "", "ZZ|1|2",
                        "B|35|1|VENDA|0|55|1|7|2010-05-04|2010-05-05|1|3550308|1|1|0|2|1|0|2.0"}));
    EXPECT_EQ(Q(nfe.Emit.xNome), "EMPRESA");            // no closing "|", lower-case code
    EXPECT_EQ(Q(nfe.Emit.CNPJCPF), "12345678000195");   // fields beyond the template ignored
    // In this version a payment field stands fourth, before the model, so the number is the
    // seventh field; in 4.00 it is the sixth.
    EXPECT_EQ(nfe.Ide.nNF, 7);
    EXPECT_EQ(nfe.Ide.dEmi, EncodeDate(2010, 5, 4));
    EXPECT_EQ(Q(nfe.Ide.verProc), "2.0");
    // Fields that the 1.10 template lacks read as empty, whatever their type.
    EXPECT_TRUE(nfe.Ide.hSaiEnt.IsZero());
    EXPECT_TRUE(nfe.Ide.dhCont.IsZero());
    EXPECT_TRUE(nfe.Ide.xJust.isEmpty());

    // Fields missing at the end of a line read as empty.
    TNFe outra;
    // The line stops at the second field, so cMun lies beyond its end and must read 0 without an
    // error.
    ASSERT_TRUE(LerTXT(outra, "4.00", {"C05|RUA A|10"}));
    EXPECT_EQ(Q(outra.Emit.EnderEmit.nro), "10");
    EXPECT_EQ(outra.Emit.EnderEmit.cMun, 0);
}

TEST(TNFeRTXT, PublicFieldAccessOnTheCurrentRecord)
{
    TNFe nfe;
    TNFeRTXT leitor(nfe);
    leitor.ConteudoArquivo = DocumentoTXT("4.00", {});
    // The read comes first even with no records, because the field positions used below depend on
    // the version given in record A.
    ASSERT_TRUE(leitor.LerTxt());
    // LerRegistro takes a line in the rewritten form, so the section sign that LerTxt would have
    // added is written by hand here.
    leitor.LerRegistro(u"\u00A7ZB| EMPENHO |PED|CONT|"_s);
    EXPECT_EQ(Q(leitor.ID), "ZB");
    EXPECT_EQ(Q(leitor.RetornarConteudoTag(u"xPed")), "PED");
    EXPECT_EQ(Q(leitor.RetornarConteudoTag(u"xNEmp")), " EMPENHO ");
    // tcEsp drops the blanks in front and keeps those behind, whereas RetornarConteudoTag above
    // returns the field with both.
    EXPECT_EQ(Q(std::get<QString>(leitor.LerCampo(tcEsp, u"xNEmp"))), "EMPENHO ");
    // For a tag outside the record's template, RetornarConteudoTag gives the first piece of the
    // line, the marked code. LerCampo gives an empty value instead, so it is the one to use when a
    // tag may be absent.
    EXPECT_EQ(Q(leitor.RetornarConteudoTag(u"vFor")), "\u00A7ZB");   // not a ZB field
    EXPECT_EQ(Q(std::get<QString>(leitor.LerCampo(tcStr, u"vFor"))), "");
    // LerRegistro also assigns the record to the model; it does more than make the fields
    // available.
    EXPECT_EQ(Q(nfe.compra.xCont), "CONT");
    try {
        leitor.LerCampo(tcDe6, u"xPed");
        FAIL() << "tcDe6 accepted";
    } catch (const ENFeRTXTException &e) {
        // Outside LerTxt the message is the bare reason, with no file, line or record in front of
        // it.
        EXPECT_EQ(Q(e.Message()), "Erro ao ler o campo xPed. Conteúdo inválido = PED");
    }
}

// Each value in the field of a real record; an empty `erro` means it reads.
TEST(TNFeRTXT, FieldConversions)
{
    using Leitura = std::function<double(const TNFe &)>;
    struct Caso {
        const char *versao;
        const char *registro;
        int posicao;
        const char *valor;
        // Every result is compared as a double, so dates and times stand here as their day value
        // and fraction; that lets one table cover amounts, integers and dates.
        double esperado;
        const char *tag;   // the tag of the error, when the value fails
    };
    // With a comma present, the dot separates thousands: "1.234,56" is 1234.56. Without one, the
    // dot is the decimal mark, as in ".5". Amounts round to four decimals, so "1,23456" gives
    // 1.2346. A minus sign or a letter is an error.
    const Leitura valor = [](const TNFe &n) { return n.Total.ICMSTot.vBC.ToDouble(); };
    // Integers are more lenient than amounts: characters that are not digits are dropped, so "-12"
    // and "1a2" both give 12. 2147483648 is one above the largest 32-bit signed value and must
    // fail instead of wrapping.
    const Leitura inteiro = [](const TNFe &n) { return double(n.infRespTec.idCSRT); };
    // The -1 tells a record that added no entry from an entry with an empty date, which reads 0. A
    // due date ignores a time after the day, but an impossible day such as 2019-02-30 is an error.
    const Leitura venc = [](const TNFe &n) { return n.Cobr.Dup.Count() ? n.Cobr.Dup[0].dVenc.Value : -1; };
    // Here the time is required: the date alone, which dVenc accepts, fails for dhEmi.
    const Leitura emissao = [](const TNFe &n) { return n.Ide.dEmi.Value; };
    // Version 2.00 is used because its B record has this time as a field of its own, the tenth.
    // Seconds are required, so "10:20" fails.
    const Leitura saida = [](const TNFe &n) { return n.Ide.hSaiEnt.Value; };
    const double d = EncodeDate(2019, 3, 1).Value;
    const double dh = EncodeDateTime(2019, 3, 1, 10, 20, 30, 0).Value;
    const double h = EncodeTime(10, 20, 30, 0).Value;
    const struct {
        Caso caso;
        Leitura ler;
    } casos[] = {
        {{"4.00", "W02", 1, "1.234,56", 1234.56, nullptr}, valor},
        {{"4.00", "W02", 1, "0,5", 0.5, nullptr}, valor},
        {{"4.00", "W02", 1, ".5", 0.5, nullptr}, valor},
        {{"4.00", "W02", 1, "  7 ", 7, nullptr}, valor},
        {{"4.00", "W02", 1, "", 0, nullptr}, valor},
        {{"4.00", "W02", 1, "1,23456", 1.2346, nullptr}, valor},
        {{"4.00", "W02", 1, "-1", 0, "vBC"}, valor},
        {{"4.00", "W02", 1, "1x", 0, "vBC"}, valor},
        {{"4.00", "ZD07", 1, "", 0, nullptr}, inteiro},
        {{"4.00", "ZD07", 1, "-12", 12, nullptr}, inteiro},
        {{"4.00", "ZD07", 1, "1a2", 12, nullptr}, inteiro},
        {{"4.00", "ZD07", 1, "2147483648", 0, "idCSRT"}, inteiro},
        {{"4.00", "Y07", 2, "2019-03-01", d, nullptr}, venc},
        {{"4.00", "Y07", 2, "2019-03-01T23:59:59", d, nullptr}, venc},
        {{"4.00", "Y07", 2, "", 0, nullptr}, venc},
        {{"4.00", "Y07", 2, "2019-02-30", 0, "dVenc"}, venc},
        {{"4.00", "Y07", 2, "01/02/2019", 0, "dVenc"}, venc},
        {{"4.00", "B", 7, "2019-03-01T10:20:30-03:00", dh, nullptr}, emissao},
        {{"4.00", "B", 7, "", 0, nullptr}, emissao},
        {{"4.00", "B", 7, "2019-03-01", 0, "dhEmi"}, emissao},
        {{"2.00", "B", 10, "10:20:30", h, nullptr}, saida},
        {{"2.00", "B", 10, "10:20", 0, "hSaiEnt"}, saida},
        {{"2.00", "B", 10, "25:00:00", 0, "hSaiEnt"}, saida},
    };
    for (const auto &[c, ler] : casos) {
        TNFe nfe;
        const std::string registro = RegistroCom(c.registro, c.posicao, c.valor);
        SCOPED_TRACE(std::string(c.versao) + " " + registro);
        if (!c.tag) {
            ASSERT_TRUE(Ler(nfe, c.versao, registro));
            // For a date the tolerance is about a tenth of a millisecond, so a wrong second, some
            // 0.0000116 of a day, still fails while rounding noise passes.
            EXPECT_NEAR(ler(nfe), c.esperado, 1e-9);
            continue;
        }
        try {
            Ler(nfe, c.versao, registro);
            // A non-fatal failure, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const ENFeRTXTException &e) {
            EXPECT_EQ(Q(e.Motivo()), "Erro ao ler o campo " + std::string(c.tag) +
                                         ". Conteúdo inválido = " + QString::fromLatin1(c.valor).trimmed().toStdString());
            EXPECT_EQ(e.Linha(), 3);
            EXPECT_EQ(Q(e.Registro()), c.registro);
        }
    }
}

TEST(TNFeRTXT, TextFieldsDecodeReferencesAndCData)
{
    struct Caso {
        const char *valor;
        const char *texto;
    };
    // References are decoded in plain text but left alone inside CDATA, where "&amp;" stays as
    // written. Blanks at both ends are trimmed.
    const Caso casos[] = {
        {"A &amp; B &lt;C&gt; &quot;D&quot; &#39;E&#39;", "A & B <C> \"D\" 'E'"},
        {"caf&#xE9;", "caf\u00E9"},
        {"<![CDATA[x &amp; y]]>", "x &amp; y"},
        {"  solto  ", "solto"},
    };
    for (const Caso &c : casos) {
        TNFe nfe;
        ASSERT_TRUE(Ler(nfe, "4.00", RegistroCom("Z", 2, c.valor)));
        EXPECT_EQ(Q(nfe.InfAdic.infCpl), c.texto) << c.valor;
    }
}

TEST(TNFeRTXT, IdentificationByVersion)
{
    TNFe v400;
    // Seeded with a value other than the default, to show that a 4.00 record leaves the property
    // alone instead of clearing it.
    v400.Ide.indPag = ipOutras;
    ASSERT_TRUE(LerTXT(v400, "4.00", {"B|35|1|VENDA|55|"}));
    EXPECT_EQ(v400.Ide.indPag, ipOutras);   // 4.00 has no indPag
    EXPECT_EQ(v400.Ide.modelo, 55);

    TNFe v310;
    // The "1" in fourth place is indPag here, which moves the model to the fifth field, where 4.00
    // has the series.
    ASSERT_TRUE(LerTXT(v310, "3.10", {"B|35|1|VENDA|1|65|2|3|2019-03-01T10:20:30-03:00|"}));
    EXPECT_EQ(v310.Ide.indPag, ipPrazo);
    EXPECT_EQ(v310.Ide.modelo, 65);
    EXPECT_EQ(v310.Ide.dEmi, EncodeDateTime(2019, 3, 1, 10, 20, 30, 0));
    EXPECT_TRUE(v310.Ide.dSaiEnt.IsZero());

    TNFe v200;
    // Ten bars after the time, the tenth field, put dhCont in field 20 and xJust in field 21. The
    // emission and exit dates have no time in this version, but dhCont does.
    ASSERT_TRUE(LerTXT(v200, "2.00", {"B|35|1|VENDA|0|55|1|9|2011-01-02|2011-01-03|08:00:00||||||||||"
                                      "2011-01-02T09:00:00|queda de rede"}));
    EXPECT_EQ(v200.Ide.dEmi, EncodeDate(2011, 1, 2));
    EXPECT_EQ(v200.Ide.hSaiEnt, EncodeTime(8, 0, 0, 0));
    EXPECT_EQ(v200.Ide.dhCont, EncodeDateTime(2011, 1, 2, 9, 0, 0, 0));
    EXPECT_EQ(Q(v200.Ide.xJust), "queda de rede");
}

TEST(TNFeRTXT, ReferencedDocuments)
{
    TNFe nfe;
    // BA02, BA03, BA10 and BA20 each append an entry, while BA13 and BA14 only fill the last one.
    // Order therefore decides which entry gets the document number, and a filler with no entry
    // before it is ignored.
    ASSERT_TRUE(LerTXT(nfe, "3.10",
                       {"BA13|11111111000191",   // no entry yet: nothing
                        "BA02|35190512345678000195550010000000021123456780", "BA03|35|1905|12345678000195|01|2|300",
                        "BA10|35|1905|123456789|04|3|400|35190512345678000195570010000000051123456781",
                        "BA14|12345678909", "BA20|2D|001|000123"}));
    ASSERT_EQ(nfe.Ide.NFref.Count(), 4);
    EXPECT_EQ(Q(nfe.Ide.NFref[0].refNFe), "35190512345678000195550010000000021123456780");
    const TRefNF &nf = nfe.Ide.NFref[1].RefNF;
    EXPECT_EQ(nf.cUF, 35);
    EXPECT_EQ(Q(nf.AAMM), "1905");
    EXPECT_EQ(Q(nf.CNPJ), "12345678000195");
    // The model is a number in RefNF, so "01" becomes 1, but text in RefNFP, where "04" keeps its
    // zero.
    EXPECT_EQ(nf.modelo, 1);
    EXPECT_EQ(nf.nNF, 300);
    const TNFrefCollectionItem &nfp = nfe.Ide.NFref[2];
    EXPECT_EQ(Q(nfp.RefNFP.modelo), "04");
    EXPECT_EQ(Q(nfp.RefNFP.IE), "123456789");
    EXPECT_EQ(Q(nfp.refCTe), "35190512345678000195570010000000051123456781");
    EXPECT_EQ(Q(nfp.RefNFP.CNPJCPF), "12345678909");   // BA14 completes the last entry
    EXPECT_EQ(nfe.Ide.NFref[3].RefECF.modelo, ECFModRef2D);
    EXPECT_EQ(Q(nfe.Ide.NFref[3].RefECF.nCOO), "000123");

    TNFe v200;
    // The same rule under the older codes: B20d fills the entry that B20a opened, so three records
    // give two entries.
    ASSERT_TRUE(LerTXT(v200, "2.00", {"B20a|35|1905|123|04|3|400", "B20d|11111111000191", "B20i|3519"}));
    ASSERT_EQ(v200.Ide.NFref.Count(), 2);
    EXPECT_EQ(Q(v200.Ide.NFref[0].RefNFP.CNPJCPF), "11111111000191");
    EXPECT_TRUE(v200.Ide.NFref[0].refCTe.isEmpty());   // not read before 3.10
    EXPECT_EQ(Q(v200.Ide.NFref[1].refCTe), "3519");
}

TEST(TNFeRTXT, PartiesAndAddresses)
{
    TNFe nfe;
    // Issuer, recipient and places each carry their document number in records of their own, and
    // both kinds are given for some parties on purpose, to pin down which one is kept.
    ASSERT_TRUE(LerTXT(nfe, "4.00",
                       {"C|LOJA|FANTASIA|123|||4711302|1", "C02|12345678000195", "C02A|12345678909",
                        "C05|RUA|1||CENTRO|3550308|SAO PAULO|SP|01001000|||1133334444",
                        "D|00394460000141|SEFAZ|123|AGENTE|11|SP|DAR1|2019-01-02|10,50||2019-01-03",
                        "E|CLIENTE|9||SUF|IM|c@example.com", "E02|98765432000198", "E03|12345678909",
                        "E03a|PASS123", "E05|AV|2||B|9999999|EXTERIOR|EX||5860|PARAGUAI|",
                        "F|RUA F|3||B|3304557|RIO|RJ|20040002||||f@example.com|ISENTO", "F02a|12345678909",
                        "F02b|RETIRADA", "G|RUA G|4||B|3304557|RIO|RJ|20040003", "G02|11222333000181",
                        "GA02|11222333000181", "GA03|12345678909"}));
    EXPECT_EQ(Q(nfe.Emit.CNPJCPF), "12345678000195");   // the first one wins
    EXPECT_EQ(nfe.Emit.CRT, crtSimplesNacional);
    EXPECT_EQ(Q(nfe.Emit.CNAE), "4711302");
    // The postal code is numeric, so "01001000" loses its leading zero; whoever prints it must pad
    // it back to eight digits.
    EXPECT_EQ(nfe.Emit.EnderEmit.CEP, 1001000);
    EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);          // empty country: Brazil
    EXPECT_EQ(Q(nfe.Emit.EnderEmit.xPais), "BRASIL");
    EXPECT_EQ(Q(nfe.Emit.EnderEmit.fone), "1133334444");
    EXPECT_EQ(nfe.Avulsa.dEmi, EncodeDate(2019, 1, 2));
    EXPECT_EQ(nfe.Avulsa.vDAR, Currency::FromDouble(10.5));
    EXPECT_EQ(Q(nfe.Avulsa.nDAR), "DAR1");
    EXPECT_EQ(nfe.Dest.indIEDest, inNaoContribuinte);
    EXPECT_EQ(Q(nfe.Dest.CNPJCPF), "12345678909");     // the last one wins
    EXPECT_EQ(Q(nfe.Dest.idEstrangeiro), "PASS123");
    EXPECT_EQ(Q(nfe.Dest.Email), "c@example.com");
    EXPECT_EQ(nfe.Dest.EnderDest.cPais, 5860);
    EXPECT_EQ(Q(nfe.Dest.EnderDest.xPais), "PARAGUAI");
    EXPECT_EQ(nfe.Retirada.cPais, 0);                   // no country rule
    EXPECT_EQ(Q(nfe.Retirada.CNPJCPF), "12345678909");
    EXPECT_EQ(Q(nfe.Retirada.xNome), "RETIRADA");
    EXPECT_EQ(Q(nfe.Retirada.Email), "f@example.com");
    EXPECT_EQ(Q(nfe.Retirada.IE), "ISENTO");
    EXPECT_EQ(Q(nfe.Entrega.CNPJCPF), "11222333000181");
    EXPECT_EQ(nfe.Entrega.CEP, 20040003);
    // GA02 and GA03 each append an entry, whichever kind of number they carry.
    ASSERT_EQ(nfe.autXML.Count(), 2);
    EXPECT_EQ(Q(nfe.autXML[1].CNPJCPF), "12345678909");

    // A C record after C02 clears the issuer's CNPJ (no C template has one).
    TNFe outra;
    // The order is the point: C comes after C02 and assigns the number as empty. In this version's
    // F record the street is the second field.
    ASSERT_TRUE(LerTXT(outra, "1.10", {"C02|12345678000195", "C|LOJA", "F|11222333000181|RUA F"}));
    EXPECT_TRUE(outra.Emit.CNPJCPF.isEmpty());
    EXPECT_TRUE(outra.Retirada.CNPJCPF.isEmpty());   // 1.10's F opens with a CNPJ that is not read
    EXPECT_EQ(Q(outra.Retirada.xLgr), "RUA F");
}

// A bad record used to leave its document half read and stop a caller that
// reads a folder; now the error names the file and line, the model stays
// untouched and the next file reads normally.
TEST(TNFeRTXT, AFailureIsAnErrorOfThatFileAloneAndLeavesTheModelUntouched)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ruim = dir.filePath(u"ruim.txt"_s);
    const QString bom = dir.filePath(u"bom.txt"_s);
    EscreverArquivo(ruim, "NOTAFISCAL|1\r\nA|4.00|NFe1|\r\nB|35|1|VENDA\r\nH|1|\r\nI|001||PRODUTO||||UN|1x\r\n");
    EscreverArquivo(bom, "NOTAFISCAL|1\r\nA|4.00|NFe2|\r\nB|41|1|VENDA\r\n");

    int lidos = 0;
    QStringList erros;
    // The bad file goes first, so an error that affected more than its own file would keep the
    // good one from being read.
    for (const QString &arquivo : {ruim, bom}) {
        TNFe nfe;
        nfe.Ide.natOp = u"antes"_s;
        TNFeRTXT leitor(nfe);
        // Loading succeeds for the bad file too: the records are not checked before LerTxt.
        ASSERT_TRUE(leitor.CarregarArquivo(arquivo));
        try {
            if (leitor.LerTxt())
                ++lidos;
            EXPECT_EQ(nfe.Ide.cUF, 41);
        } catch (const ENFeRTXTException &e) {
            erros.append(e.Message());
            EXPECT_EQ(Q(e.Arquivo()), Q(ruim));
            EXPECT_EQ(e.Linha(), 5);
            EXPECT_EQ(Q(e.Registro()), "I");
            EXPECT_EQ(Q(e.Motivo()), "Erro ao ler o campo qCom. Conteúdo inválido = 1x");
            // Nothing of the bad file reached the model.
            EXPECT_EQ(Q(nfe.Ide.natOp), "antes");
            EXPECT_EQ(nfe.Ide.cUF, 0);
            EXPECT_EQ(nfe.Det.Count(), 0);
            EXPECT_TRUE(nfe.infNFe.ID.isEmpty());
            EXPECT_EQ(nfe.infNFe.Versao, 0.0);
        }
    }
    EXPECT_EQ(lidos, 1);
    ASSERT_EQ(erros.size(), 1);
    // LerTxt puts the file, line and record in front of the reason that Motivo returns alone.
    EXPECT_EQ(Q(erros[0]), Q(u"Erro ao ler o arquivo TXT "_s + ruim +
                             u", linha 5 (registro I): Erro ao ler o campo qCom. Conteúdo inválido = 1x"_s));
}

// The file is checked as a document of its own: item records before its
// first H fail even when the caller's model already holds an item.
TEST(TNFeRTXT, AFileIsCheckedAsADocumentOfItsOwn)
{
    TNFe nfe;
    // An item record applied straight to this model would find this item as the last one and
    // replace its code with "001".
    nfe.Det.New()->Prod.cProd = u"anterior"_s;
    EXPECT_THROW(LerTXT(nfe, "4.00", {"I|001"}), ENFeRTXTException);
    ASSERT_EQ(nfe.Det.Count(), 1);
    EXPECT_EQ(Q(nfe.Det[0].Prod.cProd), "anterior");
}

TEST(TNFeRTXT, LoadsFilesInEveryEncodingAndLineEnd)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString cabecalho = u"NOTAFISCAL|1|\nA|4.00|NFe1|\n"_s;
    struct Caso {
        const char *nome;
        QByteArray bytes;
    };
    // Besides the encodings, the rows cover a bare CR, a last line without a line end, and LF
    // mixed with CR LF in one file.
    const Caso casos[] = {
        {"utf8.txt", "\xEF\xBB\xBF" + (cabecalho + u"C|A\u00C7\u00DACAR LTDA|"_s).toUtf8()},
        {"cp1252.txt", ToCp1252(cabecalho + u"C|A\u00C7\u00DACAR LTDA|"_s)},
        {"cr.txt", ToCp1252(u"NOTAFISCAL|1|\rA|4.00|NFe1|\rC|A\u00C7\u00DACAR LTDA|\r"_s)},
        {"utf16.txt", [&] {
             const QString t = cabecalho + u"C|A\u00C7\u00DACAR LTDA|\r\n"_s;
             QByteArray b("\xFF\xFE", 2);
             // Each UTF-16 unit takes two bytes, hence the doubled size. The units are copied in
             // the host's byte order, which agrees with the FF FE mark on a little-endian machine.
             b.append(reinterpret_cast<const char *>(t.utf16()), t.size() * 2);
             return b;
         }()},
    };
    for (const Caso &c : casos) {
        const QString caminho = dir.filePath(QString::fromLatin1(c.nome));
        EscreverArquivo(caminho, c.bytes);
        TNFe nfe;
        TNFeRTXT leitor(nfe);
        ASSERT_TRUE(leitor.CarregarArquivo(caminho)) << c.nome;
        // A line end after the last record must not add a fourth, empty line.
        EXPECT_EQ(leitor.ConteudoArquivo.size(), 3) << c.nome;
        ASSERT_TRUE(leitor.LerTxt()) << c.nome;
        EXPECT_EQ(Q(nfe.Emit.xNome), "A\u00C7\u00DACAR LTDA") << c.nome;
    }

    TNFe nfe;
    TNFeRTXT leitor(nfe);
    // A failed load returns false and keeps the lines already held, so a caller has to check the
    // result or it will read the previous content.
    leitor.ConteudoArquivo = QStringList{u"mantido"_s};
    EXPECT_FALSE(leitor.CarregarArquivo(dir.filePath(u"nao-existe.txt"_s)));
    EXPECT_FALSE(leitor.CarregarArquivo(dir.path()));   // a folder is no file
    EXPECT_EQ(Q(leitor.ConteudoArquivo), Q(QStringList{u"mantido"_s}));
}
