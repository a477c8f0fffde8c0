/*
 * Converts the layout enumerations to the codes written in the file, and the version code back to
 * its enumeration. Most conversions use the enumeration value as an index into a table, so each
 * table must keep the order of its enumeration in the header, with no entry skipped. Where code
 * and ordinal agree, the number itself is formatted. Values outside an enumeration are not treated
 * alike: some functions raise, while the document situation falls back to its number.
 */
#include "sped/fiscal/fis_efd_blocos.h"

#include "sped/common/sped_code_table.h"

#include <QStringView>

#include <iterator>

namespace FisEFDBlocos {

using namespace Qt::StringLiterals;

namespace {

using SpedRecords::CodeOf;

constexpr QStringView CodVer[] = {u"001", u"002", u"003", u"004", u"005", u"006", u"007",
                                  u"008", u"009", u"010", u"011", u"012", u"013", u"014",
                                  u"015", u"016", u"017", u"018", u"019", u"020"};
constexpr QStringView MovimentoBens[] = {u"SI", u"IM", u"IA", u"CI", u"MC", u"BA", u"AT", u"PE", u"OT"};
// The codes jump from 6 to 9, so the ordinal cannot be written directly: tmrOutros is 6 and gives
// "9".
constexpr QStringView MotivoRessarcimento[] = {u"1", u"2", u"3", u"4", u"5", u"6", u"9"};
constexpr QStringView IndicadorDeducao[] = {u"0", u"1", u"2", u"9"};
constexpr QStringView IndicadorProcesso[] = {u"0", u"1", u"2", u"9"};
constexpr QStringView IndicadorObrigacao[] = {u"0", u"1", u"2"};
constexpr QStringView FinalidadeEmissao[] = {u"", u"1", u"2", u"3"};
constexpr int DestinatarioAcessante[] = {1, 2, 9};

} // namespace

TFisCodVer StrToCodVer(const QString &AValue)
{
    // The position found is itself the enumeration value, so a new layout needs its entry at the
    // same place in both lists.
    for (int i = 0; i < int(std::size(CodVer)); ++i)
        if (CodVer[i] == AValue)
            return TFisCodVer(i);
    throw EFisSPEDFiscalException(
        QStringLiteral("Versão desconhecida. Versao \"%1\" não é um valor válido.").arg(AValue));
}

QString CodVerToStr(TFisCodVer AValue) { return CodeOf(CodVer, AValue); }

QString IndOperToStr(TFisIndOper AValue) { return QString::number(int(AValue)); }

QString CodSitToStr(TFisCodSit AValue)
{
    static const QString codes[] = {u"00"_s, u"01"_s, u"02"_s, u"03"_s, u"04"_s, u"05"_s, u"06"_s, u"07"_s, u"08"_s};
    if (AValue >= 0 && AValue < int(std::size(codes)))
        return codes[AValue];
    // A value past the table is written as its number, padded to two digits: 9 would give "09".
    return QStringLiteral("%1").arg(int(AValue), 2, 10, QChar(u'0'));
}

QString GrupoTensaoToStr(TFisGrupoTensao AValue)
{
    if (AValue == gtNenhum)
        return QString();
    // The ordinal is the code, so the order of the enumeration matters: gtB107 is 7 and gives
    // "07".
    return QStringLiteral("%1").arg(int(AValue), 2, 10, QChar(u'0'));
}

QString MovimentoBensToStr(TFisMovimentoBens AValue) { return CodeOf(MovimentoBens, AValue); }

QString MotivoRessarcimentoToStr(TFisMotivoRessarcimento AValue) { return CodeOf(MotivoRessarcimento, AValue); }

QString IndicadorDeducaoToStr(TFisIndicadorDeducao AValue) { return CodeOf(IndicadorDeducao, AValue); }

QString IndicadorProcessoToStr(TFisIndicadorProcesso AValue) { return CodeOf(IndicadorProcesso, AValue); }

QString IndicadorObrigacaoToStr(TFisIndicadorObrigacao AValue) { return CodeOf(IndicadorObrigacao, AValue); }

int TipoLigacaoToInt(TFisTpLigacao AValue) { return int(AValue); }

QString SituacaoForaDoLeiaute(TFisCodVer versao, TFisCodSit situacao, QStringView registro, const QString &numero,
                              const QString &serie)
{
    // Versions compare by their order in the enumeration. vlVersao116 is layout "017", so "016"
    // still returns empty for both situations.
    if (versao < vlVersao116 || (situacao != sdDoctoDenegado && situacao != sdDoctoNumInutilizada))
        return QString();
    // A single arg() call fills all the places in one pass, so a "%" and digit inside a number or
    // series is not replaced again.
    return QStringLiteral("(%1) Documento %2 série %3: a situação %4 não existe no leiaute %5 (desde o 017, de "
                          "janeiro de 2023); o documento ficou fora do arquivo.")
        .arg(registro, numero, serie, CodSitToStr(situacao), CodVerToStr(versao));
}

QString FinalidadeEmissaoDocEletToStr(TFisFinalidadeEmissaoDocumentoEletronico AValue)
{
    // The enumeration is a plain int underneath and can hold any cast value, so the range is
    // checked before it indexes the table.
    if (AValue < fedcNaoDefinida || AValue > fedcNormalComAjuste)
        throw EFisSPEDFiscalException(QStringLiteral("TFisFinalidadeEmissaoDocumentoEletronico com valor inválido."));
    return FinalidadeEmissao[AValue].toString();
}

int IndicadorDestinatarioAcessanteToInt(TFisIndicadorDestinatarioAcessante AValue)
{
    if (AValue < iedaContribuinteICMS || AValue > iedaNaoContribuinte)
        throw EFisSPEDFiscalException(QStringLiteral("TFisIndicadorDestinatarioAcessante com valor inválido."));
    // Not the ordinal plus one throughout: iedaNaoContribuinte is 2 and gives 9.
    return DestinatarioAcessante[AValue];
}

} // namespace FisEFDBlocos
