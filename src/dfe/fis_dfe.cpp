/*
 * Builds the base component and carries out its schema lookup, XML saving, error reporting and
 * e-mail. Inicializar must run before anything that reads the configuration, since the save folder
 * and the schema folder come from it. Gravar sends its failures through GerarException, which
 * offers them to the log hook and raises them only if the hook declines; the schema search and
 * EnviarEmail raise theirs directly. The schema file list is cached between calls and tied to the
 * folder it was read from.
 */
#include "dfe/fis_dfe.h"

#include "dfe/fis_integrador.h"
#include "dfe/fis_mail.h"
#include "fiscal/xml/dfe_exception.h"
#include "fiscal/util/fis_util_encoding.h"
#include "fiscal/util/fis_util_file.h"
#include "fiscal/util/fis_util_number.h"
#include "fiscal/util/fis_util_xml.h"

#include <QDir>

namespace {

const QString kDeclaracaoUTF8 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

} // namespace

TFisDFe::TFisDFe(TComponent *AOwner, bool AInicializar) : TFisComponent(AOwner)
{
    if (AInicializar)
        Inicializar();
}

TFisDFe::~TFisDFe()
{
    FSSL.reset();
    FListaDeSchemas.clear();
    FConfiguracoes.reset();
    FIniParams.Clear();
}

void TFisDFe::Inicializar()
{
    // An existing configuration marks the work as done, so a second call changes neither settings
    // nor hooks.
    if (FConfiguracoes)
        return;
    FConfiguracoes = CreateConfiguracoes();
    FConfiguracoes->SetName(QStringLiteral("Configuracoes"));
    FConfiguracoes->SetSubComponent(true);
    FMAIL = nullptr;
    FIntegrador = nullptr;
    FListaDeSchemas.clear();
    FPathDeSchemas.clear();
    // The configuration holds no copy of the facade's settings: it set them
    // in the facade as it was given them.
    FSSL->NameSpaceURI = GetNameSpaceURI();

    OnGerarLog = nullptr;
    OnTransmit = nullptr;
    OnTransmitError = nullptr;

    // Named after the override file, but never read from or written to it.
    FIniParams.Rename(FConfiguracoes->Arquivos().IniServicos(), false);
    FIniParamsCarregado = false;
    FURLsLidas.clear();
}

std::unique_ptr<TConfiguracoes> TFisDFe::CreateConfiguracoes()
{
    return std::make_unique<TConfiguracoes>(this);
}

void TFisDFe::SetMAIL(TFisMail *AValue)
{
    if (AValue == FMAIL)
        return;
    // The old component is told to forget this one before the link moves; the new one is then
    // asked to announce its removal, so that Notification can empty the pointer.
    if (FMAIL)
        FMAIL->RemoveFreeNotification(this);
    FMAIL = AValue;
    if (AValue)
        AValue->FreeNotification(this);
}

void TFisDFe::SetIntegrador(TFisIntegrador *AValue)
{
    if (AValue == FIntegrador)
        return;
    if (FIntegrador)
        FIntegrador->RemoveFreeNotification(this);
    FIntegrador = AValue;
    if (AValue)
        AValue->FreeNotification(this);
}

void TFisDFe::Notification(TComponent *AComponent, TOperation Operation)
{
    TFisComponent::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // By the class of the removed component, not by its identity.
    if (FMAIL && dynamic_cast<TFisMail *>(AComponent))
        FMAIL = nullptr;
    else if (FIntegrador && dynamic_cast<TFisIntegrador *>(AComponent))
        FIntegrador = nullptr;
}

bool TFisDFe::Gravar(const QString &NomeArquivo, const QString &ConteudoXML, const QString &aPath,
                     bool ConteudoEhUTF8)
{
    try {
        // "/tmp/a.xml" splits into "/tmp/" and "a.xml". Without a slash the position is -1, so the
        // whole name is the file and the folder stays empty for the fallbacks below.
        const qsizetype slash = NomeArquivo.lastIndexOf(u'/');
        const QString arquivo = NomeArquivo.mid(slash + 1);
        if (arquivo.isEmpty())
            throw EFisDFeException(QStringLiteral("Nome de arquivo não informado"));
        QString pasta = NomeArquivo.left(slash + 1);
        if (pasta.isEmpty())
            pasta = aPath;
        if (pasta.isEmpty())
            pasta = FConfiguracoes->Arquivos().PathSalvar();
        pasta = FisUtil::PathWithDelim(pasta);

        QString conteudo = ConteudoXML;
        conteudo.remove(QStringLiteral("<-><->"));
        // Text flagged as UTF-8 but not recognised as such by XmlEhUTF8 only gets the declaration
        // in front; all other text goes through ConverteXMLtoUTF8.
        if (ConteudoEhUTF8 && !FisUtil::XmlEhUTF8(conteudo))
            conteudo = kDeclaracaoUTF8 + conteudo;
        else
            conteudo = FisUtil::ConverteXMLtoUTF8(conteudo);

        if (!QDir().mkpath(pasta))
            throw EFisDFeException(QStringLiteral("Não foi possível criar a pasta: ") + pasta);
        FisUtil::WriteToTXT(pasta + arquivo, FisUtil::Utf8Bytes(conteudo), false, false, false);
        return true;
    } catch (const std::exception &e) {
        // Raises again with the cause attached, unless the log hook handles it; only then is the
        // false below reached.
        GerarException(QStringLiteral("Erro ao salvar."), &e);
        return false;
    }
}

