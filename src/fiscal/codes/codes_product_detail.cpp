/*
 * Converts product detail codes and builds the vehicle and weapon texts for receipts. Values with
 * an enumeration look up the text column of their code table. Plain numbers go through
 * NumberToText, whose fallback keeps the unknown input visible.
 */
#include "fiscal/codes/codes_product_detail.h"

#include "fiscal/codes/codes_product_detail_tables.h"
#include "fiscal/core/convert_error.h"

namespace pcnConversao {

PCN_PRODUCT_DETAIL_CODE_PAIRS(PCN_DEFINE_CODE_PAIR)

namespace {

// The text of a number, or `otherwise` followed by `undefined`.
template <std::size_t N>
QString NumberToText(int number, const tables::NumberText (&rows)[N], const QString &otherwise,
                     QStringView undefined)
{
    for (const auto &row : rows)
        if (row.number == number)
            return StaticText(row.text);
    // Nothing separates the two parts: restriction 7 prints as "7NÃO DEFINIDO".
    return otherwise + undefined.toString();
}

constexpr QStringView NaoDefinido = u"NÃO DEFINIDO";
constexpr QStringView NaoDefinida = u"NÃO DEFINIDA";

} // namespace

QString VeiculosRestricaoStr(int restricao)
{
    return NumberToText(restricao, tables::VeiculosRestricao, QString::number(restricao), NaoDefinido);
}

QString VeiculosCorDENATRANStr(const QString &cor)
{
    // Parsing makes "2" and "02" both print "02-AZUL". Text that is not a number becomes 0, which
    // has no row, so the original text is printed with the suffix.
    return NumberToText(StrToIntDef(cor, 0), tables::VeiculosCorDENATRAN, cor, NaoDefinida);
}

QString VeiculosCondicaoStr(TpcnCondicaoVeiculo condicao)
{
    return EnumeradoToStr(condicao, tables::condVeic, &CodeTextEntry<TpcnCondicaoVeiculo>::text);
}

QString VeiculosVinStr(const QString &vin)
{
    if (vin == u"R")
        return QStringLiteral("R-REMARCADO");
    if (vin == u"N")
        return QStringLiteral("N-NORMAL");
    // Unlike the numbered details, this fallback drops the input. The comparisons above are
    // case-sensitive, so "r" ends here.
    return NaoDefinida.toString();
}

QString VeiculosEspecieStr(int especie)
{
    return NumberToText(especie, tables::VeiculosEspecie, QString::number(especie), NaoDefinida);
}

QString VeiculosTipoStr(int tipo)
{
    return NumberToText(tipo, tables::VeiculosTipo, QString::number(tipo), NaoDefinido);
}

QString VeiculosCombustivelStr(const QString &combustivel)
{
    return NumberToText(StrToIntDef(combustivel, 0), tables::VeiculosCombustivel, combustivel,
                        NaoDefinido);
}

QString VeiculosTipoOperStr(TpcnTipoOperacao tipoOper)
{
    return EnumeradoToStr(tipoOper, tables::tpOP, &CodeTextEntry<TpcnTipoOperacao>::text);
}

QString ArmaTipoStr(TpcnTipoArma tipo)
{
    return EnumeradoToStr(tipo, tables::tpArma, &CodeTextEntry<TpcnTipoArma>::text);
}

} // namespace pcnConversao
