// The layouts 015 (2021) to 020 (2026) of the EFD ICMS/IPI writers against
// the practical guide's tables (shared/law/efd-icms-ipi, read by
// sped_guide.h): every record the writers know has the guide's number of
// fields in each version, or no line where the version has no such record;
// the records the SPED Fiscal window fills listed with their counts; the
// fields that differ between 015 and 019, each with the guide's words.
#include "sped/fiscal/fis_sped_fiscal.h"

#include "testing/qstring_printer.h"
#include "sped/testing/sped_guide.h"

#include <QMap>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace FisSpedFiscal;
using namespace FisEFDBlocos;
using namespace Qt::StringLiterals;

namespace {

const TFisCodVer kVersoes[] = {vlVersao114, vlVersao115, vlVersao116, vlVersao117, vlVersao118, vlVersao119};

int AnoDe(TFisCodVer v) { return 2021 + int(v - vlVersao114); }

// The writers as the generator sets them for January of the version's
// year: an industry of Pernambuco, so that 0002 and the GIAF records have
// their lines.
struct TEscrita {
    TFisSPEDFiscal sped;
    QDate ini, fim;

    explicit TEscrita(TFisCodVer v) : ini(AnoDe(v), 1, 1), fim(AnoDe(v), 1, 31)
    {
        sped.SetDT_INI(EncodeDate(ini.year(), 1, 1));
        sped.SetDT_FIN(EncodeDate(fim.year(), 1, 31));
        FisEFDBloco_0::TRegistro0000 *r = sped.Bloco_0()->Registro0000New();
        r->COD_VER = v;
        r->UF = u"PE"_s;
        r->IND_ATIV = atIndustrial;
    }
    // REG and the fields of the record's line; empty when the writers have
    // no line for it in this version (or do not know it: blocks B and 9
    // are held by the checker only).
    QStringList Campos(const QString &code) const
    {
        switch (code[0].toLatin1()) {
        case '0':
            return sped.Bloco_0()->FieldNames(code);
        case '1':
            return sped.Bloco_1()->FieldNames(code);
        case 'C':
            return sped.Bloco_C()->FieldNames(code);
        case 'D':
            return sped.Bloco_D()->FieldNames(code);
        case 'E':
            return sped.Bloco_E()->FieldNames(code);
        case 'G':
            return sped.Bloco_G()->FieldNames(code);
        case 'H':
            return sped.Bloco_H()->FieldNames(code);
        case 'K':
            return sped.Bloco_K()->FieldNames(code);
        default:
            return {};
        }
    }
};

const SpedGuide::TGuide &GuiaDe(TFisCodVer v) { return *SpedGuide::GuideOf(CodVerToStr(v)); }

// Every record code of both guides, in order.
QStringList TodosOsRegistros()
{
    QStringList codes;
    for (const QString &ver : {u"015"_s, u"016"_s})
        for (const QString &c : SpedGuide::GuideOf(ver)->Tables.uniqueKeys())
            if (!codes.contains(c))
                codes << c;
    std::sort(codes.begin(), codes.end());
    return codes;
}

// A field's type and size as the guide's table gives them: "C 060", "N -".
QString Forma(const SpedGuide::TField &f)
{
    return QString(f.Type) + u' ' + (f.Size < 0 ? u"-"_s : QStringLiteral("%1").arg(f.Size, 3, 10, QChar(u'0')));
}

// A guide's name of a field against the writer's: the PDF's text cuts some
// at the line's end ("QTD_RESIDUO_" of QTD_RESIDUO_CANA) and writes
// "NÍVEL"; three members keep names of their own (C860's DOC_FIN for
// DOC_FIM, E240's CHV_NFE for CHV_DOCe, C120's NUM_DOC__IMP for NUM_DOC_IMP).
bool MesmoNome(const QString &guia, const QString &escrita)
{
    QString g = guia.normalized(QString::NormalizationForm_D);
    g.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    if ((g == u"DOC_FIM" && escrita == u"DOC_FIN") || (g == u"CHV_DOCe" && escrita == u"CHV_NFE") ||
        (g == u"NUM_DOC_IMP" && escrita == u"NUM_DOC__IMP"))
        return true;
    return !g.isEmpty() && escrita.startsWith(g);
}

} // namespace

