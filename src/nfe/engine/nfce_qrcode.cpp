#include "nfe/engine/nfce_qrcode.h"

#include "fiscal/validation/access_key.h"
#include "fiscal/core/convert_error.h"
#include "fiscal/core/cp1252.h"
#include "fiscal/util/fis_util_hex.h"
#include "fiscal/util/fis_util_number.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/core/local_time_offset.h"
#include "fiscal/util/pcn_auxiliar.h"
#include "fiscal/codes/states.h"
#include "platform/certstore/digest.h"

namespace NFCeQRCode {

namespace {

// States whose hexadecimal fields are written in lower case.
bool HexMinusculo(int CUF)
{
    return CUF == 35 || CUF == 41 || CUF == 50;
}

QString Hex(const QString &text, bool minusculo)
{
    const QString hex = FisUtil::AsciiToHex(text.toLatin1());
    return minusculo ? hex.toLower() : hex;
}

QString Valor(Currency valor)
{
    return FisUtil::FloatToString(valor, u'.', QStringLiteral("0.00"));
}

// Stands in for a missing CSC: the issuer's CNPJ root from the key, a fixed
// "65" and the six-digit identifier; 16 digits at most.
QString CSCSubstituto(const QString &idNFe, int idCSC)
{
    return idNFe.mid(6, 8) + QStringLiteral("65") + FisUtil::IntToStrZero(idCSC, 6);
}

} // namespace

pcnConversao::TpcnVersaoQrCode AjustarVersaoQRCode(pcnConversao::TpcnVersaoQrCode AVersaoQRCode,
                                                   pcnConversao::TpcnVersaoDF AVersaoXML)
{
    if (AVersaoXML == pcnConversao::ve200 || AVersaoXML == pcnConversao::ve300 || AVersaoXML == pcnConversao::ve310)
        return pcnConversao::veqr000;
    if (AVersaoQRCode == pcnConversao::veqr000 || AVersaoQRCode == pcnConversao::veqr100)
        return pcnConversao::veqr100;
    return AVersaoQRCode;
}

QString MontarURLQRCode(const QString &urlUF, pcnConversao::TpcnVersaoQrCode Versao, int CUF,
                        pcnConversao::TpcnTipoAmbiente TipoAmbiente, const QString &AChaveNFe,
                        const QString &Destinatario, TDateTime DataHoraEmissao, Currency ValorTotalNF,
                        Currency ValorTotalICMS, const QString &DigestValue, const QString &IdCSC,
                        const QString &CSC)
{
    const bool versao2 = Versao == pcnConversao::veqr200;
    const QString idNFe = FisUtil::OnlyNumber(AChaveNFe);
    const QString ambiente = pcnConversao::TpAmbToStr(TipoAmbiente);
    const bool minusculo = HexMinusculo(CUF);

    const int idCSC = StrToIntDef(IdCSC, 0);
    const QString cIdCSC = versao2 ? QString::number(idCSC) : FisUtil::IntToStrZero(idCSC, 6);
    QString cCSC = CSC;
    if (cCSC.isEmpty())
        cCSC = CSCSubstituto(idNFe, idCSC);

    // Each piece is made only where the version and the issue put it in the
    // text; the emission type is read only when its digit is a 9.
    QString sEntrada;
    sEntrada.reserve(256);
    if (versao2) {
        sEntrada += idNFe;
        sEntrada += QLatin1String("|2|");
        sEntrada += ambiente;
        sEntrada += u'|';
        if (idNFe.size() > 34 && idNFe.at(34) == u'9' && FisDFeUtil::ExtrairTipoEmissaoChaveAcesso(AChaveNFe) == 9) {
            int ano = 0, mes = 0, dia = 0;
            DecodeDate(DataHoraEmissao, ano, mes, dia);
            sEntrada += FisUtil::IntToStrZero(dia, 2) + u'|' + Valor(ValorTotalNF) + u'|' +
                        Hex(DigestValue, minusculo) + u'|';
        }
    } else {
        const QString cDest = Destinatario.trimmed();
        const QString dhEmi = pcnAuxiliar::DateTimeTodh(DataHoraEmissao) +
                              pcnConversao::GetUTC(pcnConversao::CUFtoUF(CUF), DataHoraEmissao);
        sEntrada = QStringLiteral("chNFe=") + idNFe + QStringLiteral("&nVersao=100&tpAmb=") + ambiente;
        if (!cDest.isEmpty())
            sEntrada += QStringLiteral("&cDest=") + cDest;
        sEntrada += QStringLiteral("&dhEmi=") + Hex(dhEmi, minusculo) + QStringLiteral("&vNF=") + Valor(ValorTotalNF) +
                    QStringLiteral("&vICMS=") + Valor(ValorTotalICMS) + QStringLiteral("&digVal=") +
                    Hex(DigestValue, minusculo) + QStringLiteral("&cIdToken=");
    }

    const QString cHashQRCode = FisUtil::AsciiToHex(
        CertStore::Resumo("sha1", ToCp1252(sEntrada + cIdCSC + cCSC)));

    if (versao2) {
        QString url;
        url.reserve(urlUF.size() + 3 + sEntrada.size() + cIdCSC.size() + 1 + cHashQRCode.size());
        url += urlUF;
        if (!urlUF.contains(QLatin1String("?p=")))
            url += QLatin1String("?p=");
        url += sEntrada;
        url += cIdCSC;
        url += u'|';
        url += cHashQRCode;
        return url;
    }
    return urlUF + (urlUF.contains(u'?') ? u'&' : u'?') + sEntrada + cIdCSC + QStringLiteral("&cHashQRCode=") +
           cHashQRCode;
}

} // namespace NFCeQRCode
