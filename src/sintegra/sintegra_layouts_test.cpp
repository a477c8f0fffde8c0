// The record layouts: every table against its declared length, every
// record type filled at its length, and the fields at their positions.
#include "sintegra/sintegra_layouts_88.h"
#include "sintegra/sintegra_layouts_documents.h"
#include "sintegra/sintegra_layouts_printer.h"
#include "sintegra/sintegra_layouts_transport_stock.h"
#include "sintegra/sintegra_totals.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <limits>

using namespace Sintegra;
using namespace Qt::StringLiterals;

namespace {

// A layout seen through its positions, and the line of a filled record.
struct LayoutCase {
    QString Code;
    int Length;
    std::vector<std::pair<int, int>> Rows; // (first position, width)
    QString FirstText;                     // the fixed text of the first row
    QString Filled;                        // the line of a record with every field set
};

// Gathers what the tests compare for one record type: the layout's code, its declared length, the
// position and width of each row, and the line BuildLine makes of the filled record. Layout and
// record share the type R, so a record paired with the table of another type does not compile.
template <class R>
LayoutCase Case(const TSintegraLayout<R> &layout, const R &filled)
{
    // The braces follow the member order of LayoutCase: Rows and FirstText start empty and are
    // filled below. An exception from BuildLine leaves through here and ends the test that asked
    // for the cases.
    LayoutCase c{layout.Code.toString(), layout.Length, {}, {}, BuildLine(filled, layout)};
    for (const TSintegraField<R> &f : layout.Fields)
        c.Rows.emplace_back(f.Pos, f.Len);
    // A fixed text is a row whose Text is null and whose Name holds the characters to write. If
    // the first row is anything else, FirstText stays empty and its comparison with the code
    // fails.
    if (!layout.Fields.empty() && !layout.Fields.front().Text)
        c.FirstText = layout.Fields.front().Name.toString();
    return c;
}

// Shared by the dated records here; the "20210601" expected of record 10 depends on it.
const TDateTime kDia = EncodeDate(2021, 6, 1);

// Feeds three layouts, 10, 88SME and 88SMS, which all write a TRegistro10. The punctuation in the
// values matters: the CNPJ, 18 characters as given, must come out as the 14 digits 12345678000195,
// and the telephone as the ten digits 1134567890.
TRegistro10 Filled10()
{
    TRegistro10 r;
    r.CNPJ = u"12.345.678/0001-95"_s;
    r.Inscricao = u"123.456.789.110"_s;
    // An accented letter is one QString character here, so the lengths tested are in characters
    // and not in UTF-8 bytes.
    r.RazaoSocial = u"MERCADO SÃO JOÃO LTDA"_s;
    r.Cidade = u"SÃO PAULO"_s;
    r.Estado = u"SP"_s;
    r.Telefone = u"(11) 3456-7890"_s;
    r.DataInicial = kDia;
    r.DataFinal = EncodeDate(2021, 6, 30);
    r.CodigoConvenio = u"3"_s;
    r.NaturezaInformacoes = u"3"_s;
    r.FinalidadeArquivo = u"1"_s;
    return r;
}

// The values follow the member order of TRegistro11. "S/N" is the number of the address: it loses
// the slash and is filled with zeros on the left, giving "000SN" in five columns.
TRegistro11 Filled11()
{
    return {u"RUA DAS FLORES"_s, u"S/N"_s, u"SALA 2"_s, u"CENTRO"_s, u"01001-000"_s, u"ANA SOUZA"_s,
            u"(11) 3456-7890"_s};
}

// One filled record for each layout under test, built again at each call. The first two tests loop
// over this list, so a layout is covered by them only once it has a case here. Records in braces
// depend on the order of the members in their type: two neighbours of the same type, if swapped,
// still compile and show only where a position is checked.
std::vector<LayoutCase> LayoutCases()
{
    const QString cnpj = u"12.345.678/0001-95"_s;
    std::vector<LayoutCase> cases;
    cases.push_back(Case(r10::Layout, Filled10()));
    cases.push_back(Case(r11::Layout, Filled11()));
    // The number has seven digits for a field of six, so 1234567 is written as 234567. "5.102"
    // loses its dot, and 1234.5 becomes 0000000123450, with two implied decimals in 13 columns.
    cases.push_back(Case(r50::Layout, TRegistro50{cnpj, u"ISENTO"_s, kDia, u"SP"_s, u"55"_s, u"1"_s, u"1234567"_s,
                                                  u"5.102"_s, u"P"_s, 1234.5, 1000, 180, 0, 234.5, 18, u"N"_s}));
    cases.push_back(Case(r51::Layout, TRegistro51{cnpj, u"ISENTO"_s, kDia, u"SP"_s, u"1"_s, u"123"_s, u"5102"_s,
                                                  100, 10, 5, 2, u"N"_s}));
    cases.push_back(Case(r53::Layout, TRegistro53{cnpj, u"ISENTO"_s, kDia, u"SP"_s, u"55"_s, u"1"_s, u"123"_s,
                                                  u"5403"_s, u"P"_s, 100, 18, 2, u"N"_s, u"1"_s}));
    // The quantity 1.5 has three implied decimals and gives 00000001500.
    cases.push_back(Case(r54::Layout, TRegistro54{cnpj, u"55"_s, u"1"_s, u"123"_s, u"5102"_s, u"000"_s, 1,
                                                  u"PROD1"_s, u"ARROZ"_s, 1.5, 20, 1, 19, 0, 0, 18}));
    // The bank 1 is written as 001, and the month "62021" is filled with a zero to 062021.
    cases.push_back(Case(r55::Layout, TRegistro55{cnpj, u"ISENTO"_s, kDia, u"SP"_s, u"RJ"_s, 1, 1234, u"GNRE 1"_s,
                                                  99.9, kDia, u"62021"_s, u"PROTOCOLO 1"_s}));
    cases.push_back(Case(r56::Layout, TRegistro56{cnpj, u"55"_s, u"1"_s, u"123"_s, u"5102"_s, u"000"_s, 1,
                                                  u"CARRO1"_s, u"1"_s, cnpj, 5, u"9BWZZZ377VT004251"_s}));
    TRegistro60M m;
    m.Emissao = kDia;
    m.NumSerie = u"BE0123456789"_s;
    m.NumOrdem = 1;
    m.ModeloDoc = u"2D"_s;
    m.CooInicial = 100;
    m.CooFinal = 200;
    m.CRZ = 10;
    m.CRO = 1;
    m.VendaBruta = 1500;
    m.ValorGT = 250000;
    cases.push_back(Case(r60M::Layout, m));
    cases.push_back(Case(r60A::Layout, TRegistro60A{kDia, u"BE0123456789"_s, u"1800"_s, 1000}));
    cases.push_back(Case(r60D::Layout, TRegistro60D{kDia, u"BE0123456789"_s, u"PROD1"_s, 3, 30, 30, u"1800"_s, 5.4}));
    cases.push_back(Case(r60I::Layout, TRegistro60I{kDia, u"BE0123456789"_s, u"2D"_s, u"123"_s, 1, u"PROD1"_s, 1,
                                                    10, 10, u"F"_s, 0}));
    cases.push_back(Case(r60R::Layout, TRegistro60R{u"062021"_s, u"PROD1"_s, 30, 300, 300, u"18,00"_s}));
    // The last number has seven digits and is cut to 234567. The first one is just 1, so its cut
    // is tested apart, with faixa.
    cases.push_back(Case(r61::Layout, TRegistro61{kDia, u"2"_s, u"D"_s, u"1"_s, 1, 1234567, 100, 100, 18, 0, 0, 18}));
    cases.push_back(Case(r61R::Layout, TRegistro61R{u"062021"_s, u"PROD1"_s, 30, 300, 300, 18}));
    cases.push_back(Case(r70::Layout, TRegistro70{cnpj, u"ISENTO"_s, kDia, u"SP"_s, u"8"_s, u"U"_s, u"01"_s,
                                                  u"123"_s, u"1353"_s, 500, 500, 60, 0, 0, u"1"_s, u"N"_s}));
    cases.push_back(Case(r71::Layout, TRegistro71{cnpj, u"ISENTO"_s, kDia, u"8"_s, u"U"_s, u"01"_s, u"123"_s,
                                                  u"SP"_s, cnpj, u"ISENTO"_s, kDia, u"55"_s, u"1"_s, u"456"_s,
                                                  u"RJ"_s, 1000}));
    // The possessor's CNPJ is given as bare digits because its field in the 74 table keeps
    // punctuation, and the 18 characters of the punctuated form exceed its 14 columns.
    cases.push_back(Case(r74::Layout, TRegistro74{kDia, u"PROD1"_s, 10, 100, u"1"_s, u"12345678000195"_s,
                                                  u"123456789110"_s, u"SP"_s}));
    cases.push_back(Case(r75::Layout, TRegistro75{kDia, kDia, u"PROD1"_s, u"10063021"_s, u"ARROZ BRANCO 5KG"_s,
                                                  u"UN"_s, 0, 18, 0, 0}));
    cases.push_back(Case(r76::Layout, TRegistro76{cnpj, u"ISENTO"_s, 22, u"U"_s, u"1"_s, 123, u"5307"_s,
                                                  trTerceiros, kDia, u"SP"_s, 100, 100, 25, 0, 0, 25, u"N"_s}));
    cases.push_back(Case(r77::Layout, TRegistro77{cnpj, 22, u"U"_s, u"1"_s, 123, u"5307"_s, trPropria, 1,
                                                  u"SERV1"_s, 1, 100, 0, 100, 25, cnpj, 1}));
    TRegistro85 e;
    // The hyphen is dropped, which leaves the eleven digits the field holds.
    e.Declaracao = u"2101234567-8"_s;
    e.DataDeclaracao = kDia;
    e.NaturezaExportacao = u"1"_s;
    e.RegistroExportacao = u"210123456001"_s;
    e.DataRegistro = kDia;
    e.Conhecimento = u"BL123"_s;
    e.DataConhecimento = kDia;
    e.TipoConhecimento = u"01"_s;
    e.Pais = u"0249"_s;
    e.DataAverbacao = kDia;
    e.NumeroNotaFiscal = u"123"_s;
    e.DataNotaFiscal = kDia;
    e.Modelo = u"55"_s;
    e.Serie = u"1"_s;
    cases.push_back(Case(r85::Layout, e));
    cases.push_back(Case(r86::Layout, TRegistro86{u"210123456001"_s, kDia, cnpj, u"ISENTO"_s, u"SP"_s, u"123"_s, kDia,
                                                  u"55"_s, u"1"_s, u"PROD1"_s, 10, 5, 50, u"1"_s}));
    cases.push_back(Case(r88EC::Layout, TRegistro88EC{u"JOSÉ CONTADOR"_s, u"123.456.789-09"_s, u"SP123456"_s,
                                                      u"1134567890"_s, u"jose@exemplo.com.br"_s, 1}));
    cases.push_back(Case(r88SF::Layout, TRegistro88SF{u"SOFTWARE LTDA"_s, cnpj, u"123.456.789-09"_s,
                                                      u"1134567890"_s, u"suporte@exemplo.com.br"_s, 0}));
    // The 13 digits go into 14 columns, hence the leading zero in 07891234567895. The version is
    // explicit here; de13, de9 and de8 below leave it unset.
    cases.push_back(Case(r88Ean::Layout, TRegistro88Ean{ean13, 7891234567895, u"ARROZ"_s, u"UN"_s,
                                                        u"7891234567895"_s}));
    // This layout and the next take the record of type 10 and differ in their code and fixed text:
    // "Sem Movimento de Entradas" here, "Sem Movimento de Saídas" there.
    cases.push_back(Case(r88SME::Layout, Filled10()));
    cases.push_back(Case(r88SMS::Layout, Filled10()));
    cases.push_back(Case(r88C::Layout, TRegistro88C{cnpj, u"55"_s, u"1"_s, u"123"_s, u"5403"_s, 1, u"PROD1"_s, 1,
                                                    100, 10, 0, 100, 10}));
    TRegistro88D d;
    d.CPFCNPJ = cnpj;
    d.Inscricao = u"ISENTO"_s;
    d.UF = u"SP"_s;
    d.Modelo = u"55"_s;
    d.Serie = u"1"_s;
    d.Numero = u"123"_s;
    d.EmissorDocumento = u"P"_s;
    d.DataDocumento = kDia;
    d.DataSaidaEntrada = kDia;
    d.CNPJLocalSaida = cnpj;
    d.UFLocalSaida = u"SP"_s;
    d.IeLocalSaida = u"123.456"_s;
    d.CNPJLocalEntrega = cnpj;
    d.UFLocalEntrega = u"RJ"_s;
    d.IeLocalEntrega = u"789"_s;
    cases.push_back(Case(r88D::Layout, d));
    cases.push_back(Case(r88E::Layout, TRegistro88E{cnpj, u"ISENTO"_s, u"INF1"_s, u"SEFAZ1"_s}));
    TRegistro88T t;
    t.CPFCNPJ = cnpj;
    t.DataDocumento = kDia;
    t.UF = u"SP"_s;
    t.Modelo = u"55"_s;
    t.Serie = u"1"_s;
    t.Numero = u"123"_s;
    t.EmissorDocumento = u"P"_s;
    t.CifFob = u"1"_s;
    t.CPFCNPJFrete = cnpj;
    t.UFFrete = u"SP"_s;
    t.IeFrete = u"ISENTO"_s;
    t.Modal = 1;
    t.Placa1 = u"ABC1D23"_s;
    t.UFPlaca1 = u"SP"_s;
    cases.push_back(Case(r88T::Layout, t));
    // MG lands in columns 156 and 157, the last two of this 157-character line.
    cases.push_back(Case(r88SP02::Layout, TRegistro88SP02{kDia, u"PROD1"_s, u"ARROZ"_s, u"UN"_s, 10, 5, 50, u"1"_s,
                                                          cnpj, u"123.456"_s, u"MG"_s}));
    TRegistro88SP03 sp;
    sp.Cnpj = cnpj;
    sp.Ie = u"ISENTO"_s;
    sp.DataRecebimento = kDia;
    sp.Uf = u"MG"_s;
    sp.Modelo = u"55"_s;
    sp.Serie = u"1"_s;
    sp.Numero = u"123"_s;
    sp.Cfop = u"1102"_s;
    sp.Emitente = u"T"_s;
    sp.ValorTotal = 100;
    sp.Aliquota = 18;
    sp.Situacao = u"N"_s;
    sp.BeneficioFiscal = u"0"_s;
    sp.AliquotaInterna = 18;
    sp.DataEmissao = kDia;
    sp.MicroEmpresa = u"N"_s;
    cases.push_back(Case(r88SP03::Layout, sp));
    // The quantity 10 has two implied decimals in this record, 0000000001000, where record 54 has
    // three.
    cases.push_back(Case(r88STES::Layout, TRegistro88STES{cnpj, kDia, u"123"_s, 10, 18, 12}));
    TRegistro88STITNF it;
    it.CNPJ = cnpj;
    it.Modelo = u"55"_s;
    it.Serie = u"1"_s;
    it.Numero = u"123"_s;
    it.CFOP = u"1403"_s;
    it.CST = u"060"_s;
    it.NumeroItem = 1;
    it.DataEntrada = kDia;
    it.CodigoProduto = u"123"_s;
    it.Quantidade = 10;
    it.VlrProduto = 100;
    // The spaces are dropped: eleven groups of four make the 44 digits that fill columns 194 to
    // 237, the end of the line.
    it.ChaveNFE = u"3521 0612 3456 7800 0195 5500 1000 0001 2310 0000 1238"_s;
    cases.push_back(Case(r88STITNF::Layout, it));
    cases.push_back(Case(r90::Layout, TRegistro90{cnpj, u"123.456.789.110"_s, u"5000000004"_s, 2}));
    return cases;
}

// Turns a one-based column into the zero-based index of mid: position 3 with width 14 reads
// indexes 2 to 15. A line that ends too early gives a shorter or empty text, so the comparison
// fails instead of reading past the end.
QString CampoEm(const QString &line, int pos, int len)
{
    return line.mid(pos - 1, len);
}

} // namespace

