// The NFC-e QR Code text (versions 1 and 2, online and offline issue) with
// its SHA-1 hash over the taxpayer's security code (CSC), and the QR Code
// version a layout version allows. The CSC itself never appears in the text.
// The NF-e component's GetURLQRCode reads the state's address from the
// services table and calls MontarURLQRCode with the CSC still scrambled.
//
//   QString qr = NFCeQRCode::MontarURLQRCode(
//       "https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx", pcnConversao::veqr200, 43,
//       pcnConversao::taProducao, chave, "", dhEmi, Currency(150), Currency(0), digestValue,
//       "000001", csc);
//   // ".../NFCE-COM.aspx?p=<44 digits>|2|1|1|<40 hex digits>"
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/codes/codes_nfe_layout.h"
#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"

#include <QByteArrayView>
#include <QString>

namespace NFCeQRCode {

// veqr000 for layouts 2.00 to 3.10; otherwise veqr100 when veqr000 or
// veqr100 is configured, else the configured version.
pcnConversao::TpcnVersaoQrCode AjustarVersaoQRCode(pcnConversao::TpcnVersaoQrCode AVersaoQRCode,
                                                   pcnConversao::TpcnVersaoDF AVersaoXML);

// The QR Code text on the state's address `urlUF`. `IdCSC` is read as an
// integer (0 when not numeric); an empty CSC is replaced by a digit text
// derived from the key and the identifier.
QString MontarURLQRCode(const QString &urlUF, pcnConversao::TpcnVersaoQrCode Versao, int CUF,
                        pcnConversao::TpcnTipoAmbiente TipoAmbiente, const QString &AChaveNFe,
                        const QString &Destinatario, TDateTime DataHoraEmissao, Currency ValorTotalNF,
                        Currency ValorTotalICMS, const QString &DigestValue, const QString &IdCSC,
                        const QString &CSC);
// The same with the CSC as TGeralConfNFe holds it, scrambled under `chave`:
// it is unscrambled only into the hashed bytes, wiped once hashed.
QString MontarURLQRCode(const QString &urlUF, pcnConversao::TpcnVersaoQrCode Versao, int CUF,
                        pcnConversao::TpcnTipoAmbiente TipoAmbiente, const QString &AChaveNFe,
                        const QString &Destinatario, TDateTime DataHoraEmissao, Currency ValorTotalNF,
                        Currency ValorTotalICMS, const QString &DigestValue, const QString &IdCSC,
                        QByteArrayView CSCEmbaralhado, QByteArrayView chave);

} // namespace NFCeQRCode
