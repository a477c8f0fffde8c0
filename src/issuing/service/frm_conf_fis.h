// TfrmConfFIS: the issuing service and the fiscal-document settings. Its
// controls are value members named after the settings window's controls,
// read at the moment of use; creating it reads the settings file into them
// and applies them to the data module's NF-e component. It builds an
// NFC-e from a stored sale, signs, validates and sends it, prints the
// receipt, records the result in NFCE_CAPA and logs the send in NFCE_LOTE;
// it issues an NF-e from a stored note (ARQ_SAI) the same way, and cancels,
// queries and e-mails issued documents.
//
//   TfrmConfFIS conf(*dmConexao, programa + "/vnFiscor.ini", programa);
//   frmConfFIS = &conf;
//   if (conf.fEnviaNFCE(codigo, false, QString(), 0, QString()))
//       chave = conf.vChaveEnvidada;                 // "3524..." (44 digits)
//   conf.fEnviaNFe(123, false, QString(), 0, QString());   // note "000123": PROTO, OBS "P"
#pragma once

#include "fiscal/core/date_time.h"
#include "issuing/conf/value_controls.h"
#include "issuing/issuing_service.h"
#include "issuing/send/send_answers.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class TdmConexao;
class TFisMailSmtp;
class TFisNFe;
class TFisNFeDANFEFR;
class TMemIniFile;
class TNFe;
class TZQuery;
struct TContextoNFCe;
struct TNumeroNFCe;
struct TVendaNFCe;

class TfrmConfFIS : public TIssuingService {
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
    const QString &ProtocoloNFe() const { return FProtocoloNFe; }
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

    // --- figures of the last built document
    QString modelo;        // "65"
    QString serie;         // decimal, no leading zeros
    uint32_t numero = 0;   // nNF
    int tpPgto = 0;        // 0 cash, 1 term
    double vBaseICMS = 0, vlrICMS = 0, vlrPIS = 0, vlrCPFINS = 0;

    // --- the controls (Certificado, Geral, WebService, Proxy, Arquivos, Email, DANFE)
    TValueCombo cbSSLLib, cbCryptLib, cbHttpLib, cbXmlSignLib;
    TValueEdit edtCaminho, edtSenha, edtNumSerie;
    TValueCheck cbxAtualizarXML, cbxExibirErroSchema, cbxRetirarAcentos, ckSalvar;
    TValueEdit edtFormatoAlerta, edtIdToken, edtToken, edtPathLogs, edtPathSchemas;
    TValueCombo cbVersaoDF;
    TValueCombo cbUF, rgTipoAmb, cbSSLType;
    TValueCheck cbxVisualizar, cbxSalvarSOAP, cbxAjustarAut;
    TValueEdit edtAguardar, edtTentativas, edtIntervalo;
    TValueSpin seTimeOut;
    TValueEdit edtArquivoCA; // CAs trusted besides the system's (PEM)
    TValueEdit edtProxyHost, edtProxyPorta, edtProxyUser, edtProxySenha;
    TValueCheck cbxSalvarArqs, cbxPastaMensal, cbxAdicionaLiteral, cbxEmissaoPathNFe, cbxSalvaPathEvento,
        cbxSepararPorCNPJ, cbxSepararPorModelo;
    TValueEdit edtPathNFe, edtPathCan, edtPathInu, edtPathDPEC, edtPathCCe, edtPathEvento;
    TValueEdit edtSmtpHost, edtSmtpPort, edtSmtpUser, edtSmtpPass, edtEmailAssunto;
    TValueCheck cbEmailSSL;
    TValueMemo mmEmailMsg;
    TValueCombo rgTipoDanfe;
    TValueEdit edtLogoMarca, edModImpressao, edModImpressaoNFe;

    const QString &ArquivoIni() const { return FArquivoIni; }
    // What the settings window works on: the NF-e component the settings
    // apply to, the receipt component and the program folder.
    TFisNFe &FisNFe() const;
    TFisNFeDANFEFR &Danfe() const { return FDanfe; }
    const QString &PastaPrograma() const { return FPastaPrograma; }

    // The mail component (host the loopback, port 25, no SSL or TLS, 3
    // attempts, UTF-8); configured from the e-mail controls at each send.
    std::unique_ptr<TFisMailSmtp> FisMail;

private:
    friend class TfrmConfFISTeste;  // the tests reach the builder directly