TEST(SintegraLayouts, EachTableCoversItsDeclaredLengthWithContiguousPositions)
{
    // These four have lengths of their own, so the loop does not hold them to SintegraLineLength;
    // the numbers after the loop pin them.
    const QStringList others{u"88SP02"_s, u"88SP03"_s, u"88STES"_s, u"88STITNF"_s};
    for (const LayoutCase &c : LayoutCases()) {
        SCOPED_TRACE(c.Code.toStdString());
        EXPECT_EQ(c.Length, others.contains(c.Code) ? c.Length : SintegraLineLength);
        // Walks the rows in table order with the column where the next one must start: (1, 2)
        // gives 3, then (3, 14) gives 17. A gap or an overlap fails at the row where it appears;
        // next is then taken from that row's own position, so one break does not fail all the rows
        // after it.
        int next = 1;
        for (const auto &[pos, len] : c.Rows) {
            EXPECT_EQ(pos, next);
            EXPECT_GT(len, 0);
            next = pos + len;
        }
        // next is one past the last column: a final row at 126 of width 1 leaves 127, for a
        // declared length of 126.
        EXPECT_EQ(next - 1, c.Length);
        EXPECT_EQ(c.FirstText, c.Code);
        // The first row is as wide as the code: 2 for "10", 8 for "88STITNF". front() needs a
        // table with at least one row.
        EXPECT_EQ(c.Rows.front().second, c.Code.size());
    }
    EXPECT_EQ(r88SP02::Layout.Length, 157);
    EXPECT_EQ(r88SP03::Layout.Length, 144);
    EXPECT_EQ(r88STES::Layout.Length, 79);
    EXPECT_EQ(r88STITNF::Layout.Length, 237);
    EXPECT_FALSE(r88STES::Layout.Checked());
    EXPECT_TRUE(r88T::Layout.Checked());
}

