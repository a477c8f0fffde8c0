// NotaFiscal: one NF-e or NFC-e of the NF-e component's document list. It
// owns the document model with its XML writer and reader, and keeps the XML
// last generated or loaded (XMLOriginal, always in UTF-8 form: under a
// declaration naming UTF-8, the UTF-8 bytes one character each), the signed
// XML, the file the document is stored under and the last validation errors.
// The list (TNotasFiscais) creates the documents.
//
//   NotaFiscal &nf = fisNFe.NotasFiscais()->Add();
//   nf.NFe().Ide.nNF = 1523;            // ... filled by the caller
//   nf.Assinar();                       // generated, signed, QR Code (NFC-e), stored
//   nf.Validar();                       // raises EFisNFeException when invalid
//   nf.XMLAssinado();                   // "<?xml ...?><NFe ...>...<Signature ...></NFe>"
//   nf.GravarXML();                     // <folder>/<44-digit key>-nfe.xml
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class TNFe;
class TNotasFiscais;
class TFisNFe;
class TConfiguracoesNFe;
namespace pcnNFeW {
class TNFeW;
}
namespace pcnNFeR {
class TNFeR;
}

class NotaFiscal {
public:
    // A new document with the presets of the collection's configuration
    // (model, layout version, environment, emission type, outgoing, paid at
    // sight, "FisNFe" as issuing program, Brazil in both addresses).
    explicit NotaFiscal(TNotasFiscais &Collection);
    ~NotaFiscal();
    NotaFiscal(const NotaFiscal &) = delete;
    NotaFiscal &operator=(const NotaFiscal &) = delete;

    TNFe &NFe() const { return *FNFe; }
    TConfiguracoesNFe &Configuracoes() const;
    TNotasFiscais &Collection() const { return FCollection; }

    // Builds the XML from the model (writer options from the configuration)
    // and returns XMLOriginal; alerts go to Alertas and are no failure.
    QString GerarXML();
    // Checks the certificate against the issuer (unless the facade has a
    // before-signing handler), generates, signs "infNFe", reads the
    // signature values back into the model and, for an NFC-e, adds the QR
    // Code supplement and generates again (still signed); then stores the
    // signed XML when the file settings say so.
    void Assinar();
    // Schema validation of the signed XML (else of XMLOriginal); raises
    // EFisNFeException with ErroValidacao, or ErroValidacaoCompleto when
    // Geral.ExibirErroSchema is on.
    void Validar();
    // Loads a document's XML into the model; always true.
    bool LerXML(const QString &AXML);
    // Stores XMLOriginal (generated first when empty) under
    // CalcularNomeArquivoCompleto of the arguments and remembers it in NomeArq.
    bool GravarXML(const QString &NomeArquivo = QString(), const QString &PathArquivo = QString());
    // XMLOriginal's bytes (generated first when empty) replace the stream's content.
    bool GravarStream(QByteArray &AStream);

    // NumID + "-nfe.xml"; EFisNFeException when the model has no Id.
    QString CalcularNomeArquivo() const;
    // The document folder of the file settings, with delimiter.
    QString CalcularPathArquivo() const;
    // Folder + name: an empty name is CalcularNomeArquivo; a name with a
    // folder of its own is taken as it is; an empty folder is
    // CalcularPathArquivo.
    QString CalcularNomeArquivoCompleto(QString NomeArquivo = QString(), QString PathArquivo = QString()) const;

    // Prints through the component's linked receipt component.
    void Imprimir();
    // E-mails the document XML (attachment NumID + "-nfe.xml") through the
    // component's linked mail component, with the further attachments.
    void EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem, bool EnviaPDF,
                     const QStringList &sCC = QStringList(), const QStringList &Anexos = QStringList(),
                     const QStringList &sReplyTo = QStringList());

    // The XML in UTF-8 form. Setting it from any text puts the UTF-8
    // declaration in front when the text has none naming UTF-8, and sets
    // XMLAssinado to the same text when it holds a Signature element, else
    // empties it.
    const QString &XMLOriginal() const { return FXMLOriginal; }
    void SetXMLOriginal(const QString &AValue);
    const QString &XML() const { return FXMLOriginal; }
    // The signed XML; reading it while it is empty signs the document first.
    const QString &XMLAssinado();

    // Full path of the document's file; empty until stored or loaded.
    const QString &NomeArq() const { return FNomeArq; }
    void SetNomeArq(const QString &AValue) { FNomeArq = AValue; }
    // The writer's alert lines of the last generation, each ended by CR LF.
    const QString &Alertas() const { return FAlertas; }
    const QString &ErroValidacao() const { return FErroValidacao; }
    const QString &ErroValidacaoCompleto() const { return FErroValidacaoCompleto; }

    // From the authorisation protocol: its code and reason; confirmed and
    // processed by the component's status classes.
    int cStat() const;
    QString Msg() const;
    bool Confirmada() const;
    bool Processada() const;
    // The digits of the document's Id: its access key.
    QString NumID() const;

private:
    TFisNFe &FisNFe() const;
    // GerarXML; with apenasFinal, only what follows infNFe is written again
    // (TNFeW::GerarXmlFinal).
    QString Gerar(bool apenasFinal);
    // What Gerar writes, alerts and default name kept, not yet XMLOriginal.
    QString Escrever(bool apenasFinal);

    TNotasFiscais &FCollection;
    // The model first: the writer and reader are bound to it.
    std::unique_ptr<TNFe> FNFe;
    std::unique_ptr<pcnNFeW::TNFeW> FNFeW;
    std::unique_ptr<pcnNFeR::TNFeR> FNFeR;

    QString FXMLOriginal;
    QString FXMLAssinado;
    QString FNomeArq;
    QString FAlertas;
    QString FErroValidacao;
    QString FErroValidacaoCompleto;
    // The UTF-8 bytes (FisUtil::Utf8Bytes) of the text FBytesDe, kept when
    // signing had them for less than a conversion; Validar uses them while
    // the signed XML is still that text.
    QString FBytesDe;
    QByteArray FBytesAssinado;
};
