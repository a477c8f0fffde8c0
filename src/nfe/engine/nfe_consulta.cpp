/*
 * Asks the authority for the situation of one document by its access key and carries the answer
 * into the component. DefinirURL picks the environment and leaves it in FPRetorno.tpAmb, which
 * DefinirDadosMsg reads, so it has to run first. TratarResposta parses the answer into FPRetorno
 * and the parts held here, and settles which protocol, date and message count. For a processed or
 * cancelled document, it then either merges the answer into the loaded document through
 * AtualizarNota or, when no document is loaded, may save just the events through SalvarEventos.
 */
#include "nfe/engine/nfe_consulta.h"

#include "fiscal/validation/access_key.h"
#include "fiscal/util/fis_util_encoding.h"
#include "fiscal/util/fis_util_file.h"
#include "fiscal/util/fis_util_search.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/util/fis_util_xml.h"
#include "fiscal/codes/states.h"
#include "nfe/engine/cons_sit_nfe.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/nfe_exception.h"
#include "nfe/engine/nfe_namespace.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_proc.h"

#include <QFile>

using namespace pcnConversao;

namespace {

const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// The content of the first element of that name (after its start tag, up to
// its end tag); empty when absent.
QString ConteudoDoElemento(const QString &xml, const QString &nome)
{
    // With nome "nfeProc", the text <nfeProc versao="4.00"><NFe/></nfeProc> gives <NFe/>; the
    // attributes of the start tag are lost, so the caller writes its own.
    const qsizetype inicio = xml.indexOf(u'<' + nome);
    if (inicio < 0)
        return QString();
    const qsizetype abre = xml.indexOf(u'>', inicio);
    const qsizetype fim = xml.indexOf(QStringLiteral("</") + nome + u'>', abre);
    if (abre < 0 || fim < 0)
        return QString();
    return xml.mid(abre + 1, fim - abre - 1);
}

// A procEventoNFe of an answer as a document of its own: the authority's
// text as it came, its start tag (and so its version) included, with the
// namespace it inherited from the answer declared when it does not carry it.
QString EventoAutonomo(const QString &elemento)
{
    const qsizetype fimInicio = elemento.indexOf(u'>');
    if (fimInicio < 0)
        return elemento;
    const QString inicio = elemento.left(fimInicio);
    // Only the start tag is looked at: an xmlns on an inner element such as the signature does not
    // declare the namespace for the outer one.
    if (inicio.contains(QLatin1String("xmlns=")))
        return elemento;
    // Steps back over spaces before ">", so that exactly one space separates the last attribute
    // from the added namespace.
    qsizetype fimAtributos = fimInicio;
    while (fimAtributos > 0 && elemento.at(fimAtributos - 1).isSpace())
        --fimAtributos;
    return elemento.left(fimAtributos) + u' ' + NFeNamespaceAttr() + elemento.mid(fimInicio);
}

// Copies the protocol's fields one by one instead of assigning the object, so the target's
// XML_NFe, XML_prot and Gerador stay untouched.
void CopiarProtocolo(const TProcNFe &de, TProcNFe &para)
{
    para.PathNFe = de.PathNFe;
    para.PathRetConsReciNFe = de.PathRetConsReciNFe;
    para.PathRetConsSitNFe = de.PathRetConsSitNFe;
    para.tpAmb = de.tpAmb;
    para.verAplic = de.verAplic;
    para.chNFe = de.chNFe;
    para.dhRecbto = de.dhRecbto;
    para.nProt = de.nProt;
    para.digVal = de.digVal;
    para.cStat = de.cStat;
    para.xMotivo = de.xMotivo;
    para.Versao = de.Versao;
    para.cMsg = de.cMsg;
    para.xMsg = de.xMsg;
}

} // namespace

TNFeConsulta::TNFeConsulta(TFisNFe &AOwner) : TNFeWebService(AOwner)
{
    // The three answer parts are null until Clear creates them, and the accessors dereference them
    // unchecked, so the constructor has to call it. The base constructor cannot reach this
    // override.
    TNFeConsulta::Clear();
}

TNFeConsulta::~TNFeConsulta() = default;