TEST(SintegraLayouts, EveryRecordTypeFilledGivesItsLength)
{
    for (const LayoutCase &c : LayoutCases()) {
        SCOPED_TRACE(c.Code.toStdString());
        // The line is printed on failure because the length alone does not tell which field is too
        // long or too short.
        EXPECT_EQ(c.Filled.size(), c.Length) << c.Filled.toStdString();
        EXPECT_TRUE(c.Filled.startsWith(c.Code));
    }
}

TEST(SintegraLayouts, FieldsStandAtTheirPositions)
{
    const std::vector<LayoutCase> cases = LayoutCases();
    // Gives the filled line of a code, or an empty string when no case has it. Every text expected
    // below is non-empty, so a mistyped code fails its check.
    auto line = [&](const QString &code) {
        for (const LayoutCase &c : cases)
            if (c.Code == code)
                return c.Filled;
        return QString();
    };
    // An item numbered above 990 carries no product code: FRETE is set, and yet 14 blanks are
    // expected.
    TRegistro54 frete;
    frete.NumeroItem = 991;
    frete.Codigo = u"FRETE"_s;
    // Sixty-two characters: three blanks, fifty X and nine more. Trimming comes before the cut to
    // 53, which leaves the fifty X and "YZ1"; cutting first would spend three columns on the
    // blanks and lose "YZ1".
    TRegistro75 longa;
    longa.Descricao = u"   "_s + QString(50, u'X') + u"YZ1234567"_s;
    TRegistro76 ressarcimento;
    ressarcimento.TipoReceita = trRessarcimento;
    // This record and the next two leave the version unset, so it is derived from the length of
    // the barcode: 8 characters give 08, while 9 and 13 both give 13.
    TRegistro88Ean de13;
    de13.CodigoBarras = u"7891234567895"_s;
    TRegistro88Ean de9;
    de9.CodigoBarras = u"123456789"_s;
    TRegistro88Ean de8;
    de8.CodigoBarras = u"12345678"_s;
    // The two rates differ so that an exchange of their fields shows: 12 and then 18 must read
    // 12001800.
    TRegistro88STITNF taxas;
    taxas.AliquotaICMSOP = 12;
    taxas.AliquotaICMSST = 18;
    TRegistro61 faixa;
    faixa.NumOrdemInicial = 1234567;
    // The series has one column and the subseries two: UNICA is cut to U and 123 to 12, read
    // together as U12.
    TRegistro70 frete70;
    frete70.Serie = u"UNICA"_s;
    frete70.SubSerie = u"123"_s;

    // Positions and widths are written out as numbers, not taken from the tables, so a field moved
    // within a table fails here even when the table is still contiguous.
    struct PosCase {
        const char *what;
        QString line;
        int pos, len;
        QString expected;
    } positions[] = {
        {"10 CNPJ digits", line(u"10"_s), 3, 14, u"12345678000195"_s},
        {"10 IE without punctuation", line(u"10"_s), 17, 14, u"123456789110  "_s},
        {"10 telephone digits", line(u"10"_s), 98, 10, u"1134567890"_s},
        {"10 initial date", line(u"10"_s), 108, 8, u"20210601"_s},
        {"10 purpose", line(u"10"_s), 126, 1, u"1"_s},
        {"11 number S/N", line(u"11"_s), 37, 5, u"000SN"_s},
        {"11 postal code", line(u"11"_s), 79, 8, u"01001000"_s},
        {"50 number last six", line(u"50"_s), 46, 6, u"234567"_s},
        {"50 CFOP", line(u"50"_s), 52, 4, u"5102"_s},
        {"50 total", line(u"50"_s), 57, 13, u"0000000123450"_s},
        {"50 rate 18", line(u"50"_s), 122, 4, u"1800"_s},
        {"54 quantity", line(u"54"_s), 52, 11, u"00000001500"_s},
        {"54 above 990 has no code", BuildLine(frete, r54::Layout), 38, 14, QString(14, u' ')},
        {"55 bank", line(u"55"_s), 43, 3, u"001"_s},
        {"55 month", line(u"55"_s), 91, 6, u"062021"_s},
        {"56 chassis", line(u"56"_s), 71, 17, u"9BWZZZ377VT004251"_s},
        {"60M model", line(u"60M"_s), 35, 2, u"2D"_s},
        {"60M CRZ", line(u"60M"_s), 49, 6, u"000010"_s},
        {"60M grand total", line(u"60M"_s), 74, 16, u"0000000025000000"_s},
        {"60I receipt", line(u"60I"_s), 34, 6, u"000123"_s},
        {"61 last six of the first number", BuildLine(faixa, r61::Layout), 46, 6, u"234567"_s},
        {"61 last number", line(u"61"_s), 52, 6, u"234567"_s},
        {"70 first character of the series", BuildLine(frete70, r70::Layout), 43, 3, u"U12"_s},
        {"70 freight code", line(u"70"_s), 125, 2, u"1N"_s},
        {"74 possessor CNPJ", line(u"74"_s), 52, 14, u"12345678000195"_s},
        {"75 description trimmed and cut to 53", BuildLine(longa, r75::Layout), 41, 53,
         QString(50, u'X') + u"YZ1"_s},
        {"75 unit after the description", BuildLine(longa, r75::Layout), 94, 6, u"      "_s},
        {"76 revenue of third parties", line(u"76"_s), 51, 1, u"2"_s},
        {"76 reimbursement", BuildLine(ressarcimento, r76::Layout), 51, 1, u"3"_s},
        {"76 number", line(u"76"_s), 37, 10, u"0000000123"_s},
        {"77 own revenue", line(u"77"_s), 37, 1, u"1"_s},
        {"85 reserved zeros", line(u"85"_s), 73, 8, u"00000000"_s},
        {"85 declaration digits", line(u"85"_s), 3, 11, u"21012345678"_s},
        {"88EAN version 13", line(u"88EAN"_s), 6, 2, u"13"_s},
        {"88EAN undefined, 13 characters", BuildLine(de13, r88Ean::Layout), 6, 2, u"13"_s},
        {"88EAN undefined, 9 characters", BuildLine(de9, r88Ean::Layout), 6, 2, u"13"_s},
        {"88EAN undefined, 8 characters", BuildLine(de8, r88Ean::Layout), 6, 2, u"08"_s},
        {"88EAN code", line(u"88EAN"_s), 8, 14, u"07891234567895"_s},
        {"88SME text", line(u"88SME"_s), 20, 34, u"Sem Movimento de Entradas         "_s},
        {"88SMS text", line(u"88SMS"_s), 20, 34, u"Sem Movimento de Saídas           "_s},
        {"88EC CPF", line(u"88EC"_s), 44, 11, u"12345678909"_s},
        {"88EC change", line(u"88EC"_s), 126, 1, u"1"_s},
        {"88T plate", line(u"88T"_s), 72, 7, u"ABC1D23"_s},
        {"88SP02 possessor state", line(u"88SP02"_s), 156, 2, u"MG"_s},
        {"88STES quantity with two decimals", line(u"88STES"_s), 43, 13, u"0000000001000"_s},
        {"88STITNF the operation's rate first", BuildLine(taxas, r88STITNF::Layout), 174, 8, u"12001800"_s},
        {"88STITNF product code", line(u"88STITNF"_s), 55, 60, QString(57, u'0') + u"123"_s},
        {"88STITNF key", line(u"88STITNF"_s), 194, 44, u"35210612345678000195550010000001231000001238"_s},
        {"90 totals", line(u"90"_s), 31, 95, u"5000000004"_s + QString(85, u' ')},
        {"90 lines", line(u"90"_s), 126, 1, u"2"_s},
    };
    for (const PosCase &c : positions)
        EXPECT_EQ(CampoEm(c.line, c.pos, c.len), c.expected) << c.what;
}

TEST(SintegraLayouts, ARealNumberThatIsNoneNamesTheRecordAndTheField)
{
    TRegistro50 r;
    // Not-a-number has no digits to write, so BuildLine must throw, and the message must carry the
    // record's code and the member's name.
    r.Icms = std::numeric_limits<double>::quiet_NaN();
    try {
        BuildLine(r, r50::Layout);
        // Reached only if nothing was thrown; FAIL records the failure and returns from the test.
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        // what() gives bytes, read as UTF-8 because the message has accented letters.
        EXPECT_EQ(QString::fromUtf8(e.what()), u"Registro 50: o campo Icms não contém um número."_s);
    }
}