QString TFisDFe::ExtrairVersaoNomeArquivoSchema(const QString &ArqSchema)
{
    const qsizetype p = ArqSchema.indexOf(FSeparadorVersao);
    if (p < 0)
        return QString();
    // For "nfe_v4.00.xsd" the separator is at 3, so the version starts at 5 and ends before ".xsd"
    // at 9, giving "4.00". A name without the separator gives an empty text.
    const qsizetype start = p + FSeparadorVersao.size();
    qsizetype end = ArqSchema.indexOf(QLatin1String(".xsd"), start);
    if (end < 0)
        end = ArqSchema.size() - 1;
    return ArqSchema.mid(start, end - start);
}

QString TFisDFe::VersaoSchemaDoubleToString(double AVersao)
{
    return AVersao > 0 ? FisUtil::FloatToString(AVersao, u'.', QStringLiteral("0.00")) : QString();
}

double TFisDFe::VersaoSchemaStringToDouble(const QString &AVersao)
{
    return FisUtil::StringToFloatDef(AVersao, 0);
}

QString TFisDFe::NomeServicoToNomeSchema(const QString &)
{
    return QString();
}

void TFisDFe::AchaArquivoSchema(const QString &NomeSchema, double &Versao, QString &ArqSchema)
{
    // An empty name returns before anything is reset, so the caller's Versao and ArqSchema keep
    // their values.
    if (NomeSchema.isEmpty())
        return;
    double melhor = 0;
    ArqSchema.clear();

    const QString pasta = FConfiguracoes->Arquivos().PathSchemas();
    // A changed folder drops the cached list. While the folder stays the same, a filled list is
    // reused and files added later are not seen.
    if (pasta != FPathDeSchemas) {
        FListaDeSchemas.clear();
        FPathDeSchemas = pasta;
    }
    if (FListaDeSchemas.isEmpty()) {
        FisUtil::FindFiles(FisUtil::PathWithDelim(pasta) + QStringLiteral("*.xsd"), FListaDeSchemas, false);
        // An empty result raises and leaves the list empty, so the next call searches the folder
        // again.
        if (FListaDeSchemas.isEmpty())
            throw EFisDFeException(QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n") + pasta);
        FListaDeSchemas.sort(Qt::CaseInsensitive);
    }

    // Version 3.1 looks for "nfe_v3.10.xsd", since the number is written with two decimals;
    // version 0 looks for plain "nfe.xsd".
    const QString exato = Versao != 0 ? NomeSchema + FSeparadorVersao + VersaoSchemaDoubleToString(Versao) +
                                            QStringLiteral(".xsd")
                                      : NomeSchema + QStringLiteral(".xsd");
    for (const QString &entrada : std::as_const(FListaDeSchemas)) {
        // Case folds one character to one: only a name as long can match.
        if (entrada.size() == exato.size() && entrada.compare(exato, Qt::CaseInsensitive) == 0) {
            ArqSchema = entrada;
            melhor = Versao;
            break;
        }
    }
    // The fallback needs a requested version: a search with 0 ends with the exact name.
    if (ArqSchema.isEmpty() && Versao > 0) {
        const QString prefixo = NomeSchema + FSeparadorVersao;
        for (const QString &entrada : std::as_const(FListaDeSchemas)) {
            if (!entrada.startsWith(prefixo))
                continue;
            const double v = VersaoSchemaStringToDouble(ExtrairVersaoNomeArquivoSchema(entrada));
            // Asked for 4.00 with 3.00, 3.10 and 4.01 present, this picks 3.10, as 4.01 is above
            // the request. Versions that do not read as a number give 0 and are skipped.
            if (v > 0 && v > melhor && v <= Versao) {
                ArqSchema = entrada;
                melhor = v;
            }
        }
    }
    // Nothing found is not an error here: the caller gets version 0 and an empty path and must
    // check for it.
    Versao = melhor;
    if (!ArqSchema.isEmpty())
        ArqSchema = FisUtil::PathWithDelim(pasta) + ArqSchema;
}

QString TFisDFe::GetNomeModeloDFe()
{
    return QString();
}

QString TFisDFe::GetNameSpaceURI()
{
    return QString();
}

void TFisDFe::FazerLog(const QString &Msg, bool &Tratado)
{
    // Cleared first, so an empty message or a missing hook counts as not handled.
    Tratado = false;
    if (!Msg.isEmpty() && OnGerarLog)
        OnGerarLog(Msg, Tratado);
}

void TFisDFe::GerarException(const QString &Msg, const std::exception *E)
{
    QString erro = Msg;
    if (E)
        erro += QStringLiteral("\r\n") + QString::fromUtf8(E->what());
    bool tratado = false;
    FazerLog(QStringLiteral("ERRO: ") + erro, tratado);
    if (!tratado)
        throw EFisDFeException(erro);
}

void TFisDFe::EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem,
                          const QStringList &sCC, const QStringList &Anexos, const QByteArray *StreamNFe,
                          const QString &NomeArq, const QStringList &sReplyTo)
{
    if (!FMAIL)
        throw EFisDFeException(QStringLiteral("Componente FisMail não associado"));
    // The mail component is shared and keeps its state, so it is emptied before the new message is
    // filled in.
    FMAIL->Clear();
    FMAIL->AddAddress(sPara);
    FMAIL->Subject = sAssunto;
    if (!sMensagem.isEmpty()) {
        FMAIL->Body = sMensagem;
        FMAIL->AltBody = FisUtil::StripHTML(sMensagem.join(QStringLiteral("\r\n")));
    }
    FMAIL->ClearAttachments();
    // A null pointer means no document to attach; NomeArq is then ignored.
    if (StreamNFe)
        FMAIL->AddAttachment(*StreamNFe, NomeArq, adAttachment);
    for (const QString &anexo : Anexos)
        FMAIL->AddAttachment(anexo);
    for (const QString &cc : sCC)
        FMAIL->AddCC(cc);
    for (const QString &replyTo : sReplyTo)
        FMAIL->AddReplyTo(replyTo);
    FMAIL->Send();
}