// The records of the guides the writers have no line for in a version:
// those of 2022 on that the program does not write (0221, the C855 and
// C895 groups of the NF3e, the NFCom records D700 to D761, K010) and those
// the version no longer has; the blocks B and 9 (no FieldNames, the checker
// holds them). D600, D610 and D690 are left out: their writer writes the
// code alone, unlike the guide's 18, 18 and 11 fields.
TEST(FisEFDLayouts, EveryRecordOfTheWritersHasTheGuidesFieldsInEachVersion)
{
    const QStringList naoEscritos2022 = {u"0221"_s, u"C855"_s, u"C857"_s, u"C895"_s, u"C897"_s, u"D700"_s,
                                          u"D730"_s, u"D731"_s, u"D735"_s, u"D737"_s, u"D750"_s, u"D760"_s,
                                          u"D761"_s, u"K010"_s};
    const QStringList codes = TodosOsRegistros();
    for (const TFisCodVer v : kVersoes) {
        SCOPED_TRACE(CodVerToStr(v).toStdString());
        const TEscrita escrita(v);
        const SpedGuide::TGuide &guia = GuiaDe(v);
        QStringList semLinha;
        for (const QString &code : codes) {
            if (code[0] == u'B' || code[0] == u'9' || code == u"D600" || code == u"D610" || code == u"D690")
                continue;
            const QStringList campos = escrita.Campos(code);
            const SpedGuide::TTable *tabela = guia.TableFor(code, escrita.ini, escrita.fim);
            if (campos.isEmpty()) {
                if (tabela)
                    semLinha << code;
                continue;
            }
            if (!tabela) {
                ADD_FAILURE() << Q(code) << " has a line the guide " << Q(guia.Name) << " does not have";
                continue;
            }
            EXPECT_EQ(campos.size(), tabela->Fields.size())
                << Q(code) << " " << Q(campos.join(u' ')) << " against the guide " << Q(guia.Name);
        }
        EXPECT_EQ(semLinha, v == vlVersao114 ? QStringList() : naoEscritos2022);
    }
}