void TNFeConsulta::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeConsulta;
    FPLayout = LayNfeConsulta;
    FPArqEnv = QStringLiteral("ped-sit");
    FPArqResp = QStringLiteral("sit");
    FProtocolo.clear();
    FDhRecbto = TDateTime();
    FRetNFeDFe.clear();
    // New objects replace the old ones, so references taken earlier from protNFe, retCancNFe or
    // procEventoNFe are no longer valid after Clear.
    FprotNFe = std::make_unique<TProcNFe>();
    FretCancNFe = std::make_unique<TRetCancNFe>();
    FprocEventoNFe = std::make_unique<TRetEventoNFeCollection>();
}

void TNFeConsulta::SetNFeChave(const QString &AValue)
{
    // Compares with the cleaned key, so a key written with separators goes through the check
    // again. An empty text while no key is set returns here without an exception.
    if (AValue == FNFeChave)
        return;
    const QString chave = FisDFeUtil::LimparChave(AValue);
    if (!pcnAuxiliar::ValidarChave(chave))
        throw EFisNFeException(QStringLiteral("Chave \"") + AValue + QStringLiteral("\" inválida."));
    // Assigned only after the check, so a refused key leaves the former one in place.
    FNFeChave = chave;
}

int TNFeConsulta::UFDaChave() const
{
    // A key starting with 28 gives 28; with no key set the result is 0.
    return FNFeChave.left(2).toInt();
}

void TNFeConsulta::DefinirURL()
{
    const TpcnModeloDF modelo = ModeloDFe(FNFeChave);
    const int cUF = UFDaChave();
    TNotasFiscais *notas = Notas();
    // The environment comes from the first document in the list, whichever key is queried, and
    // from the configuration only when the list is empty.
    FPRetorno.tpAmb = notas && notas->Count() > 0 ? notas->Items(0).NFe().Ide.tpAmb
                                         : FPConfiguracoesNFe.WebServices().Ambiente();
    // The address is that of the state in the key, which need not be the configured state.
    LerServico(modelo, ParteUF(cUF), FPRetorno.tpAmb, QStringLiteral("NfeConsultaProtocolo"),
               VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF));
}

void TNFeConsulta::DefinirServicoEAction()
{
    const TGeralConfNFe &geral = FPConfiguracoesNFe.Geral();
    if (geral.VersaoDF >= ve400) {
        ServicoPadrao(QStringLiteral("NFeConsultaProtocolo4"), QStringLiteral("nfeConsultaNF"));
        return;
    }
    // BA (29) with model NF-e, layout 3.10 and normal issue uses the service name without the 2;
    // other cases before 4.00 use NfeConsulta2. The SOAP action is then the service name itself.
    if (FPConfiguracoesNFe.WebServices().UFCodigo() == 29 && geral.ModeloDF() == moNFe && geral.VersaoDF == ve310 &&
        geral.FormaEmissao() == teNormal)
        FPServico = GetUrlWsd() + QStringLiteral("NfeConsulta");
    else
        FPServico = GetUrlWsd() + QStringLiteral("NfeConsulta2");
    FPSoapAction = FPServico;
}

QString TNFeConsulta::GerarUFSoap()
{
    return QStringLiteral("<cUF>") + QString::number(UFDaChave()) + QStringLiteral("</cUF>");
}

void TNFeConsulta::DefinirDadosMsg()
{
    TConsSitNFe consulta;
    consulta.tpAmb = FPRetorno.tpAmb;
    consulta.chNFe = FNFeChave;
    consulta.Versao = FPVersaoServico;
    AjustarOpcoes(consulta.Gerador.Opcoes);
    consulta.GerarXML();
    FPDadosMsg = consulta.Gerador.ArquivoFormatoXML;
}

void TNFeConsulta::DefinirDadosIntegrador() {}

