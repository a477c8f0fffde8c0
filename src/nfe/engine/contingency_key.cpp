// The contingency data key of a document (TFisNFe::GerarChaveContingencia).
#include "nfe/engine/fis_nfe.h"

#include "fiscal/validation/check_digit.h"
#include "fiscal/util/fis_util_text.h"
#include "nfe/model/nfe.h"

namespace {

// Two digits of the recipient's state, or "99" abroad.
QString ParteUF(const TNFe &nfe, bool exterior)
{
    if (exterior)
        return QStringLiteral("99");
    // An outgoing note takes the recipient's municipality, any other the issuer's. The
    // municipality code starts with the state's two digits, so 3550308 gives "35".
    const int cMun = nfe.Ide.tpNF == pcnConversao::tnSaida ? nfe.Dest.EnderDest.cMun : nfe.Emit.EnderEmit.cMun;
    return QString::number(cMun).left(2);
}

QString ParteTipoEmissao(pcnConversao::TpcnTipoEmissao tpEmis)
{
    switch (tpEmis) {
    case pcnConversao::teContingencia:
    case pcnConversao::teFSDA:
    case pcnConversao::teSVCAN:
    case pcnConversao::teSVCRS:
        return pcnConversao::TpEmisToStr(tpEmis);
    // Every other emission type still fills its position with a zero, which keeps the later fields
    // in place.
    default:
        return QStringLiteral("0");
    }
}

// The amount in cents, rounded half away from zero.
int64_t Centavos(Currency valor)
{
    // Raw counts ten-thousandths: 10.005 is 100050, and adding 50 and dividing by 100 gives 1001
    // cents. Negative values are negated first because integer division truncates toward zero.
    const int64_t raw = valor.Raw();
    return raw >= 0 ? (raw + 50) / 100 : -((-raw + 50) / 100);
}

} // namespace

// Joins fixed-width fields into 35 characters: state 2, emission type 1, recipient 14, total 14,
// ICMS flag 1, ST flag 1 and day 2. The check digit makes 36.
QString TFisNFe::GerarChaveContingencia(const TNFe &FNFe)
{
    const bool exterior = FNFe.Dest.EnderDest.UF == u"EX";
    const auto &icms = FNFe.Total.ICMSTot;
    int ano = 0, mes = 0, dia = 0;
    DecodeDate(FNFe.Ide.dEmi, ano, mes, dia);

    QString chave = ParteUF(FNFe, exterior);
    chave += ParteTipoEmissao(FNFe.Ide.tpEmis);
    chave += exterior ? QString(14, u'0') : FisUtil::Poem_Zeros(FNFe.Dest.CNPJCPF, 14);
    chave += FisUtil::IntToStrZero(Centavos(icms.vNF), 14);
    // In both tax flags 1 means an amount is present and 2 means it is zero.
    chave += icms.vICMS.IsZero() ? u'2' : u'1';
    chave += icms.vST.IsZero() ? u'2' : u'1';
    chave += FisUtil::IntToStrZero(dia, 2);

    const QString digitos = FisUtil::OnlyNumber(chave);
    // Fewer than 35 digits, as when a municipality code of 0 yields a one-digit state part, gives
    // the digit 0 without a modulo 11 calculation.
    const QString dv = digitos.size() < 35 ? QStringLiteral("0") : FisValidador::Modulo11(digitos.left(35), 2, 9);
    return chave + dv;
}
