/*
 * Sends a batch of signed documents and reads either of two kinds of answer. The layout version
 * taken from the documents, held in FVersaoDF, steers the address, the service names, the message
 * and the way the answer is read. DefinirDadosMsg joins the signed notes into one enviNFe and may
 * zip it. TratarResposta asks RespostaAssincrona which reader to use: one yields a receipt number
 * to query later, the other a protocol that is merged into its note at once. GerarMsgLog asks the
 * same question, so the log matches the reader used.
 */
#include "nfe/engine/nfe_recepcao.h"

#include "fiscal/util/fis_util_encoding.h"
#include "fiscal/util/fis_util_search.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/util/fis_util_xml.h"
#include "fiscal/codes/states.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/nfe_namespace.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/engine/ret_cons_sit_nfe.h"
#include "nfe/engine/ret_env_nfe.h"
#include "nfe/model/nfe.h"

#include <zlib.h>

#include <stdexcept>

using namespace pcnConversao;

namespace {

// The bytes in a gzip stream.
QByteArray Gzip(const QByteArray &dados)
{
    // Zeroed members make zlib use its default allocators. Of the 15 + 16 below, 15 is the largest
    // window and 16 asks for a gzip header and trailer instead of zlib's own.
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip: deflateInit2 failed");
    // deflateBound gives the worst-case size for these settings, so it is called after
    // deflateInit2, and a single deflate call has room for the whole output.
    QByteArray saida(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(dados.size()))), '\0');
    // The cast only satisfies zlib's non-const pointer; deflate reads its input and does not write
    // to it.
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(dados.constData()));
    z.avail_in = static_cast<uInt>(dados.size());
    z.next_out = reinterpret_cast<Bytef *>(saida.data());
    z.avail_out = static_cast<uInt>(saida.size());
    const int r = deflate(&z, Z_FINISH);
    // The buffer was sized for the worst case and is cut here to the bytes written. deflateEnd
    // comes before the check on r so that the stream is released on failure too.
    saida.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    // With Z_FINISH only Z_STREAM_END means a complete stream; even Z_OK would mean that output is
    // still pending.
    if (r != Z_STREAM_END)
        throw std::runtime_error("gzip: deflate failed");
    return saida;
}

} // namespace

TNFeRecepcao::TNFeRecepcao(TFisNFe &AOwner) : TNFeWebService(AOwner)
{
    TNFeRecepcao::Clear();
}

// Defined here, where both answer readers are complete types: the header only declares them, and
// unique_ptr needs the full type to delete them.
TNFeRecepcao::~TNFeRecepcao() = default;

void TNFeRecepcao::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeRecepcao;
    FPLayout = LayNfeRecepcao;
    FPArqEnv = QStringLiteral("env-lot");
    FPArqResp = QStringLiteral("rec");
    FTMed = 0;
    FRecibo.clear();
    FProtocolo.clear();
    FChaveNFe.clear();
    // New readers rather than emptied ones, so no field of an earlier answer can show up in the
    // next. TratarResposta dereferences both without a check, so they must never be null.
    FRetEnvNFe = std::make_unique<TretEnvNFe>();
    FRetConsSitNFe = std::make_unique<TRetConsSitNFe>();
}

void TNFeRecepcao::InicializarServico()
{
    // Set before the base initialisation, while the header is adjusted after it, so that the
    // documents' version has the final say there.
    FVersaoDF = VersaoDosDocumentos();
    TNFeWebService::InicializarServico();
    AjustarCabecalho(FVersaoDF);
}

void TNFeRecepcao::DefinirURL()
{
    // Worked out again, so the address follows the notes now in the list.
    FVersaoDF = VersaoDosDocumentos();
    DefinirURLLote(FVersaoDF, LayNfeAutorizacao, LayNfeRecepcao, FPRetorno.tpAmb);
}

void TNFeRecepcao::DefinirServicoEAction()
{
    FPBodyElement = Zipado ? QStringLiteral("nfeDadosMsgZip") : QStringLiteral("nfeDadosMsg");
    if (FVersaoDF >= ve400) {
        if (FPLayout == LayNfeAutorizacao)
            ServicoPadrao(QStringLiteral("NFeAutorizacao4"), QStringLiteral("nfeAutorizacaoLote"));
        // The suffix depends on the version: "ZIP" from 4.00 on, "LoteZip" before. In the older
        // case only the action gets it and FPServico stays plain.
        if (Zipado)
            FPSoapAction += QStringLiteral("ZIP");
        return;
    }
    FPServico = GetUrlWsd() +
                (FPLayout == LayNfeAutorizacao ? QStringLiteral("NfeAutorizacao") : QStringLiteral("NfeRecepcao2"));
    FPSoapAction = FPServico;
    if (Zipado)
        FPSoapAction += QStringLiteral("LoteZip");
}