// The answer's fields are filled even when the result is false; only merging and saving depend on
// a processed or cancelled code.
bool TNFeConsulta::TratarResposta()
{
    // The result element is named differently from one service version to another, so several
    // names are offered.
    FPRetWS = FisUtil::SeparaDadosArray(
        {QStringLiteral("NfeConsultaNF2Result"), QStringLiteral("NfeConsultaNFResult"), QStringLiteral("nfeResultMsg")},
        FPRetornoWS);
    VerificarSemResposta();

    TRetConsSitNFe retorno;
    retorno.Leitor.Arquivo = FisUtil::ParseText(FisUtil::BytesOfByteText(FPRetWS), true, true);
    retorno.LerXml();

    // From here on FPRetorno holds the answer's own header, and its tpAmb replaces the one
    // DefinirURL chose.
    FPRetorno = retorno;
    FPMsg = FPRetorno.xMotivo;

    bool cancelada = false;
    // A cStat above 0 means the answer carried a retCancNFe. Its protocol and date count unless a
    // cancellation event below replaces them.
    if (retorno.retCancNFe.cStat > 0) {
        *FretCancNFe = retorno.retCancNFe;
        cancelada = true;
        FProtocolo = retorno.retCancNFe.nProt;
        FDhRecbto = retorno.retCancNFe.dhRecbto;
        FPMsg = retorno.xMotivo;
    }

    CopiarProtocolo(retorno.protNFe, *FprotNFe);

    FprocEventoNFe->Clear();
    for (const TRetEventoNFeCollectionItem &origem : retorno.procEventoNFe) {
        TRetEventoNFe &copia = FprocEventoNFe->New()->RetEventoNFe;
        copia.Leitor.Arquivo = origem.RetEventoNFe.XML;
        copia.LerXml();
        // Set after LerXml, so the copy ends up with the event's source text whatever the reading
        // left there.
        copia.XML = origem.RetEventoNFe.XML;
        for (const TRetInfEventoCollectionItem &registro : origem.RetEventoNFe.retEvento) {
            const TRetInfEvento &r = registro.RetInfEvento;
            // Both plain cancellation and cancellation by substitution count. With several such
            // records the last one gives the protocol, date and message.
            if (r.tpEvento == teCancelamento || r.tpEvento == teCancSubst) {
                cancelada = true;
                FProtocolo = r.nProt;
                FDhRecbto = r.dhRegEvento;
                FPMsg = r.xMotivo;
            }
        }
    }

    // The authorisation counts only when no cancellation was found. With neither, the protocol and
    // date keep their values and the message stays the answer's xMotivo.
    if (!cancelada && !FprotNFe->nProt.isEmpty()) {
        FProtocolo = FprotNFe->nProt;
        FDhRecbto = FprotNFe->dhRecbto;
        FPMsg = FprotNFe->xMotivo;
    }

    const bool resultado = TFisNFe::CstatProcessado(FPRetorno.cStat) || TFisNFe::CstatCancelada(FPRetorno.cStat);
    if (!resultado)
        return false;

    // Takes the events as one run of text, from the first procEventoNFe to the end tag of the
    // answer, or to the end of the text when that tag is absent. SalvarEventos splits it later.
    QString eventos;
    const qsizetype inicioEventos = FPRetWS.indexOf(QLatin1String("<procEventoNFe"));
    if (inicioEventos >= 0) {
        const qsizetype fimEventos = FPRetWS.indexOf(QLatin1String("</retConsSitNFe"), inicioEventos);
        eventos = fimEventos < 0 ? FPRetWS.mid(inicioEventos) : FPRetWS.mid(inicioEventos, fimEventos - inicioEventos);
    }

    TNotasFiscais *notas = Notas();
    // The else belongs to this outer test: when documents are loaded but none has the key, nothing
    // is merged and no event is saved.
    if (notas && notas->Count() > 0) {
        if (NotaFiscal *nota = NotaPorChave(FNFeChave))
            AtualizarNota(*nota, retorno, eventos);
    } else if (ExtrairEventos && FPConfiguracoesNFe.Arquivos().Salvar && !eventos.isEmpty()) {
        SalvarEventos(eventos);
    }
    return true;
}