// The records the SPED Fiscal window fills (and those the next fills will
// bring: C170, the C400 and C800 families, E200 to E250), with their
// number of fields (REG included) in 015 to 020, 0 for no line; the
// writers and the guide both give them, and the names agree field by field.
TEST(FisEFDLayouts, TheRecordsTheWindowFillsHaveTheirFieldsInEachVersion)
{
    struct TLinha {
        QString code;
        int campos[6]; // 015, 016, 017, 018, 019, 020
    };
    const TLinha linhas[] = {
        {u"0000"_s, {15, 15, 15, 15, 15, 15}}, {u"0001"_s, {2, 2, 2, 2, 2, 2}},
        {u"0002"_s, {2, 2, 2, 2, 2, 2}},       {u"0005"_s, {10, 10, 10, 10, 10, 10}},
        {u"0100"_s, {14, 14, 14, 14, 14, 14}}, {u"0150"_s, {13, 13, 13, 13, 13, 13}},
        {u"0190"_s, {3, 3, 3, 3, 3, 3}},       {u"0200"_s, {13, 13, 13, 13, 13, 13}},
        {u"0210"_s, {4, 0, 0, 0, 0, 0}},       {u"0220"_s, {3, 4, 4, 4, 4, 4}},
        {u"0990"_s, {2, 2, 2, 2, 2, 2}},       {u"C001"_s, {2, 2, 2, 2, 2, 2}},
        {u"C100"_s, {29, 29, 29, 29, 29, 29}}, {u"C170"_s, {38, 38, 38, 38, 38, 38}},
        {u"C190"_s, {12, 12, 12, 12, 12, 12}}, {u"C400"_s, {5, 5, 5, 5, 5, 5}},
        {u"C405"_s, {7, 7, 7, 7, 7, 7}},       {u"C410"_s, {3, 3, 3, 3, 3, 3}},
        {u"C420"_s, {5, 5, 5, 5, 5, 5}},       {u"C425"_s, {7, 7, 7, 7, 7, 7}},
        {u"C460"_s, {10, 10, 10, 10, 10, 10}}, {u"C465"_s, {3, 3, 3, 3, 3, 3}},
        {u"C470"_s, {11, 11, 11, 11, 11, 11}}, {u"C490"_s, {8, 8, 8, 8, 8, 8}},
        {u"C800"_s, {17, 17, 17, 17, 17, 17}}, {u"C810"_s, {8, 8, 8, 8, 8, 8}},
        {u"C850"_s, {8, 8, 8, 8, 8, 8}},       {u"C860"_s, {6, 6, 6, 6, 6, 6}},
        {u"C870"_s, {6, 6, 6, 6, 6, 6}},       {u"C890"_s, {8, 8, 8, 8, 8, 8}},
        {u"C990"_s, {2, 2, 2, 2, 2, 2}},       {u"E001"_s, {2, 2, 2, 2, 2, 2}},
        {u"E100"_s, {3, 3, 3, 3, 3, 3}},       {u"E110"_s, {15, 15, 15, 15, 15, 15}},
        {u"E116"_s, {10, 10, 10, 10, 10, 10}}, {u"E200"_s, {4, 4, 4, 4, 4, 4}},
        {u"E210"_s, {15, 15, 15, 15, 15, 15}}, {u"E220"_s, {4, 4, 4, 4, 4, 4}},
        {u"E230"_s, {6, 6, 6, 6, 6, 6}},       {u"E240"_s, {10, 10, 10, 10, 10, 10}},
        {u"E250"_s, {10, 10, 10, 10, 10, 10}}, {u"E990"_s, {2, 2, 2, 2, 2, 2}},
        {u"H001"_s, {2, 2, 2, 2, 2, 2}},       {u"H005"_s, {4, 4, 4, 4, 4, 4}},
        {u"H010"_s, {11, 11, 11, 11, 11, 11}}, {u"H020"_s, {4, 4, 4, 4, 4, 4}},
        {u"H990"_s, {2, 2, 2, 2, 2, 2}},       {u"1001"_s, {2, 2, 2, 2, 2, 2}},
        {u"1010"_s, {14, 14, 14, 14, 14, 14}}, {u"1310"_s, {10, 10, 10, 10, 10, 11}},
        {u"1600"_s, {4, 0, 0, 0, 0, 0}},       {u"1601"_s, {0, 6, 6, 6, 6, 6}},
        {u"1990"_s, {2, 2, 2, 2, 2, 2}},
    };
    for (int i = 0; i < 6; ++i) {
        const TFisCodVer v = kVersoes[i];
        const TEscrita escrita(v);
        const SpedGuide::TGuide &guia = GuiaDe(v);
        for (const TLinha &l : linhas) {
            SCOPED_TRACE(Q(l.code) + " " + Q(CodVerToStr(v)));
            const QStringList campos = escrita.Campos(l.code);
            EXPECT_EQ(campos.size(), l.campos[i]) << Q(campos.join(u' '));
            const SpedGuide::TTable *tabela = guia.TableFor(l.code, escrita.ini, escrita.fim);
            EXPECT_EQ(tabela ? int(tabela->Fields.size()) : 0, l.campos[i]);
            if (!tabela || campos.size() != tabela->Fields.size())
                continue;
            for (qsizetype k = 0; k < campos.size(); ++k) {
                if (!tabela->Fields[k].Name.isEmpty()) {
                    EXPECT_TRUE(MesmoNome(tabela->Fields[k].Name, campos[k]))
                        << "field " << k + 1 << ": the guide's " << Q(tabela->Fields[k].Name) << ", the writer's "
                        << Q(campos[k]);
                }
            }
        }
    }
}