void TNFeRecepcao::DefinirDadosMsg()
{
    QString indSinc;
    // indSinc stays empty, and so out of the message, only when none of the conditions holds, as
    // for an NF-e of layout 3.00 sent through the older reception layout.
    if (FPLayout == LayNfeAutorizacao || FPConfiguracoesNFe.Geral().ModeloDF() == moNFCe || FVersaoDF == ve310 ||
        FVersaoDF == ve400)
        indSinc = QStringLiteral("<indSinc>") + (Sincrono ? u'1' : u'0') + QStringLiteral("</indSinc>");

    QString documentos;
    if (TNotasFiscais *notas = Notas()) {
        for (int i = 0; i < notas->Count(); ++i) {
            const QString assinado = notas->Items(i).XMLAssinado();
            // Cuts the note out of its signed text, leaving behind a declaration or anything else
            // around it. The search text "<NFe" has no closing bracket, so the attributes of the
            // tag come along. The content must go in unchanged or the signature no longer matches.
            documentos += QStringLiteral("<NFe") +
                          FisUtil::RetornarConteudoEntre(assinado, QStringLiteral("<NFe"), QStringLiteral("</NFe>")) +
                          QStringLiteral("</NFe>");
        }
    }

    FPDadosMsg = QStringLiteral("<enviNFe ") + NFeNamespaceAttr() + QStringLiteral(" versao=\"") + FPVersaoServico +
                 QStringLiteral("\"><idLote>") + Lote() + QStringLiteral("</idLote>") + indSinc + documentos +
                 QStringLiteral("</enviNFe>");

    // Compression works on the message's bytes, not on its characters. Base64 is plain ASCII, so
    // fromLatin1 loses nothing, but it makes four characters of every three bytes, and the limit
    // below counts those.
    if (Zipado)
        FPDadosMsg = QString::fromLatin1(Gzip(FisUtil::BytesOfByteText(FPDadosMsg)).toBase64());

    // The limit is 500 * 1024 = 512000 characters, and a message of exactly that size passes. The
    // size in the text is rounded down: 600000 characters are reported as 585 Kbytes.
    if (FPDadosMsg.size() > kTamanhoMaximo)
        GerarException(QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ") +
                       QString::number(FPDadosMsg.size() / 1024) + QStringLiteral(" Kbytes"));
    // A receipt left from an earlier send would otherwise name the files of this one, since
    // GerarPrefixoArquivo prefers it in synchronous mode.
    FRecibo.clear();
}

void TNFeRecepcao::DefinirDadosIntegrador() {}

bool TNFeRecepcao::RespostaAssincrona() const
{
    if (!Sincrono)
        return true;
    bool modeloNFe = FPConfiguracoesNFe.Geral().ModeloDF() == moNFe;
    // The first note's model overrides the configured one, which counts only when there is no
    // note.
    if (TNotasFiscais *notas = Notas(); notas && notas->Count() > 0)
        modeloNFe = notas->Items(0).NFe().Ide.modelo == 55;
    // A synchronous NF-e of 3.00 is thus read as asynchronous, while one of 4.00, or an NFC-e of
    // 3.00, is read as synchronous.
    return modeloNFe && (FVersaoDF == ve200 || FVersaoDF == ve300);
}

