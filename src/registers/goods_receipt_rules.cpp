/*
 * Keeps the fixed tables of the goods receipt next to the small calculations that depend on them.
 * One table shapes the item list, and CalculaTotais later walks that list by the same field names
 * to add the lines into a TTotaisEntrada. Another describes the typed invoice totals, and the
 * checks pair a position in it with a member of TTotaisEntrada, two amounts for Difere to compare.
 * The CFOP functions share one list of substitution codes, so the entry CFOP and the codes of a
 * new product agree on what substitution is.
 */
#include "registers/goods_receipt_rules.h"

#include "platform/dataset/client_data_set.h"
#include "platform/ui/regional_settings.h"

namespace {

struct TCampoItem {
    const char *nome;
    TFieldType tipo;
    // Zero for the number types, which take no length.
    int tamanho;
};

constexpr int kTexto = 20;   // a text field without a size

// CalculaTotais and the store look these names up as plain strings, so a spelling such as COF_AKIQ
// has to stay the same in all of them. The type decides how an amount is read: V_TOTAL directly as
// a number, VBC as text through ValorTexto.
constexpr TCampoItem kItens[] = {
    {"SEQ", ftString, 3},          {"CODPROD", ftString, 13},    {"DESC_PROD", ftString, 200},
    {"CFOP", ftString, 4},         {"QUANT", ftFloat, 0},        {"V_UNIT", ftFloat, 0},
    {"V_TOTAL", ftFloat, 0},       {"vDesc", ftString, kTexto},  {"CST", ftString, 4},
    {"VBC", ftString, kTexto},     {"pICMS", ftString, 10},      {"vICMS", ftString, kTexto},
    {"PIS_CST", ftString, 3},      {"PIS_BC", ftString, kTexto}, {"PIS_ALIQ", ftString, 10},
    {"PIS_VALOR", ftString, kTexto}, {"COF_CST", ftString, 3},   {"COF_BC", ftString, kTexto},
    {"COF_AKIQ", ftString, 10},    {"COF_VALOR", ftString, kTexto}, {"BICMS_ST", ftFloat, 0},
    {"VLRICMS_ST", ftFloat, 0},    {"ALIQST", ftFloat, 0},       {"MVAST", ftFloat, 0},
    {"ALIQ_IPI", ftFloat, 0},      {"BIPI", ftFloat, 0},         {"VLR_IPI", ftFloat, 0},
    {"CST_IPI", ftString, 4},      {"FRETE", ftFloat, 0},        {"SEGURO", ftFloat, 0},
    {"OUTROS", ftFloat, 0},        {"REDBC", ftFloat, 0},        {"REDBC_ST", ftFloat, 0},
    {"FORNECEDOR", ftString, 200},
    // The supplier's IBS and CBS (its IBSCBS group), kept as the note gives them.
    {"CST_IBSCBS", ftString, 3},   {"CCLASSTRIB", ftString, 6},  {"BC_IBSCBS", ftCurrency, 0},
    {"P_IBSUF", ftCurrency, 0},    {"V_IBSUF", ftCurrency, 0},   {"P_IBSMUN", ftCurrency, 0},
    {"V_IBSMUN", ftCurrency, 0},   {"P_CBS", ftCurrency, 0},     {"V_CBS", ftCurrency, 0},
};

// A line's value as an amount of four decimals.
Currency Float(TClientDataSet &cds, const char *campo) { return cds.FieldByName(QLatin1String(campo)).AsCurrency(); }
Currency Texto(TClientDataSet &cds, const char *campo)
{
    return ValorTexto(cds.FieldByName(QLatin1String(campo)).AsString(), QLatin1String(campo));
}

} // namespace

// The position is the key: kConferencias and the store's informados both index this table, so a
// row put in the middle shifts what they refer to. Position 11, for example, is VPIS in the typed
// list and INFO_VPIS in the database.
const TTotalNF kTotaisNF[kQtdTotaisNF] = {
    {"T. PROD", "V_TOD_PROD", "INFO_TOTPROD", "TOTAL_PROD"},
    {"T. NF.", "V_TOT_NF", "INFO_VTOTNF", "TOTAL_NF"},
    {"B. ICMS", "B_IMCS", "INFO_BICMS", "BICMS"},
    {"V. ICMS", "V_ICMS", "INFO_VICMS", "VLRICMS"},
    {"B. ICMS ST.", "B_ICMS_ST", "INFO_BICMSST", "BCICMS_ST"},
    {"V. ICMS ST.", "V_ICMS_ST", "INFO_VICMSST", "VICMS_ST"},
    {"B. IPI", "B_IPI", "INFO_BIPI", "BIPI"},
    {"V. IPI", "V_IPI", "INFO_VIPI", "VIPI"},
    {"FRETE", "FRETE", "INFO_FRETE", "FRETE"},
    {"SEGURO", "SEGURO", "INFO_SEGURO", "SEGURO"},
    {"DESCONTO", "DESCONTO", "INFO_DESCONTO", "DESCONTO"},
    {"V. PIS", "VPIS", "INFO_VPIS", "VPIS"},
    {"V. COFINS", "VCOFINS", "INFO_VCOFINS", "VCOFINS"},
    {"V. OUTROS", "VOUTROS", "INFO_VOUTROS", "OUTROS"},
};

