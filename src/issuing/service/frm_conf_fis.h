// TfrmConfFIS: the issuing service and the fiscal-document settings. Its
// controls are value members named after the settings window's controls
// (TControlesConfFIS), read at the moment of use; creating it reads the
// settings file into them and applies them to the data module's NF-e
// component. Its operations are thin calls of the roads (builder/build_road.h,
// send/*.h: plain functions over a TContextoEmissao it holds over itself):
// an NFC-e built from a stored sale, signed, validated, sent, printed,
// recorded in NFCE_CAPA and logged in NFCE_LOTE; an NF-e from a stored
// note (ARQ_SAI) the same way; issued documents cancelled, queried,
// e-mailed, reprinted, a sale's number voided.
//
//   TfrmConfFIS conf(*dmConexao, programa + "/vnFiscor.ini", programa);
//   frmConfFIS = &conf;
//   if (conf.fEnviaNFCE(codigo, false, QString(), 0, QString()))
//       chave = conf.vChaveEnvidada;                 // "3524..." (44 digits)
//   conf.fEnviaNFe(123, false, QString(), 0, QString());   // note "000123": PROTO, OBS "P"
#pragma once

#include "issuing/conf/road_context.h"
#include "issuing/conf/value_controls.h"
#include "issuing/issuing_service.h"

#include <QString>

#include <memory>

class TdmConexao;
class TFisMailSmtp;
class TFisNFe;
class TFisNFeDANFEFR;

class TfrmConfFIS : public TIssuingService, public TControlesConfFIS, public TFigurasDocumento {
public:
    // Runs FormCreate: the choice lists, LerConfiguracao, SOAP envelopes saved.
    // arquivoIni is the program's settings file, pastaPrograma the program
    // folder (the default Logs and Schemas folders lie under it).
    TfrmConfFIS(TdmConexao &dm, TFisNFeDANFEFR &danfe, QString arquivoIni, QString pastaPrograma);
    // The same over the data module's own receipt component (fisDanfe).
    TfrmConfFIS(TdmConexao &dm, QString arquivoIni, QString pastaPrograma);
    ~TfrmConfFIS() override;
    TfrmConfFIS(const TfrmConfFIS &) = delete;
    TfrmConfFIS &operator=(const TfrmConfFIS &) = delete;

    // --- the issuing service
    bool fEnviaNFCE(int nNota, bool contigencia, const QString &xml, int nrNota, const QString &chaveNFe) override;
    bool fConsultaNFCE(int nNota, const QString &vChave) override;
    bool fEnviaEmail(int nNota) override;
    bool fImprimeDande(int nNota) override;
    bool fImprimeDandeNFe(int nNota) override;
    void ShowModal() override;
    // Issues the NF-e of the ARQ_SAI note nNota, as fEnviaNFCE does an NFC-e;
    // the authorisation goes into the note's PROTO and OBS "P".
    bool fEnviaNFe(int nNota, bool contigencia, const QString &xml, int nrNota, const QString &chaveNFe);
    // The cancellation event of the authorised NFC-e of row nNota, or of the
    // NF-e numbered nNota: false without a key or when the justification was
    // abandoned; true once sent. Raises the errors of the send.
    bool fCancelaNFCE(int nNota) override;
    bool fDescartaNFCE(int nNota) override;
    bool fCancelaNFe(int nNota);
    // The authorisation protocol of the last NF-e fEnviaNFe authorised; empty
    // when the last send authorised none.
    const QString &ProtocoloNFe() const { return FEmissao.protocoloNFe; }
    // The protocol query of the NF-e numbered nNota; false with "Chave NFE não
    // encontrada!" without a key. Raises the errors of the query.
    bool fConsultaNFe(int nNota);
    // E-mails the NF-e numbered nNota (its stored XML and DANFE PDF) to the
    // note's customer, as fEnviaEmail an NFC-e; a note without XML or
    // customer is told, as every failure ("Erro ao Enviar E-mail: ...").
    bool fEnviaEmailNFe(int nNota);

    // An item's share of a note-level amount: tProd x tValor / tVenda,
    // rounded to the cent with ties to the even cent.
    static double fCalculaRateio(double tVenda, double tProd, double tValor);

    // --- settings
    void FormCreate();
    void LerConfiguracao();
    void GravarConfiguracao();
    // "SALVAR CONFIGURAÇÃO": GravarConfiguracao, then LerConfiguracao.
    void btnSalvarConfigClick();

    const QString &ArquivoIni() const { return FArquivoIni; }
    // What the settings window works on: the NF-e component the settings
    // apply to, the receipt component and the program folder.
    TFisNFe &FisNFe() const;
    TFisNFeDANFEFR &Danfe() const { return FDanfe; }
    const QString &PastaPrograma() const { return FPastaPrograma; }

    // The mail component (host the loopback, port 25, no SSL or TLS, 3
    // attempts, UTF-8); configured from the e-mail controls at each send.
    std::unique_ptr<TFisMailSmtp> FisMail;

    // What the roads work on: this service's data module, components,
    // controls, issuer and figures.
    TContextoEmissao &Emissao() { return FEmissao; }

private:
    TdmConexao &FDm;
    TFisNFeDANFEFR &FDanfe;
    QString FArquivoIni;
    QString FPastaPrograma;
    TContextoEmissao FEmissao;
};