bool TNFeRecepcao::TratarResposta()
{
    FPRetWS = FisUtil::SeparaDadosArray(
        {QStringLiteral("nfeAutorizacaoLoteResult"), QStringLiteral("nfeAutorizacaoResult"),
         QStringLiteral("nfeAutorizacaoLoteZipResult"), QStringLiteral("nfeResultMsg"), QStringLiteral("nfeResultMsgZip"),
         QStringLiteral("nfeRecepcaoLote2Result")},
        FPRetornoWS);
    VerificarSemResposta();

    if (RespostaAssincrona()) {
        TretEnvNFe &r = *FRetEnvNFe;
        r.Leitor.Arquivo = FisUtil::ParseText(FisUtil::BytesOfByteText(FPRetWS), true, true);
        r.LerXml();
        // Copies the common answer fields; the average time and the receipt number are taken from
        // the reader itself.
        FPRetorno = r;
        FTMed = r.infRec.tMed;
        FPMsg = FPRetorno.xMotivo;
        FRecibo = r.infRec.nRec;
        return FPRetorno.cStat == 103;
    }

    // The synchronous answer is read as a protocol-query answer.
    QString texto = FPRetWS;
    // The root element is renamed, opening and closing tag alike, so that the protocol-query
    // reader accepts it. The answer may come as retEnviNFe or as retConsReciNFe.
    if (texto.contains(QLatin1String("retEnviNFe"), Qt::CaseInsensitive))
        texto.replace(QStringLiteral("retEnviNFe"), QStringLiteral("retConsSitNFe"), Qt::CaseInsensitive);
    else
        texto.replace(QStringLiteral("retConsReciNFe"), QStringLiteral("retConsSitNFe"), Qt::CaseInsensitive);

    TRetConsSitNFe &r = *FRetConsSitNFe;
    r.Leitor.Arquivo = FisUtil::ParseText(FisUtil::BytesOfByteText(texto), true, true);
    r.LerXml();
    FPRetorno = r;
    FRecibo = r.nRec;
    // These corrections must follow the assignment of r, which would overwrite them. From here on
    // FPRetorno speaks for the note rather than the batch: a batch 104 whose protocol says 100
    // reports 100, and without a protocol code the batch's own stays.
    FPRetorno.dhRecbto = r.protNFe.dhRecbto;
    FChaveNFe = r.protNFe.chNFe;
    FPRetorno.cStat = r.protNFe.cStat > 0 ? r.protNFe.cStat : r.cStat;
    FPRetorno.xMotivo = r.protNFe.xMotivo.isEmpty() ? r.xMotivo : r.protNFe.xMotivo;
    FPMsg = FPRetorno.xMotivo;
    // The part name of the answer file tells whether a receipt number came with it.
    FPArqResp = FRecibo.trimmed().isEmpty() ? QStringLiteral("pro-lot") : QStringLiteral("pro-rec");

    // Tests the reader's codes, because FPRetorno.cStat may by now hold the protocol's code
    // instead of 104.
    const bool resultado = r.cStat == 104 && TFisNFe::CstatProcessado(r.protNFe.cStat);
    if (resultado)
        FProtocolo = r.protNFe.nProt;
    // A processed batch's protocol goes into its document also when it
    // refuses it, as the receipt query's does: the document carries its own
    // code and reason whichever answer came.
    if (r.cStat == 104 && r.protNFe.cStat > 0) {
        // The note is found by its access key; when none matches, nothing is merged and the result
        // stays as it was.
        if (NotaFiscal *nota = NotaPorChave(r.protNFe.chNFe)) {
            TProcNFe protocolo;
            protocolo.tpAmb = r.tpAmb;
            protocolo.verAplic = r.verAplic;
            protocolo.chNFe = r.protNFe.chNFe;
            protocolo.dhRecbto = r.protNFe.dhRecbto;
            protocolo.nProt = r.protNFe.nProt;
            protocolo.digVal = r.protNFe.digVal;
            protocolo.cStat = r.protNFe.cStat;
            protocolo.xMotivo = r.protNFe.xMotivo;
            protocolo.cMsg = r.protNFe.cMsg;
            protocolo.xMsg = r.protNFe.xMsg;
            CompletarNota(*nota, protocolo, r.XMLprotNFe);
        }
    }
    return resultado;
}

QString TNFeRecepcao::GerarMsgLog()
{
    const TRetCabecalho &r = FPRetorno;
    // Sincrono, the notes and FVersaoDF must still be as they were in TratarResposta, or the log
    // would describe the other kind of answer.
    if (RespostaAssincrona())
        return LinhaLog(QStringLiteral("Versão Layout: "), r.versao) +
               LinhaLog(QStringLiteral("Ambiente: "), TpAmbToStr(r.tpAmb)) +
               LinhaLog(QStringLiteral("Versão Aplicativo: "), r.verAplic) +
               LinhaLog(QStringLiteral("Status Código: "), QString::number(r.cStat)) +
               LinhaLog(QStringLiteral("Status Descrição: "), r.xMotivo) +
               LinhaLog(QStringLiteral("UF: "), CUFtoUF(r.cUF)) + LinhaLog(QStringLiteral("Recibo: "), Recibo()) +
               LinhaLog(QStringLiteral("Recebimento: "), DataHoraLog(r.dhRecbto)) +
               LinhaLog(QStringLiteral("Tempo Médio: "), QString::number(FTMed));
    // Code, reason and time here are the protocol's wherever TratarResposta found one.
    return LinhaLog(QStringLiteral("Versão Layout: "), r.versao) +
           LinhaLog(QStringLiteral("Ambiente: "), TpAmbToStr(r.tpAmb)) +
           LinhaLog(QStringLiteral("Versão Aplicativo: "), r.verAplic) +
           LinhaLog(QStringLiteral("Status Código: "), QString::number(r.cStat)) +
           LinhaLog(QStringLiteral("Status Descrição: "), r.xMotivo) + LinhaLog(QStringLiteral("UF: "), CUFtoUF(r.cUF)) +
           LinhaLog(QStringLiteral("dhRecbto: "), DataHoraLog(r.dhRecbto)) +
           LinhaLog(QStringLiteral("chNFe: "), FChaveNFe);
}

QString TNFeRecepcao::GerarPrefixoArquivo()
{
    // The receipt is empty once the message is built, so the batch number serves until a
    // synchronous answer brings one.
    if (Sincrono && !Recibo().isEmpty())
        return Recibo();
    return Lote();
}