// The rows stand in the order of the questions, not in that of kTotaisNF: PIS and COFINS (11 and
// 12) come before the ST pair (4 and 5). Positions 6 and 7, the IPI base and value, have no check.
const TConferencia kConferencias[kQtdConferencias] = {
    {0, &TTotaisEntrada::produtos, "DIFRENÇA NO TOTAL DO PRODUTO!\rDESEJA CONTINUAR?"},
    {1, &TTotaisEntrada::compra, "DIFRENÇA NO TOTAL DA NOTA!\rDESEJA CONTINUAR?"},
    {2, &TTotaisEntrada::bcIcms, "DIFRENÇA NA BASE ICMS!\rDESEJA CONTINUAR?"},
    {3, &TTotaisEntrada::vIcms, "DIFRENÇA NO VALOR ICMS!\rDESEJA CONTINUAR?"},
    {11, &TTotaisEntrada::pis, "DIFRENÇA NO VALOR PIS!\rDESEJA CONTINUAR?"},
    {12, &TTotaisEntrada::cofins, "DIFRENÇA NO VALOR COFINS!\rDESEJA CONTINUAR?"},
    {4, &TTotaisEntrada::bcIcmsSt, "DIFRENÇA NA BASE ST!\rDESEJA CONTINUAR?"},
    {5, &TTotaisEntrada::vIcmsSt, "DIFRENÇA NO VALOR ST!\rDESEJA CONTINUAR?"},
    {8, &TTotaisEntrada::frete, "DIFRENÇA NO FRETE!\rDESEJA CONTINUAR?"},
    {9, &TTotaisEntrada::seguro, "DIFRENÇA NO SEGURO!\rDESEJA CONTINUAR?"},
    {10, &TTotaisEntrada::desconto, "DIFRENÇA NO DESCONTO!\rDESEJA CONTINUAR?"},
    {13, &TTotaisEntrada::outras, "DIFRENÇA EM OUTROS!\rDESEJA CONTINUAR?"},
};

void DefineCamposItensEntrada(TFieldDefs &defs)
{
    defs.Clear();
    for (const TCampoItem &c : kItens)
        defs.Add(QLatin1String(c.nome), c.tipo, c.tamanho);
}

void DefineCamposTotaisNF(TFieldDefs &defs)
{
    defs.Clear();
    for (const TTotalNF &t : kTotaisNF)
        defs.Add(QLatin1String(t.campo), ftFloat);
}

bool CFOPSubstituicao(const QString &cfop)
{
    static const QStringList st = {"5405", "5403", "5401", "6403", "6105"};
    // Only the outer blanks are dropped and the rest must match exactly, so "5405 " is found and
    // "5.405" is not.
    return st.contains(cfop.trimmed());
}

QString CFOPEntrada(const QString &cfopFornecedor)
{
    // A leading 5 gives the codes that start with 1; anything else, an empty text included, gives
    // those that start with 2. So "5403" becomes "1403" and "6102" becomes "2102".
    const bool dentroEstado = cfopFornecedor.trimmed().startsWith(u'5');
    if (CFOPSubstituicao(cfopFornecedor))
        return dentroEstado ? QStringLiteral("1403") : QStringLiteral("2403");
    return dentroEstado ? QStringLiteral("1102") : QStringLiteral("2102");
}

TCodigosProduto CodigosProdutoImportado(const QString &cfopItem)
{
    const bool st = CFOPSubstituicao(cfopItem);
    return {QStringLiteral("5405"), st ? QStringLiteral("060") : QStringLiteral("000"),
            st ? QStringLiteral("500") : QStringLiteral("102")};
}

Currency ValorTexto(const QString &texto, const QString &campo) { return ReadCurrencyOrZero(texto, campo); }

TTotaisEntrada CalculaTotais(TClientDataSet &cds)
{
    TTotaisEntrada t;
    if (!cds.Active())
        return t;
    // The walk moves the list's own cursor and leaves it past the last line, so a caller that
    // needs its place must restore it.
    for (cds.First(); !cds.Eof(); cds.Next()) {
        t.produtos += Float(cds, "V_TOTAL");
        t.bIpi += Float(cds, "BIPI");
        t.vIpi += Float(cds, "VLR_IPI");
        t.bcIcmsSt += Float(cds, "BICMS_ST");
        t.vIcmsSt += Float(cds, "VLRICMS_ST");
        t.frete += Float(cds, "FRETE");
        t.seguro += Float(cds, "SEGURO");
        t.outras += Float(cds, "OUTROS");
        t.bcIcms += Texto(cds, "VBC");
        t.vIcms += Texto(cds, "vICMS");
        t.pis += Texto(cds, "PIS_VALOR");
        t.cofins += Texto(cds, "COF_VALOR");
        t.desconto += Texto(cds, "vDesc");
    }
    // Needs the finished sums, so it stays after the loop. The bases, ICMS, PIS and COFINS are
    // summed but not added here. A line of 100 with 4 other, 1 insurance, 3 freight, 2 ST, 5 IPI
    // and 10 discount gives 105.
    t.compra = t.produtos + t.outras + t.seguro + t.frete + t.vIcmsSt + t.vIpi - t.desconto;
    return t;
}

bool Difere(Currency digitado, Currency calculado) { return digitado.Rounded(2) != calculado.Rounded(2); }

QString fPerguntaExclusaoEntrada(const QString &documento, const QString &fornecedor, const QString &nome)
{
    QString quem = fornecedor.trimmed();
    if (!nome.trimmed().isEmpty())
        quem += QStringLiteral(" - ") + nome.trimmed();
    // Both values go into one arg call, so a "%2" inside the document text is not taken for a
    // placeholder.
    return QStringLiteral("CONFIRMA A EXCLUSÃO DA ENTRADA %1 DO FORNECEDOR %2?\r"
                          "AS QUANTIDADES DE TODOS OS SEUS PRODUTOS SAIRÃO DO ESTOQUE")
        .arg(documento.trimmed(), quem);
}
