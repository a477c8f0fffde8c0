// Test helper (only the tests include it): a local tax authority. An HTTPS
// server on 127.0.0.1 that requires the issuer's client certificate and
// answers the NF-e 4.00 web services in SOAP 1.2 as the real ones do: status,
// batch authorisation (synchronous, or asynchronous with its receipt),
// receipt query, protocol query, voiding and events (cancellation). As the
// authorities since 13/10/2025 (NT 2025.001, GAP03a-3) it refuses with 452 a
// batch of one note that asks the asynchronous answer (RegraGAP03a3); it
// refuses the synchronous answer with 776 when asked to (SemRespostaSincrona,
// GAP03a-2). It keeps what it authorised, so a later query or cancellation
// finds it, and answers a key it already authorised with 204 (duplicate),
// and refuses ICMS totals that are not the sums of the items (531, 532) and
// an internal idDest to another state (773; local_authority_icms_rules.h). It
// can lose the answers of a batch it processed (LotesSemResposta: the
// synchronous answer or every receipt query of the batch) and of protocol
// queries (ConsultasSemResposta), and hold another document under a key
// (ChavesDeOutro, RegistrarOutroDocumento). A note that breaks one of the
// IBS/CBS rules of local_authority_ibscbs_test_support.h is refused with
// that rule's code and text.
//
// Each request is checked before it is answered: the content type and SOAP
// action, the envelope (SOAP 1.2, no header, the body element in the
// service's namespace), the message against its official schema (xmllint)
// and every signature in it (xmlsec1 against the test CA). A request that
// fails a check is answered with a SOAP fault and the reason is kept in
// Erros().
//
//   TAutoridadeLocal sefaz(cert.caPem);
//   sefaz.Configurar(fisNFe, pasta, "SP");   // services table override, server CA
//   sefaz.DefinirResultado(chave, 302, "Uso Denegado: Irregularidade fiscal do emitente");
//   fisNFe.Enviar("1");
//   EXPECT_TRUE(sefaz.Erros().empty());
#pragma once

#include "testing/https_test_server.h"
#include "nfe/engine/engine_test_support.h"
#include "nfe/engine/local_authority_ibscbs_test_support.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/local_authority_icms_rules.h"
#include "testing/test_paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace EngineTest {

class TAutoridadeLocal {
public:
    // The outcome the authority gives a document of a batch.
    struct Resultado {
        int cStat = 100;
        QString xMotivo = QStringLiteral("Autorizado o uso da NF-e");
    };

    // One request received, with the service it went to.
    struct Chamada {
        QString servico;  // "NFeStatusServico4", ...
        QString soapAction;
        QString mensagem;  // the message inside nfeDadosMsg
    };

    // `caClientes`: PEM file of the CA whose client certificates are accepted
    // (and that signs the documents' certificates).
    explicit TAutoridadeLocal(const QString &caClientes)
        : FCaClientes(caClientes),
          FServidor([this](const HttpsTestServer::Request &r) { return Atender(r); }, ArquivoCaServidor(),
                    "IP:127.0.0.1,DNS:localhost", caClientes.toStdString())
    {
    }

    TAutoridadeLocal(const TAutoridadeLocal &) = delete;
    TAutoridadeLocal &operator=(const TAutoridadeLocal &) = delete;

    QString UrlBase() const { return QString::fromStdString(FServidor.BaseUrl()); }
    // PEM file of the CA of the server's certificate (the client's ArquivoCA).
    QString CaServidor() const { return QString::fromStdString(FServidor.CaFile()); }
    // Closes the port: later requests find nobody listening.
    void Parar() { FServidor.Stop(); }
    // Opens it again: the same address, certificate and documents.
    void Retomar() { FServidor.Resume(); }
    // The answers of `servico` ("NFeStatusServico4") go one byte every
    // `msPorByte` (0: at once again): an authority that trickles.
    void Gotejar(const QString &servico, int msPorByte)
    {
        FServidor.SetTrickle(servico.toStdString() + ".asmx", msPorByte);
    }

