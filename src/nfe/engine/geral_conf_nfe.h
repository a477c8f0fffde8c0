// TGeralConfNFe: the general settings of the NF-e component: document model
// and layout version, the QR Code version and the taxpayer's security code
// (CSC) of the NFC-e with its identifier, and the document writer's options.
// The CSC is a secret: held scrambled in memory, never logged.
//
//   conf.Geral().SetModeloDF(pcnConversao::moNFCe);   // ModeloDFCodigo() 65
//   conf.Geral().SetIdCSC("1");                       // IdCSC() "000001"
//   conf.Geral().SetCSC(" SEU-CODIGO ");              // CSC() "SEU-CODIGO"
#pragma once

#include "dfe/geral_conf.h"
#include "fiscal/codes/codes_nfe_layout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace pcnConversao {
enum TForcarGeracaoTag : int;
}

class TGeralConfNFe : public TGeralConf {
public:
    explicit TGeralConfNFe(TConfiguracoes &AConfiguracoes);

    pcnConversao::TpcnModeloDF ModeloDF() const { return FModeloDF; }
    // Also sets ModeloDFCodigo.
    void SetModeloDF(pcnConversao::TpcnModeloDF value);
    // 55 or 65.
    int ModeloDFCodigo() const { return FModeloDFCodigo; }

    pcnConversao::TpcnVersaoDF VersaoDF = pcnConversao::ve400;
    bool AtualizarXMLCancelado = false;

    const QString &IdCSC() const { return FIdCSC; }
    // A changed value is stored read as an integer (0 when not numeric) with
    // six digits.
    void SetIdCSC(const QString &value);
    // The clear value.
    QString CSC() const;
    // The value as held: its UTF-8 bytes scrambled by FisUtil::StrCrypt
    // under ChaveCSC(), for a reader that unscrambles it only where it is
    // used (the QR Code's hash).
    QByteArrayView CSCEmbaralhado() const { return FCSC; }
    QByteArrayView ChaveCSC() const { return FK; }
    // A changed value is stored trimmed.
    void SetCSC(const QString &value);

    pcnConversao::TpcnVersaoQrCode VersaoQRCode = pcnConversao::veqr200;
    bool CamposFatObrigatorios = true;
    pcnConversao::TForcarGeracaoTag ForcarGerarTagRejeicao938;

private:
    pcnConversao::TpcnModeloDF FModeloDF = pcnConversao::moNFe;
    int FModeloDFCodigo = 55;
    QString FIdCSC;
    QByteArray FCSC;  // scrambled
    QByteArray FK;    // its key
};