void TNFeConsulta::AtualizarNota(NotaFiscal &ANota, const TRetConsSitNFe &ARetorno, const QString &AEventos)
{
    const TGeralConfNFe &geral = FPConfiguracoesNFe.Geral();
    TNFe &nfe = ANota.NFe();

    // Three steps decide, and the last wins. Take an answer 101 whose protocol has cStat 100, with
    // AtualizarXMLCancelado off: the second step sets false, the third sets true again, and the
    // document is rebuilt with its authorisation.
    bool atualizar = !ARetorno.XMLprotNFe.isEmpty();
    if (TFisNFe::CstatCancelada(FPRetorno.cStat) && !geral.AtualizarXMLCancelado)
        atualizar = false;
    if (TFisNFe::CstatProcessado(FprotNFe->cStat))
        atualizar = true;

    // Compared only when both sides have a digest. It comes before any change to the document, so
    // a mismatch leaves the loaded document as it was.
    if (geral.ValidarDigest && !FprotNFe->digVal.isEmpty() && !nfe.signature.DigestValue.isEmpty() &&
        FprotNFe->digVal.toUpper() != nfe.signature.DigestValue.toUpper())
        throw EFisNFeException(QStringLiteral("DigestValue do documento ") + ANota.NumID() +
                               QStringLiteral(" não confere."));

    // Holds even when nothing else is updated. The rebuild branch below overwrites it with the
    // protocol's own cStat, so in the 101 and 100 example it ends as 100.
    nfe.procNFe.cStat = FPRetorno.cStat;

    if (atualizar && TFisNFe::CstatCancelada(FPRetorno.cStat) && geral.AtualizarXMLCancelado) {
        TProcNFe &p = nfe.procNFe;
        p.tpAmb = FPRetorno.tpAmb;
        p.verAplic = FPRetorno.verAplic;
        p.chNFe = ARetorno.chNfe;
        // Date and number are those TratarResposta settled on, so those of the cancellation when
        // it found one; the digest and version still come from the authorisation.
        p.dhRecbto = FDhRecbto;
        p.nProt = FProtocolo;
        p.digVal = FprotNFe->digVal;
        p.cStat = FPRetorno.cStat;
        p.xMotivo = FPRetorno.xMotivo;
        p.Versao = FprotNFe->Versao;
        ANota.GerarXML();
    } else if (atualizar) {
        CopiarProtocolo(*FprotNFe, nfe.procNFe);
        TProcNFe proc;
        // The document is about to be nested inside nfeProc, and XML allows a declaration only at
        // the very start of a text.
        proc.XML_NFe = FisUtil::RemoverDeclaracaoXML(ANota.XMLOriginal());
        QString protocolo = ARetorno.XMLprotNFe;
        protocolo.replace(u'\'', u'"');
        proc.XML_prot = FormaUTF8DeTexto(protocolo);
        // A protocol without a version of its own takes the version of the service that was
        // called.
        proc.Versao = FprotNFe->Versao.isEmpty() ? FPVersaoServico : FprotNFe->Versao;
        AjustarOpcoes(proc.Gerador.Opcoes);
        pcnProcNFe::GerarXML(proc);
        ANota.SetXMLOriginal(proc.Gerador.ArquivoFormatoXML);
    }

    // Built after the update, since it takes the inside of nfeProc from XMLOriginal as it now
    // stands; that part is empty if the original has no nfeProc. It is filled even when saving is
    // off.
    FRetNFeDFe.clear();
    if (!AEventos.isEmpty()) {
        const QString versao = QStringLiteral(" versao=\"") + FPRetorno.versao + u'"';
        FRetNFeDFe = kDeclaracao + QStringLiteral("<NFeDFe>") + QStringLiteral("<procNFe") + versao + u'>' +
                     ConteudoDoElemento(ANota.XMLOriginal(), QStringLiteral("nfeProc")) +
                     QStringLiteral("</procNFe>") + QStringLiteral("<procEventoNFe") + versao + u'>' + AEventos +
                     QStringLiteral("</procEventoNFe>") + QStringLiteral("</NFeDFe>");
    }

    TArquivosConfNFe &arquivos = FPConfiguracoesNFe.Arquivos();
    // Without Salvar, or when the document was not updated, no file is written, the events
    // included.
    if (!arquivos.Salvar || !atualizar)
        return;
    // EmissaoPathNFe files the document under its issue date, otherwise under the moment of the
    // query.
    const TDateTime data = arquivos.EmissaoPathNFe ? nfe.Ide.dEmi : Now();
    const QString pasta = arquivos.GetPathNFe(data, nfe.Emit.CNPJCPF, nfe.Emit.IE, nfe.Ide.modelo);
    if (!FRetNFeDFe.isEmpty())
        FPFisNFe.Gravar(FNFeChave + QStringLiteral("-NFeDFe.xml"), FRetNFeDFe, pasta, true);
    GravarNotaAutorizada(ANota);
    if (ExtrairEventos)
        SalvarEventos(AEventos);
}