    // Writes a services table that sends the state's NF-e and NFC-e services
    // of both environments to this server (the other keys of those sections,
    // such as the QR Code addresses, as the built-in table has them), and
    // points the component at it and at the server's CA.
    void Configurar(TFisNFe &fis, const QString &pasta, const QString &uf)
    {
        TWebServicesConf &ws = fis.Configuracoes().WebServices();
        ws.LerParamsInterno();
        const QStringList interno = ws.Params;
        QStringList tabela;
        QString secao;
        bool daUF = false;
        for (const QString &linha : interno) {
            if (linha.startsWith(u'[')) {
                secao = linha.mid(1, linha.indexOf(u']') - 1);
                daUF = secao.endsWith(u'_' + uf + QStringLiteral("_H")) || secao.endsWith(u'_' + uf + QStringLiteral("_P"));
                tabela << linha;
                continue;
            }
            const qsizetype igual = linha.indexOf(u'=');
            if (!daUF || igual < 0 || linha.startsWith(u';')) {
                tabela << linha;
                continue;
            }
            const QString chave = linha.left(igual);
            const QString servico = CaminhoDoServico(chave.left(chave.indexOf(u'_')));
            if (servico.isEmpty()) {
                tabela << linha;
                continue;
            }
            tabela << chave + u'=' + UrlBase() + u'/' + secao.left(secao.indexOf(u'_')).toLower() +
                          QStringLiteral("/ws/") + servico + QStringLiteral(".asmx");
        }
        const QString arquivo = pasta + QStringLiteral("/FisNFeServicos.ini");
        Gravar(arquivo, tabela.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        fis.Configuracoes().Arquivos().SetIniServicos(arquivo);
        ws.Params.clear();
        fis.LerParamsIni();
        ws.SetArquivoCA(CaServidor());
    }

    // --- how the authority answers (set before the call)
    int StatusCStat = 107;
    QString StatusMotivo = QStringLiteral("Servico em Operacao");
    QString StatusObs;
    int TMed = 1;
    // Minutes added to the receipt time of the status answer.
    int MinutosRecebimento = 0;
    // 103 receives a batch; any other code rejects it whole with LoteMotivo.
    int LoteCStat = 103;
    QString LoteMotivo = QStringLiteral("Lote recebido com sucesso");
    // The answers of the next batches received, one each in order, before
    // LoteCStat's: 103 processes the batch, another code refuses it whole.
    std::deque<std::pair<int, QString>> ProximosLotes;
    // A batch of one note asking the asynchronous answer (indSinc 0) is
    // refused with 452 (GAP03a-3, in production since 13/10/2025); false:
    // received, as before that date.
    bool RegraGAP03a3 = true;
    // The state gives no synchronous answer: a batch asking it (indSinc 1)
    // is refused with 776 (GAP03a-2).
    bool SemRespostaSincrona = false;
    // Receipt queries answered "in processing" (105) before the batch is processed.
    int Pendentes = 0;
    // The next batches received are processed (their documents authorised
    // and kept) but their answer is lost: a synchronous batch's connection
    // closes without an answer, every receipt query of an asynchronous one
    // fails.
    int LotesSemResposta = 0;
    // The next protocol queries are received but their connection closes
    // without an answer.
    int ConsultasSemResposta = 0;
    // The next keys received are already held by another document (see
    // RegistrarOutroDocumento): each gets 204.
    int ChavesDeOutro = 0;
    // The outcomes of the next documents received, one each in order (a
    // refusal of their content, say), before DefinirResultado's.
    std::deque<std::pair<int, QString>> ProximosResultados;
    // The voiding's answer; a range voided before (same CNPJ, model, series,
    // year and numbers) answers 563 instead of 102.
    int InutCStat = 102;
    QString InutMotivo = QStringLiteral("Inutilizacao de numero homologado");
    static inline const QString kMotivo563 =
        QStringLiteral("Rejeicao: Ja existe pedido de inutilizacao com a mesma faixa de inutilizacao");
    int EventoCStat = 135;
    // The version the protocol query gives the events it returns ("1.00"
    // as registered; another makes them fail their schema).
    QString VersaoEventoConsulta = QStringLiteral("1.00");
    // A delay before answering (a slow authority), and an HTTP error status.
    int AtrasoMs = 0;
    int StatusHttp = 200;

    // The outcome for the document of that key (default: authorised, 100).
    void DefinirResultado(const QString &chave, int cStat, const QString &xMotivo)
    {
        std::lock_guard<std::mutex> g(FLock);
        FResultados[chave] = {cStat, xMotivo};
    }

    // Another document already authorised under that key (another digest):
    // a document sent with the key gets 204, and the query finds that one.
    void RegistrarOutroDocumento(const QString &chave, const QString &tpAmb = QStringLiteral("2"))
    {
        std::lock_guard<std::mutex> g(FLock);
        Registrar(chave, tpAmb);
    }

    // The protocol number of the document authorised under that key; empty when none.
    QString Protocolo(const QString &chave) const
    {
        std::lock_guard<std::mutex> g(FLock);
        const auto it = FDocumentos.find(chave);
        return it == FDocumentos.end() ? QString() : Campo(it->second.protNFe, QStringLiteral("nProt"));
    }
    // The digest of the document authorised under that key; empty when none.
    QString Digest(const QString &chave) const
    {
        std::lock_guard<std::mutex> g(FLock);
        const auto it = FDocumentos.find(chave);
        return it == FDocumentos.end() ? QString() : it->second.digVal;
    }

    // Failed checks of the requests received, each naming the service.
    std::vector<std::string> Erros() const
    {
        std::lock_guard<std::mutex> g(FLock);
        return FErros;
    }
    std::vector<Chamada> Chamadas() const
    {
        std::lock_guard<std::mutex> g(FLock);
        return FChamadas;
    }
    // Requests received by that service.
    int Contagem(const QString &servico) const
    {
        std::lock_guard<std::mutex> g(FLock);
        int n = 0;
        for (const Chamada &c : FChamadas)
            n += c.servico == servico ? 1 : 0;
        return n;
    }

    // Empty when the batch message sends one note asking the synchronous
    // answer (GAP03a-3: `<indSinc>1</indSinc>` and one `NFe`); else what it
    // sends instead.
    static QString LoteSincronoDeUmaNota(const QString &enviNFe)
    {
        const QString indSinc = Campo(enviNFe, QStringLiteral("indSinc"));
        const qsizetype notas = Elementos(enviNFe, QStringLiteral("NFe")).size();
        if (indSinc == u"1" && notas == 1)
            return QString();
        return QStringLiteral("indSinc %1 com %2 NFe").arg(indSinc).arg(notas);
    }
    // Empty when exactly `lotes` batches came from the `desde`-th request
    // on, each sending one note with the synchronous answer, and no receipt
    // was queried; with `pastaGravados`, the batch requests the engine
    // stored under that folder are as many and each the same. Else what
    // went otherwise.
    QString EnviosSincronos(std::size_t desde, int lotes, const QString &pastaGravados = QString()) const
    {
        QStringList falhas;
        int n = 0;
        {
            std::lock_guard<std::mutex> g(FLock);
            for (std::size_t i = desde; i < FChamadas.size(); ++i) {
                const Chamada &c = FChamadas[i];
                if (c.servico == u"NFeRetAutorizacao4")
                    falhas << QStringLiteral("consulta de recibo");
                if (c.servico != u"NFeAutorizacao4")
                    continue;
                ++n;
                if (const QString f = LoteSincronoDeUmaNota(c.mensagem); !f.isEmpty())
                    falhas << f;
            }
        }
        if (n != lotes)
            falhas << QStringLiteral("%1 lotes recebidos, esperados %2").arg(n).arg(lotes);
        if (!pastaGravados.isEmpty()) {
            const QStringList gravados = LotesGravados(pastaGravados);
            if (gravados.size() != lotes)
                falhas << QStringLiteral("%1 lotes gravados").arg(gravados.size());
            for (const QString &lote : gravados)
                if (const QString f = LoteSincronoDeUmaNota(lote); !f.isEmpty())
                    falhas << QStringLiteral("gravado: ") + f;
        }
        return falhas.join(QStringLiteral("; "));
    }
    std::size_t TotalChamadas() const
    {
        std::lock_guard<std::mutex> g(FLock);
        return FChamadas.size();
    }

private:
    struct Servico {
        const char *nome;      // path and WSDL name
        const char *operacao;  // SOAP action suffix
        const char *raiz;      // message root element
        const char *esquema;   // schema of the message
        const char *assinado;  // element that carries a signature (or nullptr)
        const char *infAssinado;
    };

    static const std::vector<Servico> &Servicos()
    {
        static const std::vector<Servico> s = {
            {"NFeStatusServico4", "nfeStatusServicoNF", "consStatServ", "consStatServ_v4.00.xsd", nullptr, nullptr},
            {"NFeAutorizacao4", "nfeAutorizacaoLote", "enviNFe", "enviNFe_v4.00.xsd", "NFe", "infNFe"},
            {"NFeRetAutorizacao4", "nfeRetAutorizacaoLote", "consReciNFe", "consReciNFe_v4.00.xsd", nullptr, nullptr},
            {"NFeConsultaProtocolo4", "nfeConsultaNF", "consSitNFe", "consSitNFe_v4.00.xsd", nullptr, nullptr},
            {"NFeInutilizacao4", "nfeInutilizacaoNF", "inutNFe", "inutNFe_v4.00.xsd", "inutNFe", "infInut"},
            {"NFeRecepcaoEvento4", "nfeRecepcaoEvento", "envEvento", "envEventoCancNFe_v1.00.xsd", "evento",
             "infEvento"},
        };
        return s;
    }

    // The server path of a service of the services table; empty for the
    // services this authority does not run.
    static QString CaminhoDoServico(const QString &chave)
    {
        static const std::map<QString, QString> caminhos = {
            {QStringLiteral("NFESTATUSSERVICO"), QStringLiteral("NFeStatusServico4")},
            {QStringLiteral("NFEAUTORIZACAO"), QStringLiteral("NFeAutorizacao4")},
            {QStringLiteral("NFERETAUTORIZACAO"), QStringLiteral("NFeRetAutorizacao4")},
            {QStringLiteral("NFECONSULTAPROTOCOLO"), QStringLiteral("NFeConsultaProtocolo4")},
            {QStringLiteral("NFEINUTILIZACAO"), QStringLiteral("NFeInutilizacao4")},
            {QStringLiteral("RECEPCAOEVENTO"), QStringLiteral("NFeRecepcaoEvento4")},
        };
        const auto it = caminhos.find(chave.toUpper());
        return it == caminhos.end() ? QString() : it->second;
    }

    static std::string ArquivoCaServidor()
    {
        QDir().mkpath(vnftest::TestTmp());
        static int n = 0;
        return vnftest::TestTmpPath() + "/autoridade_local_ca_" + std::to_string(getpid()) + "_" + std::to_string(n++) + ".pem";
    }

    static QString Ns() { return QStringLiteral("http://www.portalfiscal.inf.br/nfe"); }

    // The first element's text, or empty.
    static QString Campo(const QString &xml, const QString &tag)
    {
        const QString abre = u'<' + tag + u'>';
        const qsizetype i = xml.indexOf(abre);
        if (i < 0)
            return QString();
        const qsizetype f = xml.indexOf(QStringLiteral("</") + tag + u'>', i);
        return f < 0 ? QString() : xml.mid(i + abre.size(), f - i - abre.size());
    }

    // Every element of that name, whole.
    static QStringList Elementos(const QString &xml, const QString &tag)
    {
        QStringList lista;
        const QString fecha = QStringLiteral("</") + tag + u'>';
        qsizetype de = 0;
        while (true) {
            qsizetype i = xml.indexOf(u'<' + tag + u' ', de);
            const qsizetype j = xml.indexOf(u'<' + tag + u'>', de);
            if (i < 0 || (j >= 0 && j < i))
                i = j;
            if (i < 0)
                break;
            const qsizetype f = xml.indexOf(fecha, i);
            if (f < 0)
                break;
            lista << xml.mid(i, f + fecha.size() - i);
            de = f + fecha.size();
        }
        return lista;
    }

    // Now at Brasília's clock, as the authorities stamp it whatever the
    // machine's zone (the program reads it back at the machine's clock).
    static QString Agora(int minutos = 0)
    {
        return QDateTime::currentDateTimeUtc()
                   .addSecs(minutos * 60 - 3 * 3600)
                   .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
               QStringLiteral("-03:00");
    }

    QString NovoNumero(const QString &cUF)
    {
        return (cUF.isEmpty() ? QStringLiteral("35") : cUF) + u'1' +
               QStringLiteral("%1").arg(++FSequencia, 12, 10, QLatin1Char('0'));
    }

    static HttpsTestServer::Response Resposta(const QString &servico, const QString &ret)
    {
        const QString corpo =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                           "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" "
                           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body><nfeResultMsg "
                           "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/") +
            servico + QStringLiteral("\">") + ret + QStringLiteral("</nfeResultMsg></soap:Body></soap:Envelope>");
        return {200, {"Content-Type: application/soap+xml; charset=utf-8"}, corpo.toUtf8().toStdString()};
    }

