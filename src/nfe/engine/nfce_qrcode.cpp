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
#include "fiscal/util/str_crypt.h"
#include "platform/certstore/digest.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cstring>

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

// The decimal digits of n appended to s.
void AcrescentarNumero(QString &s, int n)
{
    char digitos[16];
    const std::to_chars_result r = std::to_chars(digitos, digitos + sizeof digitos, n);
    s += QLatin1String(digitos, r.ptr - digitos);
}

// The Windows-1252 bytes of texto appended to bytes: ASCII as it is, any
// other text through the codec.
void AcrescentarCp1252(QVarLengthArray<char, 512> &bytes, QStringView texto)
{
    const qsizetype antes = bytes.size();
    bytes.resize(antes + texto.size());
    char *d = bytes.data() + antes;
    for (const QChar c : texto) {
        if (c.unicode() >= 0x80) {
            bytes.resize(antes);
            const QByteArray cp1252 = ToCp1252(texto.toString());
            bytes.append(cp1252.constData(), cp1252.size());
            return;
        }
        *d++ = char(c.unicode());
    }
}

// The bytes as upper-case hexadecimal digits appended to s.
void AcrescentarHex(QString &s, const unsigned char *bytes, int tamanho)
{
    static constexpr char16_t digitos[] = u"0123456789ABCDEF";
    const qsizetype antes = s.size();
    s.resize(antes + 2 * tamanho);
    QChar *d = s.data() + antes;
    for (int i = 0; i < tamanho; ++i) {
        *d++ = QChar(digitos[bytes[i] >> 4]);
        *d++ = QChar(digitos[bytes[i] & 0x0F]);
    }
}

// The address holds "?p=": each "?" looked at, found by the library's
// character search.
bool TemParametroP(QStringView url)
{
    for (qsizetype i = url.indexOf(u'?'); i >= 0; i = url.indexOf(u'?', i + 1))
        if (url.sliced(i + 1).startsWith(u"p="))
            return true;
    return false;
}