// What differs between 015 (guide 3.0.6) and 019 (guide 3.1.8) in the
// records the writers know, each with the words of the guide that decide
// it: the field as 015 has it and as 019 has it ("" for none; a type and
// size "C 015"), from both guides, and from the writers (the field names
// of the line; a size by the value of that many characters the line
// carries).
TEST(FisEFDLayouts, TheFieldsThatDifferBetween015And019FollowTheGuidesWords)
{
    struct TDiferenca {
        QString code, campo;
        int numero;           // the field's number in the guide of 019 (0 for a record)
        QString em015, em019; // "" no such field (or record), else "C 060", "N -", "record"
        const char *palavras;
    };
    const TDiferenca diferencas[] = {
        {u"0210"_s, u""_s, 0, u"record"_s, u""_s, "REGISTRO 0210: CONSUMO ESPECÍFICO PADRONIZADO (VÁLIDO ATÉ 31/12/2021)"},
        {u"0220"_s, u"COD_BARRA"_s, 4, u""_s, u"C -"_s,
         "04 COD_BARRA Representação alfanumérica do código de barra da unidade comercial do produto, se houver "
         "(3.1.8; no date: from 016)"},
        {u"1600"_s, u""_s, 0, u"record"_s, u""_s, "REGISTRO 1600: TOTAL DAS OPERAÇÕES COM CARTÃO ... (VÁLIDO ATÉ 31/12/2021)"},
        {u"1601"_s, u""_s, 0, u""_s, u"record"_s,
         "REGISTRO 1601: OPERAÇÕES COM INSTRUMENTOS DE PAGAMENTOS ELETRÔNICOS (VÁLIDO A PARTIR DE 01/01/2022)"},
        {u"1391"_s, u"QTD_RESIDUO_DDG"_s, 21, u""_s, u"N -"_s, "21 QTD_RESIDUO_DDG (3.1.8; no date: from 016)"},
        {u"1391"_s, u"QTD_RESIDUO_WDG"_s, 22, u""_s, u"N -"_s, "22 QTD_RESIDUO_WDG (3.1.8; no date: from 016)"},
        {u"1391"_s, u"QTD_RESIDUO_CANA"_s, 23, u""_s, u"N -"_s, "23 QTD_RESIDUO_CANA (3.1.8; no date: from 016)"},
        {u"C500"_s, u"COD_MOD_DOC_REF"_s, 34, u""_s, u"N 002"_s, "34 COD_MOD_DOC_REF (3.1.8; no date: from 016)"},
        {u"C500"_s, u"HASH_DOC_REF"_s, 35, u""_s, u"C 032"_s, "35 HASH_DOC_REF (3.1.8; no date: from 016)"},
        {u"C500"_s, u"SER_DOC_REF"_s, 36, u""_s, u"C 004"_s, "36 SER_DOC_REF (3.1.8; no date: from 016)"},
        {u"C500"_s, u"NUM_DOC_REF"_s, 37, u""_s, u"N 009"_s, "37 NUM_DOC_REF (3.1.8; no date: from 016)"},
        {u"C500"_s, u"MES_DOC_REF"_s, 38, u""_s, u"N 006"_s, "38 MES_DOC_REF (3.1.8; no date: from 016)"},
        {u"C500"_s, u"ENER_INJET"_s, 39, u""_s, u"N -"_s, "39 ENER_INJET Energia injetada (3.1.8; no date: from 016)"},
        {u"C500"_s, u"OUTRAS_DED"_s, 40, u""_s, u"N -"_s, "40 OUTRAS_DED Outras deduções (3.1.8; no date: from 016)"},
        {u"E116"_s, u"NUM_PROC"_s, 6, u"C 015"_s, u"C 060"_s,
         "06 NUM_PROC Número do processo ou auto de infração ... C 060 (3.0.6: C 015; no date: from 016)"},
        {u"E250"_s, u"NUM_PROC"_s, 6, u"C 015"_s, u"C 060"_s, "06 NUM_PROC ... C 060 (3.0.6: C 015; no date: from 016)"},
        {u"E316"_s, u"NUM_PROC"_s, 6, u"C 015"_s, u"C 060"_s, "06 NUM_PROC ... C 060 (3.0.6: C 015; no date: from 016)"},
        // Free text on the line (no cut): only the guide's size, which the checker follows, changes.
        {u"C111"_s, u"NUM_PROC"_s, 2, u"C 015"_s, u"C 060"_s,
         "02 NUM_PROC Identificação do processo ou ato concessório. C 060 (3.0.6: C 015; no date: from 016)"},
        {u"C120"_s, u"NUM_DOC__IMP"_s, 3, u"C 012"_s, u"C 015"_s,
         "03 NUM_DOC_IMP Número do documento de Importação. C 015 (3.0.6: C 012; no date: from 016)"},
        {u"E112"_s, u"NUM_PROC"_s, 3, u"C 015"_s, u"C 060"_s,
         "03 NUM_PROC Número do processo ao qual o ajuste está vinculado, se houver C 060 (3.0.6: C 015)"},
        {u"E230"_s, u"NUM_PROC"_s, 3, u"C 015"_s, u"C 060"_s,
         "03 NUM_PROC Número do processo ao qual o ajuste está vinculado, se houver C 060 (3.0.6: C 015)"},
        {u"E312"_s, u"NUM_PROC"_s, 3, u"C 015"_s, u"C 060"_s,
         "03 NUM_PROC Número do processo ao qual o ajuste está vinculado, se houver C 060 (3.0.6: C 015)"},
        {u"1922"_s, u"NUM_PROC"_s, 3, u"C 015"_s, u"C 060"_s,
         "03 NUM_PROC Número do processo ao qual o ajuste está vinculado, se houver C 060 (3.0.6: C 015)"},
        {u"1926"_s, u"NUM_PROC"_s, 6, u"C 015"_s, u"C 060"_s,
         "06 NUM_PROC Número do processo ou auto de infração ao qual a ... C 060 (3.0.6: C 015)"},
    };
    const TEscrita e015(vlVersao114), e019(vlVersao118);
    const SpedGuide::TGuide &g015 = GuiaDe(vlVersao114), &g019 = GuiaDe(vlVersao118);
    // The field as a guide's table or the writers have it: "record" for the
    // record itself, "" when there is none, else type and size from the guide.
    const auto naGuia = [](const SpedGuide::TGuide &g, const TEscrita &e, const TDiferenca &d) -> QString {
        const SpedGuide::TTable *t = g.TableFor(d.code, e.ini, e.fim);
        if (!t)
            return QString();
        if (d.campo.isEmpty())
            return u"record"_s;
        // The guide's row at the writer's place of the field (the names
        // agree, the test above holds it, but for the writer's own spelling).
        const qsizetype k = e.Campos(d.code).indexOf(d.campo);
        return k < 0 || k >= t->Fields.size() ? QString() : Forma(t->Fields[k]);
    };
    const auto naEscrita = [](const TEscrita &e, const TDiferenca &d) {
        const QStringList campos = e.Campos(d.code);
        return d.campo.isEmpty() ? !campos.isEmpty() : campos.contains(d.campo);
    };
    for (const TDiferenca &d : diferencas) {
        SCOPED_TRACE(Q(d.code) + " " + Q(d.campo) + ": " + d.palavras);
        EXPECT_EQ(naGuia(g015, e015, d), d.em015);
        EXPECT_EQ(naGuia(g019, e019, d), d.em019);
        EXPECT_EQ(naEscrita(e015, d), !d.em015.isEmpty());
        EXPECT_EQ(naEscrita(e019, d), !d.em019.isEmpty());
        if (d.numero > 0) {
            EXPECT_EQ(e019.Campos(d.code).indexOf(d.campo) + 1, d.numero);
            const SpedGuide::TTable *t = g019.TableFor(d.code, e019.ini, e019.fim);
            ASSERT_TRUE(t);
            EXPECT_TRUE(MesmoNome(t->Fields.value(d.numero - 1).Name, d.campo));
        }
    }
    // And nothing else differs: no other record of the writers has a line
    // in one layout only, no other field is on one line only, and no field
    // of both has another type or size in the other guide.
    const auto listada = [&](const QString &code, const QString &campo) {
        return std::any_of(std::begin(diferencas), std::end(diferencas),
                           [&](const TDiferenca &d) { return d.code == code && d.campo == campo; });
    };
    QStringList outras;
    for (const QString &code : TodosOsRegistros()) {
        const QStringList em015 = e015.Campos(code), em019 = e019.Campos(code);
        if (em015.isEmpty() || em019.isEmpty()) {
            if (em015.isEmpty() != em019.isEmpty() && !listada(code, QString()))
                outras << code;
            continue;
        }
        const SpedGuide::TTable *t015 = g015.TableFor(code, e015.ini, e015.fim);
        const SpedGuide::TTable *t019 = g019.TableFor(code, e019.ini, e019.fim);
        for (const QString &campo : em019) {
            const qsizetype antes = em015.indexOf(campo), depois = em019.indexOf(campo);
            if (antes < 0) {
                if (!listada(code, campo))
                    outras << code + u' ' + campo;
            } else if (t015 && t019 && antes < t015->Fields.size() && depois < t019->Fields.size() &&
                       !t015->Fields[antes].Type.isNull() && !t019->Fields[depois].Type.isNull() &&
                       Forma(t015->Fields[antes]) != Forma(t019->Fields[depois]) && !listada(code, campo)) {
                outras << code + u' ' + campo + u": "_s + Forma(t015->Fields[antes]) + u" to "_s +
                              Forma(t019->Fields[depois]);
            }
        }
        for (const QString &campo : em015)
            if (!em019.contains(campo) && !listada(code, campo))
                outras << code + u' ' + campo;
    }
    EXPECT_EQ(outras, QStringList());
}