    // The connection closed without an answer.
    static HttpsTestServer::Response SemResposta() { return {0, {}, {}}; }

    static HttpsTestServer::Response Falha(int status, const QString &motivo)
    {
        const QString corpo = QStringLiteral(
                                  "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                                  "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><soap:Fault>"
                                  "<soap:Code><soap:Value>soap:Sender</soap:Value></soap:Code><soap:Reason>"
                                  "<soap:Text xml:lang=\"pt\">") +
                              motivo.toHtmlEscaped() +
                              QStringLiteral("</soap:Text></soap:Reason></soap:Fault></soap:Body></soap:Envelope>");
        return {status, {"Content-Type: application/soap+xml; charset=utf-8"}, corpo.toUtf8().toStdString()};
    }

    // --- the checks
    QString Arquivo(const QString &nome) { return FPasta.filePath(nome); }

    // Empty when the envelope is SOAP 1.2 with only a body, whose only child
    // is nfeDadosMsg in the service's namespace holding one message element.
    static QString VerificarEnvelope(const QByteArray &corpo, const Servico &s)
    {
        QXmlStreamReader x(corpo);
        const QString soap = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");
        int nivel = 0;
        QStringList caminho;
        while (!x.atEnd()) {
            const QXmlStreamReader::TokenType t = x.readNext();
            if (t == QXmlStreamReader::StartElement) {
                ++nivel;
                const QString nome = x.name().toString();
                const QString ns = x.namespaceUri().toString();
                if (nivel == 1 && (nome != u"Envelope" || ns != soap))
                    return QStringLiteral("raiz não é soap12:Envelope: ") + nome;
                if (nivel == 2 && (nome != u"Body" || ns != soap))
                    return QStringLiteral("elemento inesperado no envelope: ") + nome;
                if (nivel == 3 && (nome != u"nfeDadosMsg" ||
                                   ns != QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/") +
                                             QLatin1String(s.nome)))
                    return QStringLiteral("corpo sem nfeDadosMsg do serviço: ") + nome + u' ' + ns;
                if (nivel == 4 && (nome != QLatin1String(s.raiz) || ns != Ns()))
                    return QStringLiteral("mensagem inesperada: ") + nome;
            } else if (t == QXmlStreamReader::EndElement) {
                --nivel;
            }
        }
        if (x.hasError())
            return QStringLiteral("envelope mal formado: ") + x.errorString();
        return QString();
    }