void TNFeConsulta::SalvarEventos(QString AEventos)
{
    const QString abre = QStringLiteral("<procEventoNFe");
    const QString fecha = QStringLiteral("</procEventoNFe>");
    // Each round cuts the first complete event off the text. An event without its end tag ends the
    // loop, so a truncated one is never written.
    while (!AEventos.isEmpty()) {
        const qsizetype inicio = AEventos.indexOf(abre);
        const qsizetype fim = inicio < 0 ? -1 : AEventos.indexOf(fecha, inicio);
        if (fim < 0)
            break;
        const QString elemento = AEventos.mid(inicio, fim + fecha.size() - inicio);
        AEventos = AEventos.mid(fim + fecha.size()).trimmed();

        const QString documento = EventoAutonomo(elemento);

        QString nome;
        const qsizetype id = documento.indexOf(QLatin1String("Id="));
        // Skips the 4 characters of Id=" and the 2 letters ID, then takes 52 digits: event type
        // (6), access key (44) and sequence (2), for example 110111, the key and 01. This keeps
        // different events of one document in separate files.
        if (id >= 0)
            nome = documento.mid(id + 4 + 2, 52);
        else
            nome = PrefixoHorario();

        bool ok = false;
        const TpcnTpEvento tipo =
            StrToTpEventoNFe(ok, FisUtil::RetornarConteudoEntre(documento, QStringLiteral("<tpEvento>"),
                                                                QStringLiteral("</tpEvento>")));
        const QString cnpj =
            FisUtil::RetornarConteudoEntre(documento, QStringLiteral("<CNPJ>"), QStringLiteral("</CNPJ>"));
        const QString pasta = FisUtil::PathWithDelim(FPConfiguracoesNFe.Arquivos().GetPathEvento(tipo, cnpj));
        GravarEvento(pasta, nome + QStringLiteral("-procEventoNFe.xml"), documento);
    }
}

void TNFeConsulta::GravarEvento(const QString &APasta, const QString &ANome, const QString &ADocumento)
{
    const QString esquema = FisUtil::PathWithDelim(FPConfiguracoesNFe.Arquivos().PathSchemas()) +
                            QStringLiteral("procEventoNFe_v") + FPFisNFe.LerVersaoDeParams(LayNFeEvento) +
                            QStringLiteral(".xsd");
    QFile gravado(APasta + ANome);
    // Without the schema, or without an earlier file that can be read, there is nothing to compare
    // and the new record is written unchecked.
    if (QFile::exists(esquema) && gravado.open(QIODevice::ReadOnly)) {
        QString erroGravado, erroNovo;
        TDFeSSL &ssl = FPFisNFe.SSL();
        // The new record is validated only when the stored one is valid. A stored record that
        // fails is replaced, even by one that fails too.
        if (ssl.Validar(gravado.readAll(), esquema, erroGravado) &&
            !ssl.Validar(FisUtil::BytesOfByteText(ADocumento), esquema, erroNovo)) {
            FazerLog(QStringLiteral("Evento da consulta não gravado: ") + APasta + ANome +
                         QStringLiteral(" já guarda um registro válido e o recebido não passa no schema (") + erroNovo +
                         u')',
                     false);
            return;
        }
    }
    FPFisNFe.Gravar(ANome, ADocumento, APasta, true);
}

// The receipt date and protocol are the ones TratarResposta settled on, so they may be a
// cancellation's, while the digest is that of the authorisation.
QString TNFeConsulta::GerarMsgLog()
{
    const TRetCabecalho &r = FPRetorno;
    return LinhaLog(QStringLiteral("Versão Layout: "), r.versao) +
           LinhaLog(QStringLiteral("Identificador: "), FNFeChave) +
           LinhaLog(QStringLiteral("Ambiente: "), TpAmbToStr(r.tpAmb)) +
           LinhaLog(QStringLiteral("Versão Aplicativo: "), r.verAplic) +
           LinhaLog(QStringLiteral("Status Código: "), QString::number(r.cStat)) +
           LinhaLog(QStringLiteral("Status Descrição: "), r.xMotivo) +
           LinhaLog(QStringLiteral("UF: "), CUFtoUF(r.cUF)) + LinhaLog(QStringLiteral("Chave Acesso: "), FNFeChave) +
           LinhaLog(QStringLiteral("Recebimento: "), DataHoraLog(FDhRecbto)) +
           LinhaLog(QStringLiteral("Protocolo: "), FProtocolo) +
           LinhaLog(QStringLiteral("Digest Value: "), FprotNFe->digVal);
}

QString TNFeConsulta::GerarPrefixoArquivo()
{
    return FNFeChave.trimmed();
}