    // False when the build failed; FCausaMontagem then says why. With
    // `emissao`, the document takes that emission time (a note printed in
    // contingency built again under its key).
    bool fGerarNFCe(int NumNFe, bool contigencia, std::optional<TDateTime> emissao = std::nullopt);
    // The document of the sale (row NumNFe) with its reserved number: built,
    // written back; false on failure.
    bool fMontaNFCe(const TVendaNFCe &venda, int NumNFe, bool contigencia, const TNumeroNFCe &num,
                    std::optional<TDateTime> emissao);
    // What the build takes from the service: issuer, number, clock, environment.
    TContextoNFCe fContextoNFCe(const TNumeroNFCe &num, bool contigencia) const;
    // The NF-e of note NumNFe into the list; false when it failed (FCausaMontagem says why).
    bool fGerarNFe(int NumNFe, bool contigencia);
    // The emission time of a sale's earlier signed document when it was
    // printed in contingency (tpEmis 9): the sale is built again under that
    // key. None for another document or none.
    std::optional<TDateTime> fEmissaoContingencia(const QString &xmlAnterior);
    // The road's shared steps: the build failure's message; sign and
    // validate (false, with the message, on failure); the refusal's reason.
    void pMostraFalhaMontagem();
    bool fAssinaValida();
    // Why a send came to nothing beyond the document's own answer: the batch
    // refused, or no answer for the document (the receipt query's reason, else
    // the transport's error). Empty when the document was answered, so that no
    // success text of the batch follows a failure.
    QString fMotivoRecusa(const QString &erroEnvio) const;
    // After a 204 (a document under this key at the authority) the key is
    // queried: the authority holds this document, or the earlier attempt's
    // signed XML given (the same digest) -- its protocol is then merged and
    // the document is authorised; it holds another document; or the query
    // told neither.
    enum class TDuplicidade { Nossa, Outra, Indefinida };
    TDuplicidade fResolveDuplicidade(const QString &xmlAnterior);
    // The key of the listed document queried with its digest checked (no
    // other document's protocol merged); the digest the authority holds
    // under it, empty when it holds none or did not answer.
    QString fConsultaDigest();
    // The listed document sent in a batch of its own with the synchronous
    // answer. An answer lost after the send (no answer at all) is settled
    // at once by a protocol query, and a 204 by the duplicate's query: what
    // the authority holds under the key says which.
    struct TEnvioNota {
        QString erro;               // the send's error text, empty when it was answered
        bool semResposta = false;   // no answer: settled by the query
        TConsultaPerdida consulta = TConsultaPerdida::SemResposta;
        TDuplicidade duplicidade = TDuplicidade::Indefinida;   // after a 204 or a lost answer
    };
    TEnvioNota fTransmite(const QString &lote, const QString &xmlAnterior);
    // The box of what became of the sent note where the authority's text
    // does not say it (452, 776, a lost answer settled); empty otherwise.
    // `situacao`: where the note stays when it is not authorised.
    QString fMensagemDoEnvio(const TEnvioNota &envio, const QString &situacao) const;
    // NFCE_LOTE's RETORNO of a send: the answer's reason, or the query's
    // after a lost answer.
    QString fRetornoDoEnvio(const TEnvioNota &envio) const;
    // The send log's row of a number the authority holds another document
    // under, and the number the document goes on with.
    void pGravaNumeroUsado(int nNota, const QString &usado, const QString &motivo);
    // Sends again after a number found used (a bounded number of times).
    static constexpr int kReenviosMaximos = 5;
    int FReenvios = 0;
    // The signed XML of the sale's earlier attempt (it has a number and a
    // stored file); empty when none.
    QString fXmlAnterior(int nNota);
    // The sale gives up its number: the next build reserves the next one.
    void pLiberaNumeroNFCe(int nNota);
    // The note moves to the next free number, its items with it; the number.
    int fRenumeraNFe(int nNota);
    // A cancellation sent: whether the batch was processed (128), its reason,
    // and the registered event's protocol and time.
    struct TCancelamento {
        bool enviado = false;
        bool processado = false;
        bool registrado = false;
        QString motivo, nProt;
        QDateTime dhRegEvento;
    };
    TCancelamento fEnviaCancelamento(const QString &chave, const QString &protocolo);
    // The row's cancellation (when registered) and the log row (when processed).
    void pGravaCancelamento(const QString &tabela, const QString &condicao,
                            const std::function<void(TZQuery &)> &ligaLinha, const TCancelamento &c, int nNota);
    void pConfigurarEmail();
    // The stored document camXml to the e-mail of customer `cliente`
    // (ARQCLIC), with the PDF of its kind; the success told. Raises what fails.
    void pEnviaEmailDocumento(const QString &camXml, int cliente);
    // PROTO, OBS "P", CAM_XML, CHAVE_NF and STATUS_NF of the ARQ_SAI note.
    void pGravaProtocoloNFe(int nNota, const QString &status, const QString &chave);
    int fGeraLote();
    void pGravaNumNFe();
    // Writes the outcome of a send into the NFCE_CAPA row (the columns of a
    // new document, or only the answer's for a resend) with its status.
    void pGravaResultado(int nNota, bool novo, const QString &status, const QString &chave);
    // A row of the send and cancellation log NFCE_LOTE, dated now.
    void pGravaLote(int nNota, const QString &comando, const QString &retorno);

    // The template and the preview switch into the receipt component, then
    // the print of the list; the preview is off again afterwards.
    void pImprimir(const QString &modelo, bool preview);
    // The receipt or DANFE that did not print: "ERRO AO IMPRIMIR " and the
    // document, the printer and the cause.
    void pMostraErroImpressao(const QString &documento, const QString &erro) const;
    // The template of the document's own kind: the NF-e's DANFE (model 55),
    // else the NFC-e's receipt.
    QString fModeloDoDocumento(const TNFe &nfe) const;
    // Reprints the stored document at camXml (none: nothing) on the template modelo.
    void pReimprimir(const QString &camXml, const QString &modelo);
    // The receipt after a send: printed, or, with no printer to print on,
    // written as PDF under PathPDF. The PDF's path; empty when printed.
    QString pImprimirRecibo();

    TdmConexao &FDm;
    TFisNFeDANFEFR &FDanfe;
    QString FProtocoloNFe;
    // Why the last fGerarNFCe failed, one cause a line; empty after a success.
    QString FCausaMontagem;
    QString FArquivoIni;
    QString FPastaPrograma;
};