    QString ValidarEsquema(const QByteArray &mensagem, const QString &esquema)
    {
        const QString arquivo = Arquivo(QStringLiteral("mensagem_%1.xml").arg(++FArquivos));
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly))
            f.write(mensagem);
        f.close();
        return ValidarArquivo(arquivo, esquema);
    }

    QString VerificarAssinatura(const QString &elemento, const QString &infElemento)
    {
        const QString arquivo = Arquivo(QStringLiteral("assinado_%1.xml").arg(++FArquivos));
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly))
            f.write(elemento.toLatin1());
        f.close();
        return Verificar(arquivo, infElemento, FCaClientes);
    }

    static QString Cabecalho(const HttpsTestServer::Request &r, const char *nome)
    {
        const std::string prefixo = std::string(nome) + ":";
        for (const std::string &h : r.headers)
            if (h.size() > prefixo.size() && strncasecmp(h.c_str(), prefixo.c_str(), prefixo.size()) == 0)
                return QString::fromStdString(h.substr(prefixo.size())).trimmed();
        return QString();
    }

    // --- the services
    HttpsTestServer::Response Atender(const HttpsTestServer::Request &r)
    {
        int atraso = 0;
        {
            std::lock_guard<std::mutex> g(FLock);
            atraso = AtrasoMs;
        }
        if (atraso > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(atraso));

        std::lock_guard<std::mutex> g(FLock);
        const QString caminho = QString::fromStdString(r.path);
        const Servico *s = nullptr;
        // As the authorities' servers, paths in any case (SP's NF-e addresses are lower case).
        for (const Servico &c : Servicos())
            if (caminho.endsWith(u'/' + QLatin1String(c.nome) + QStringLiteral(".asmx"), Qt::CaseInsensitive))
                s = &c;
        if (!s)
            return Rejeitar(QStringLiteral("?"), QStringLiteral("serviço desconhecido: ") + caminho, 404);

        const QString servico = QLatin1String(s->nome);
        const QString acao = Cabecalho(r, "SOAPAction");
        const QByteArray corpo = QByteArray::fromStdString(r.body);
        const QString texto = QString::fromLatin1(corpo);
        const QString abre = QStringLiteral("<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/") +
                             servico + QStringLiteral("\">");
        const qsizetype inicio = texto.indexOf(abre);
        const qsizetype fim = texto.lastIndexOf(QStringLiteral("</nfeDadosMsg>"));
        const QString mensagem =
            inicio < 0 || fim < 0 ? QString() : texto.mid(inicio + abre.size(), fim - inicio - abre.size());
        FChamadas.push_back({servico, acao, mensagem});

        if (StatusHttp != 200)
            return Falha(StatusHttp, QStringLiteral("Servico indisponivel"));

        if (r.clientSubject.empty())
            return Rejeitar(servico, QStringLiteral("sem certificado do cliente"));
        if (!Cabecalho(r, "Content-Type").startsWith(QStringLiteral("application/soap+xml")))
            return Rejeitar(servico, QStringLiteral("Content-Type: ") + Cabecalho(r, "Content-Type"));
        const QString acaoEsperada = u'"' + QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/") + servico + u'/' +
                                     QLatin1String(s->operacao) + u'"';
        if (acao != acaoEsperada)
            return Rejeitar(servico, QStringLiteral("SOAPAction ") + acao + QStringLiteral(", esperada ") + acaoEsperada);
        if (const QString e = VerificarEnvelope(corpo, *s); !e.isEmpty())
            return Rejeitar(servico, e);
        if (mensagem.isEmpty())
            return Rejeitar(servico, QStringLiteral("mensagem vazia"));
        if (const QString e = ValidarEsquema(mensagem.toLatin1(), QLatin1String(s->esquema)); !e.isEmpty())
            return Rejeitar(servico, QStringLiteral("esquema: ") + e);
        if (s->assinado) {
            const QStringList assinados =
                servico == u"NFeInutilizacao4" ? QStringList{mensagem} : Elementos(mensagem, QLatin1String(s->assinado));
            if (assinados.isEmpty())
                return Rejeitar(servico, QStringLiteral("nada assinado"));
            for (const QString &a : assinados)
                if (const QString e = VerificarAssinatura(a, QLatin1String(s->infAssinado)); !e.isEmpty())
                    return Rejeitar(servico, QStringLiteral("assinatura: ") + e);
        }

        if (servico == u"NFeStatusServico4")
            return Resposta(servico, StatusServico(mensagem));
        if (servico == u"NFeAutorizacao4") {
            const QString ret = Autorizacao(mensagem);
            return ret.isEmpty() ? SemResposta() : Resposta(servico, ret);
        }
        if (servico == u"NFeRetAutorizacao4") {
            const QString ret = RetAutorizacao(mensagem);
            // A batch whose answer is lost: the connection fails.
            return ret.isEmpty() ? Falha(503, QStringLiteral("Servico indisponivel")) : Resposta(servico, ret);
        }
        if (servico == u"NFeConsultaProtocolo4") {
            if (ConsultasSemResposta > 0) {
                --ConsultasSemResposta;
                return SemResposta();
            }
            return Resposta(servico, Consulta(mensagem));
        }
        if (servico == u"NFeInutilizacao4")
            return Resposta(servico, Inutilizacao(mensagem));
        return Resposta(servico, Evento(mensagem));
    }

    HttpsTestServer::Response Rejeitar(const QString &servico, const QString &motivo, int status = 500)
    {
        FErros.push_back((servico + QStringLiteral(": ") + motivo).toStdString());
        return Falha(status, motivo);
    }

    QString Inicio(const QString &raiz, const QString &versao = QStringLiteral("4.00")) const
    {
        return u'<' + raiz + QStringLiteral(" versao=\"") + versao + QStringLiteral("\" xmlns=\"") + Ns() +
               QStringLiteral("\">");
    }

    static QString Tag(const QString &tag, const QString &valor)
    {
        return u'<' + tag + u'>' + valor + QStringLiteral("</") + tag + u'>';
    }

    QString StatusServico(const QString &m)
    {
        QString ret = Inicio(QStringLiteral("retConsStatServ")) + Tag(QStringLiteral("tpAmb"), Campo(m, QStringLiteral("tpAmb"))) +
                      Tag(QStringLiteral("verAplic"), QStringLiteral("AUTORIDADE-LOCAL")) +
                      Tag(QStringLiteral("cStat"), QString::number(StatusCStat)) + Tag(QStringLiteral("xMotivo"), StatusMotivo) +
                      Tag(QStringLiteral("cUF"), Campo(m, QStringLiteral("cUF"))) +
                      Tag(QStringLiteral("dhRecbto"), Agora(MinutosRecebimento)) + Tag(QStringLiteral("tMed"), QString::number(TMed));
        if (!StatusObs.isEmpty())
            ret += Tag(QStringLiteral("xObs"), StatusObs);
        return ret + QStringLiteral("</retConsStatServ>");
    }

    struct Documento {
        QString chave;
        QString tpAmb;
        QString digVal;
        int cStat = 0;
        QString xMotivo;
        QString protNFe;
        QString procEvento;
        bool cancelado = false;
    };
    struct Lote {
        QStringList protocolos;  // the protNFe of each document, in order
        QString cUF;
        QString tpAmb;
        int pendentes = 0;
        bool semResposta = false;
    };

    // A protNFe of the document's outcome; nProt empty: none (a refusal).
    QString ProtNFe(const Documento &d, const QString &nProt) const
    {
        return QStringLiteral("<protNFe versao=\"4.00\"><infProt") +
               (!nProt.isEmpty() ? QStringLiteral(" Id=\"ID") + nProt + u'"' : QString()) + u'>' +
               Tag(QStringLiteral("tpAmb"), d.tpAmb) + Tag(QStringLiteral("verAplic"), QStringLiteral("AUTORIDADE-LOCAL")) +
               Tag(QStringLiteral("chNFe"), d.chave) + Tag(QStringLiteral("dhRecbto"), Agora()) +
               (!nProt.isEmpty() ? Tag(QStringLiteral("nProt"), nProt) + Tag(QStringLiteral("digVal"), d.digVal) : QString()) +
               Tag(QStringLiteral("cStat"), QString::number(d.cStat)) + Tag(QStringLiteral("xMotivo"), d.xMotivo) +
               QStringLiteral("</infProt></protNFe>");
    }

    // Another document authorised under the key.
    void Registrar(const QString &chave, const QString &tpAmb)
    {
        Documento d;
        d.chave = chave;
        d.tpAmb = tpAmb;
        d.digVal = QStringLiteral("T3V0cm8gZG9jdW1lbnRvIGRhIGNoYXZlIQ==");
        d.cStat = 100;
        d.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
        d.protNFe = ProtNFe(d, NovoNumero(chave.left(2)));
        FDocumentos[chave] = d;
    }

    // The protocol of one document of a batch; an authorised one is kept for
    // later queries. A key already authorised gets 204 (duplicate) and the
    // document kept stays as it was.
    QString Protocolar(const QString &nfe, const QString &tpAmb, const QString &cUF)
    {
        Documento d;
        const qsizetype id = nfe.indexOf(QStringLiteral("Id=\"NFe"));
        d.chave = id < 0 ? QString() : nfe.mid(id + 7, 44);
        d.tpAmb = tpAmb;
        d.digVal = Campo(nfe, QStringLiteral("DigestValue"));
        if (ChavesDeOutro > 0) {
            --ChavesDeOutro;
            Registrar(d.chave, tpAmb);
        }
        if (const auto antes = FDocumentos.find(d.chave); antes != FDocumentos.end() && antes->second.cStat == 100) {
            d.cStat = 204;
            d.xMotivo = QStringLiteral("Rejeicao: Duplicidade de NF-e [nProt:") +
                        Campo(antes->second.protNFe, QStringLiteral("nProt")) + u']';
            return ProtNFe(d, QString());
        }
        const auto it = FResultados.find(d.chave);
        Resultado res = it == FResultados.end() ? RecusaDosDigitos(nfe, d.chave) : it->second;
        if (const Resultado pagamento = ConferePagamentos(nfe); pagamento.cStat != 100)
            res = pagamento;
        if (const auto ibscbs = RegrasIBSCBS::Conferir(nfe); ibscbs && res.cStat == 100)
            res = {ibscbs->cStat, ibscbs->xMotivo};
        if (const TRecusaNFe icms = RegrasIcmsEDestino(nfe); icms.cStat != 100)
            res = {icms.cStat, icms.xMotivo};   // 531, 532, 773
        if (!ProximosResultados.empty()) {
            res = {ProximosResultados.front().first, ProximosResultados.front().second};
            ProximosResultados.pop_front();
        }
        d.cStat = res.cStat;
        d.xMotivo = res.xMotivo;
        const bool comProtocolo = res.cStat == 100 || res.cStat == 110 || res.cStat == 150 || res.cStat == 301 ||
                                  res.cStat == 302 || res.cStat == 303;
        d.protNFe = ProtNFe(d, comProtocolo ? NovoNumero(cUF) : QString());
        FDocumentos[d.chave] = d;
        return d.protNFe;
    }

    // The check digits as the alphanumeric-CNPJ note computes them, written
    // apart from the program's so that they judge it: each character weighs
    // its ASCII code minus 48, weights 2 to 9 from the right, modulus 11.
    static int DigitoNT(const QString &s)
    {
        int soma = 0, peso = 2;
        for (qsizetype i = s.size() - 1; i >= 0; --i) {
            soma += (s[i].unicode() - 48) * peso;
            peso = peso == 9 ? 2 : peso + 1;
        }
        return soma % 11 < 2 ? 0 : 11 - soma % 11;
    }
    static bool CNPJValidoNT(const QString &c)
    {
        static const QRegularExpression forma(QStringLiteral("^[0-9A-Z]{12}[0-9]{2}$"));
        if (!forma.match(c).hasMatch() || c == QStringLiteral("00000000000000"))
            return false;
        const int dv1 = DigitoNT(c.left(12));
        return c.mid(12) == QString::number(dv1) + QString::number(DigitoNT(c.left(12) + QString::number(dv1)));
    }
    // A document's outcome by its key's and CNPJs' digits (rejections 253,
    // 207 and 208), authorised when they are right.
    static Resultado RecusaDosDigitos(const QString &nfe, const QString &chave)
    {
        const QString emitente = Campo(Campo(nfe, QStringLiteral("emit")), QStringLiteral("CNPJ"));
        const QString destinatario = Campo(Campo(nfe, QStringLiteral("dest")), QStringLiteral("CNPJ"));
        if (chave.size() != 44 || chave.right(1) != QString::number(DigitoNT(chave.left(43))))
            return {253, QStringLiteral("Rejeicao: Digito Verificador da chave de acesso composta invalida")};
        if (!emitente.isEmpty() && !CNPJValidoNT(emitente))
            return {207, QStringLiteral("Rejeicao: CNPJ do emitente invalido")};
        if (!destinatario.isEmpty() && !CNPJValidoNT(destinatario))
            return {208, QStringLiteral("Rejeicao: CNPJ do destinatario invalido")};
        return {};
    }

    // The payment rules: a card or dynamic PIX (03, 04, 17) of an NFC-e
    // carries the card group (YA04-10, 391); no payment or a later one (90,
    // 91) has no value (YA03-30, 904). 100 when they hold.
    static Resultado ConferePagamentos(const QString &nfe)
    {
        const bool nfce = Campo(nfe, QStringLiteral("mod")) == u"65";
        for (const QString &det : Elementos(nfe, QStringLiteral("detPag"))) {
            const QString tPag = Campo(det, QStringLiteral("tPag"));
            if (nfce && (tPag == u"03" || tPag == u"04" || tPag == u"17") && !det.contains(QStringLiteral("<card>")))
                return {391, QStringLiteral("Rejeição: Não informados os dados do cartão de crédito / débito nas Formas "
                                            "de Pagamento da Nota Fiscal")};
            if ((tPag == u"90" || tPag == u"91") && Campo(det, QStringLiteral("vPag")).toDouble() != 0)
                return {904, QStringLiteral("Rejeição: Informado indevidamente campo valor de pagamento")};
        }
        return {};
    }

    QString Autorizacao(const QString &m)
    {
        const QStringList nfes = Elementos(m, QStringLiteral("NFe"));
        const QString tpAmb = nfes.isEmpty() ? QStringLiteral("2") : Campo(nfes[0], QStringLiteral("tpAmb"));
        const QString cUF = nfes.isEmpty() ? QStringLiteral("35") : Campo(nfes[0], QStringLiteral("cUF"));
        QString ret = Inicio(QStringLiteral("retEnviNFe")) + Tag(QStringLiteral("tpAmb"), tpAmb) +
                      Tag(QStringLiteral("verAplic"), QStringLiteral("AUTORIDADE-LOCAL"));
        const bool sincrono = Campo(m, QStringLiteral("indSinc")) == u"1";
        const auto recusa = [&](int cStat, const QString &motivo) {
            return ret + Tag(QStringLiteral("cStat"), QString::number(cStat)) + Tag(QStringLiteral("xMotivo"), motivo) +
                   Tag(QStringLiteral("cUF"), cUF) + Tag(QStringLiteral("dhRecbto"), Agora()) + QStringLiteral("</retEnviNFe>");
        };
        std::pair<int, QString> recebimento{LoteCStat, LoteMotivo};
        if (!ProximosLotes.empty()) {
            recebimento = ProximosLotes.front();
            ProximosLotes.pop_front();
        }
        if (recebimento.first != 103)
            return recusa(recebimento.first, recebimento.second);
        if (sincrono && SemRespostaSincrona)
            return recusa(776, QStringLiteral("Rejeição: Solicitada resposta síncrona para UF que não disponibiliza este "
                                              "atendimento"));
        if (!sincrono && nfes.size() == 1 && RegraGAP03a3)
            return recusa(452, QStringLiteral("Rejeição: Solicitada resposta assíncrona para Lote com somente 1 (uma) NF-e"));

        Lote lote;
        lote.cUF = cUF;
        lote.tpAmb = tpAmb;
        lote.pendentes = Pendentes;
        lote.semResposta = LotesSemResposta > 0;
        if (lote.semResposta)
            --LotesSemResposta;
        for (const QString &nfe : nfes)
            lote.protocolos << Protocolar(nfe, tpAmb, cUF);

        if (sincrono) {
            if (lote.semResposta)
                return QString();   // processed, the answer lost
            ret += Tag(QStringLiteral("cStat"), QStringLiteral("104")) + Tag(QStringLiteral("xMotivo"), QStringLiteral("Lote processado")) +
                   Tag(QStringLiteral("cUF"), cUF) + Tag(QStringLiteral("dhRecbto"), Agora());
            for (const QString &protocolo : lote.protocolos)
                ret += protocolo;
            return ret + QStringLiteral("</retEnviNFe>");
        }
        const QString nRec = NovoNumero(cUF);
        FLotes[nRec] = lote;
        return ret + Tag(QStringLiteral("cStat"), QStringLiteral("103")) + Tag(QStringLiteral("xMotivo"), LoteMotivo) +
               Tag(QStringLiteral("cUF"), cUF) + Tag(QStringLiteral("dhRecbto"), Agora()) +
               QStringLiteral("<infRec>") + Tag(QStringLiteral("nRec"), nRec) + Tag(QStringLiteral("tMed"), QString::number(TMed)) +
               QStringLiteral("</infRec></retEnviNFe>");
    }

    QString RetAutorizacao(const QString &m)
    {
        const QString nRec = Campo(m, QStringLiteral("nRec"));
        const QString tpAmb = Campo(m, QStringLiteral("tpAmb"));
        QString ret = Inicio(QStringLiteral("retConsReciNFe")) + Tag(QStringLiteral("tpAmb"), tpAmb) +
                      Tag(QStringLiteral("verAplic"), QStringLiteral("AUTORIDADE-LOCAL")) + Tag(QStringLiteral("nRec"), nRec);
        const auto it = FLotes.find(nRec);
        if (it == FLotes.end())
            return ret + Tag(QStringLiteral("cStat"), QStringLiteral("106")) +
                   Tag(QStringLiteral("xMotivo"), QStringLiteral("Lote nao localizado")) + Tag(QStringLiteral("cUF"), QStringLiteral("35")) +
                   Tag(QStringLiteral("dhRecbto"), Agora()) + QStringLiteral("</retConsReciNFe>");
        Lote &lote = it->second;
        if (lote.semResposta)
            return QString();
        if (lote.pendentes > 0) {
            --lote.pendentes;
            return ret + Tag(QStringLiteral("cStat"), QStringLiteral("105")) +
                   Tag(QStringLiteral("xMotivo"), QStringLiteral("Lote em processamento")) + Tag(QStringLiteral("cUF"), lote.cUF) +
                   Tag(QStringLiteral("dhRecbto"), Agora()) + Tag(QStringLiteral("tMed"), QString::number(TMed)) +
                   QStringLiteral("</retConsReciNFe>");
        }
        ret += Tag(QStringLiteral("cStat"), QStringLiteral("104")) + Tag(QStringLiteral("xMotivo"), QStringLiteral("Lote processado")) +
               Tag(QStringLiteral("cUF"), lote.cUF) + Tag(QStringLiteral("dhRecbto"), Agora());
        for (const QString &protocolo : lote.protocolos)
            ret += protocolo;
        return ret + QStringLiteral("</retConsReciNFe>");
    }

    QString Consulta(const QString &m)
    {
        const QString chave = Campo(m, QStringLiteral("chNFe"));
        const QString tpAmb = Campo(m, QStringLiteral("tpAmb"));
        QString ret = Inicio(QStringLiteral("retConsSitNFe")) + Tag(QStringLiteral("tpAmb"), tpAmb) +
                      Tag(QStringLiteral("verAplic"), QStringLiteral("AUTORIDADE-LOCAL"));
        const auto it = FDocumentos.find(chave);
        const bool conhecido = it != FDocumentos.end() && !Campo(it->second.protNFe, QStringLiteral("nProt")).isEmpty();
        if (!conhecido)
            return ret + Tag(QStringLiteral("cStat"), QStringLiteral("217")) +
                   Tag(QStringLiteral("xMotivo"), QStringLiteral("Rejeicao: NF-e nao consta na base de dados da SEFAZ")) +
                   Tag(QStringLiteral("cUF"), chave.left(2)) + Tag(QStringLiteral("dhRecbto"), Agora()) +
                   Tag(QStringLiteral("chNFe"), chave) + QStringLiteral("</retConsSitNFe>");
        const Documento &d = it->second;
        const int cStat = d.cancelado ? 101 : d.cStat;
        const QString motivo = d.cancelado ? QStringLiteral("Cancelamento de NF-e homologado") : d.xMotivo;
        return ret + Tag(QStringLiteral("cStat"), QString::number(cStat)) + Tag(QStringLiteral("xMotivo"), motivo) +
               Tag(QStringLiteral("cUF"), chave.left(2)) + Tag(QStringLiteral("dhRecbto"), Agora()) +
               Tag(QStringLiteral("chNFe"), chave) + d.protNFe +
               QString(d.procEvento)
                   .replace(QStringLiteral("<procEventoNFe versao=\"1.00\">"),
                            QStringLiteral("<procEventoNFe versao=\"") + VersaoEventoConsulta + QStringLiteral("\">")) +
               QStringLiteral("</retConsSitNFe>");
    }

    QString Inutilizacao(const QString &m)
    {
        const QString nProt = NovoNumero(Campo(m, QStringLiteral("cUF")));
        QString faixa;
        for (const char *c : {"CNPJ", "mod", "serie", "ano", "nNFIni", "nNFFin"})
            faixa += Campo(m, QLatin1String(c)) + u'|';
        const bool repetida = InutCStat == 102 && FFaixasInutilizadas.count(faixa) > 0;
        const int cStat = repetida ? 563 : InutCStat;
        if (cStat == 102)
            FFaixasInutilizadas.insert(faixa);
        return Inicio(QStringLiteral("retInutNFe")) + QStringLiteral("<infInut>") + Tag(QStringLiteral("tpAmb"), Campo(m, QStringLiteral("tpAmb"))) +
               Tag(QStringLiteral("verAplic"), QStringLiteral("AUTORIDADE-LOCAL")) + Tag(QStringLiteral("cStat"), QString::number(cStat)) +
               Tag(QStringLiteral("xMotivo"), repetida ? kMotivo563 : InutMotivo) + Tag(QStringLiteral("cUF"), Campo(m, QStringLiteral("cUF"))) +
               Tag(QStringLiteral("ano"), Campo(m, QStringLiteral("ano"))) + Tag(QStringLiteral("CNPJ"), Campo(m, QStringLiteral("CNPJ"))) +
               Tag(QStringLiteral("mod"), Campo(m, QStringLiteral("mod"))) + Tag(QStringLiteral("serie"), Campo(m, QStringLiteral("serie"))) +
               Tag(QStringLiteral("nNFIni"), Campo(m, QStringLiteral("nNFIni"))) + Tag(QStringLiteral("nNFFin"), Campo(m, QStringLiteral("nNFFin"))) +
               Tag(QStringLiteral("dhRecbto"), Agora()) + (cStat == 102 ? Tag(QStringLiteral("nProt"), nProt) : QString()) +
               QStringLiteral("</infInut></retInutNFe>");
    }

    QString Evento(const QString &m)
    {
        const QStringList eventos = Elementos(m, QStringLiteral("evento"));
        const QString tpAmb = eventos.isEmpty() ? QStringLiteral("2") : Campo(eventos[0], QStringLiteral("tpAmb"));
        const QString cOrgao = eventos.isEmpty() ? QStringLiteral("35") : Campo(eventos[0], QStringLiteral("cOrgao"));
        QString ret = Inicio(QStringLiteral("retEnvEvento"), QStringLiteral("1.00")) + Tag(QStringLiteral("idLote"), Campo(m, QStringLiteral("idLote"))) +
                      Tag(QStringLiteral("tpAmb"), tpAmb) + Tag(QStringLiteral("verAplic"), QStringLiteral("AUTORIDADE-LOCAL")) +
                      Tag(QStringLiteral("cOrgao"), cOrgao) + Tag(QStringLiteral("cStat"), QStringLiteral("128")) +
                      Tag(QStringLiteral("xMotivo"), QStringLiteral("Lote de Evento Processado"));
        for (const QString &evento : eventos) {
            const QString chave = Campo(evento, QStringLiteral("chNFe"));
            const auto it = FDocumentos.find(chave);
            const bool autorizado = it != FDocumentos.end() && it->second.cStat == 100 && !it->second.cancelado;
            const int cStat = autorizado ? EventoCStat : 494;
            const QString motivo = cStat == 135   ? QStringLiteral("Evento registrado e vinculado a NF-e")
                                   : cStat == 494 ? QStringLiteral("Rejeicao: Chave de Acesso inexistente")
                                                  : QStringLiteral("Rejeicao: Evento nao registrado");
            const bool registrado = cStat == 135 || cStat == 136 || cStat == 155;
            const QString nProt = registrado ? NovoNumero(cOrgao) : QString();
            const QString inf = QStringLiteral("<infEvento") + (registrado ? QStringLiteral(" Id=\"ID") + nProt + u'"' : QString()) +
                                u'>' + Tag(QStringLiteral("tpAmb"), tpAmb) + Tag(QStringLiteral("verAplic"), QStringLiteral("AUTORIDADE-LOCAL")) +
                                Tag(QStringLiteral("cOrgao"), cOrgao) + Tag(QStringLiteral("cStat"), QString::number(cStat)) +
                                Tag(QStringLiteral("xMotivo"), motivo) + Tag(QStringLiteral("chNFe"), chave) +
                                Tag(QStringLiteral("tpEvento"), Campo(evento, QStringLiteral("tpEvento"))) +
                                Tag(QStringLiteral("xEvento"), QStringLiteral("Cancelamento registrado")) +
                                Tag(QStringLiteral("nSeqEvento"), Campo(evento, QStringLiteral("nSeqEvento"))) +
                                Tag(QStringLiteral("dhRegEvento"), Agora()) +
                                (registrado ? Tag(QStringLiteral("nProt"), nProt) : QString()) + QStringLiteral("</infEvento>");
            const QString retEvento = QStringLiteral("<retEvento versao=\"1.00\">") + inf + QStringLiteral("</retEvento>");
            ret += retEvento;
            if (registrado && it != FDocumentos.end()) {
                it->second.cancelado = true;
                it->second.procEvento = QStringLiteral("<procEventoNFe versao=\"1.00\">") + evento + retEvento +
                                        QStringLiteral("</procEventoNFe>");
            }
        }
        return ret + QStringLiteral("</retEnvEvento>");
    }

    QString FCaClientes;
    QTemporaryDir FPasta;
    mutable std::mutex FLock;
    std::vector<std::string> FErros;
    std::vector<Chamada> FChamadas;
    std::map<QString, Resultado> FResultados;
    std::map<QString, Documento> FDocumentos;
    std::set<QString> FFaixasInutilizadas;   // "CNPJ|mod|serie|ano|nNFIni|nNFFin|" of each range voided
    std::map<QString, Lote> FLotes;
    long long FSequencia = 0;
    int FArquivos = 0;
    // Last: it serves from its own thread as soon as it is built.
    HttpsTestServer FServidor;
};

} // namespace EngineTest