// The QR Code text; `anexarCSC(entrada, idNFe, idCSC)` appends the CSC's
// Windows-1252 bytes to the hashed ones.
template <typename AnexarCSC>
QString Montar(const QString &urlUF, pcnConversao::TpcnVersaoQrCode Versao, int CUF,
               pcnConversao::TpcnTipoAmbiente TipoAmbiente, const QString &AChaveNFe, const QString &Destinatario,
               TDateTime DataHoraEmissao, Currency ValorTotalNF, Currency ValorTotalICMS, const QString &DigestValue,
               const QString &IdCSC, AnexarCSC anexarCSC)
{
    const bool versao2 = Versao == pcnConversao::veqr200;
    const QString idNFe = FisDFeUtil::LimparChave(AChaveNFe);
    const QString ambiente = pcnConversao::TpAmbToStr(TipoAmbiente);
    const bool minusculo = HexMinusculo(CUF);
    const int idCSC = StrToIntDef(IdCSC, 0);

    // The text is written once, in its place: the address, the fields and
    // the CSC identifier, which are also what is hashed (with the CSC), then
    // the hash. Each piece is made only where the version and the issue put
    // it in the text; the emission type is read only when its digit is a 9.
    QString url;
    url.reserve(urlUF.size() + 320);
    url += urlUF;
    if (versao2) {
        if (!TemParametroP(urlUF))
            url += u"?p=";
    } else {
        url += urlUF.contains(u'?') ? u'&' : u'?';
    }
    const qsizetype inicioEntrada = url.size();
    if (versao2) {
        url += idNFe;
        url += u"|2|";
        url += ambiente;
        url += u'|';
        if (idNFe.size() > 34 && idNFe.at(34) == u'9' && FisDFeUtil::ExtrairTipoEmissaoChaveAcesso(AChaveNFe) == 9) {
            int ano = 0, mes = 0, dia = 0;
            DecodeDate(DataHoraEmissao, ano, mes, dia);
            url += FisUtil::IntToStrZero(dia, 2) + u'|' + Valor(ValorTotalNF) + u'|' + Hex(DigestValue, minusculo) +
                   u'|';
        }
        AcrescentarNumero(url, idCSC);
    } else {
        const QString cDest = Destinatario.trimmed();
        const QString dhEmi = pcnAuxiliar::DateTimeTodh(DataHoraEmissao) +
                              pcnConversao::GetUTC(pcnConversao::CUFtoUF(CUF), DataHoraEmissao);
        url += QStringLiteral("chNFe=") + idNFe + QStringLiteral("&nVersao=100&tpAmb=") + ambiente;
        if (!cDest.isEmpty())
            url += QStringLiteral("&cDest=") + cDest;
        url += QStringLiteral("&dhEmi=") + Hex(dhEmi, minusculo) + QStringLiteral("&vNF=") + Valor(ValorTotalNF) +
               QStringLiteral("&vICMS=") + Valor(ValorTotalICMS) + QStringLiteral("&digVal=") +
               Hex(DigestValue, minusculo) + QStringLiteral("&cIdToken=") + FisUtil::IntToStrZero(idCSC, 6);
    }

    // The hash of the text from the fields on, followed by the CSC, in
    // Windows-1252; the bytes are wiped once hashed.
    QVarLengthArray<char, 512> entrada;
    AcrescentarCp1252(entrada, QStringView(url).mid(inicioEntrada));
    anexarCSC(entrada, idNFe, idCSC);
    unsigned char hash[CertStore::kResumoMaximo];
    const int tamanhoHash = CertStore::Resumo("sha1", entrada.constData(), entrada.size(), hash);
    explicit_bzero(entrada.data(), std::size_t(entrada.size()));

    url += versao2 ? QLatin1String("|") : QLatin1String("&cHashQRCode=");
    AcrescentarHex(url, hash, tamanhoHash);
    return url;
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
    return Montar(urlUF, Versao, CUF, TipoAmbiente, AChaveNFe, Destinatario, DataHoraEmissao, ValorTotalNF,
                  ValorTotalICMS, DigestValue, IdCSC,
                  [&](QVarLengthArray<char, 512> &entrada, const QString &idNFe, int idCSC) {
                      AcrescentarCp1252(entrada, CSC.isEmpty() ? CSCSubstituto(idNFe, idCSC) : CSC);
                  });
}

QString MontarURLQRCode(const QString &urlUF, pcnConversao::TpcnVersaoQrCode Versao, int CUF,
                        pcnConversao::TpcnTipoAmbiente TipoAmbiente, const QString &AChaveNFe,
                        const QString &Destinatario, TDateTime DataHoraEmissao, Currency ValorTotalNF,
                        Currency ValorTotalICMS, const QString &DigestValue, const QString &IdCSC,
                        QByteArrayView CSCEmbaralhado, QByteArrayView chave)
{
    return Montar(urlUF, Versao, CUF, TipoAmbiente, AChaveNFe, Destinatario, DataHoraEmissao, ValorTotalNF,
                  ValorTotalICMS, DigestValue, IdCSC,
                  [&](QVarLengthArray<char, 512> &entrada, const QString &idNFe, int idCSC) {
                      if (CSCEmbaralhado.isEmpty()) {
                          AcrescentarCp1252(entrada, CSCSubstituto(idNFe, idCSC));
                          return;
                      }
                      const qsizetype antes = entrada.size(), n = CSCEmbaralhado.size();
                      entrada.resize(antes + n);
                      char *claro = entrada.data() + antes;
                      FisUtil::StrCrypt(CSCEmbaralhado, chave, claro);
                      // ASCII bytes are their own Windows-1252; any other
                      // text is decoded and written through the codec.
                      if (std::all_of(claro, claro + n, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                          return;
                      QString texto = QString::fromUtf8(claro, n);
                      explicit_bzero(claro, std::size_t(n));
                      entrada.resize(antes);
                      AcrescentarCp1252(entrada, texto);
                      texto.fill(u'\0');
                  });
}

} // namespace NFCeQRCode
