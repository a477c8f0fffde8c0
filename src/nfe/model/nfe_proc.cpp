#include "nfe/model/nfe_proc.h"

#include "nfe/model/prot_nfe.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/util/fis_util_search.h"
#include "fiscal/validation/layout_code_checks.h"
#include "fiscal/core/local_time_offset.h"
#include "fiscal/util/pcn_auxiliar.h"
#include "fiscal/core/text_trim.h"
#include "fiscal/xml/xml_reader.h"

#include <QFileInfo>

#include <algorithm>

using namespace pcnConversao;

namespace pcnProcNFe {

namespace {

const QString kNamespaceNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

struct TAlerta {
    QStringView ID;
    QStringView TAG;
    QStringView Descricao;
    QStringView Mensagem;
};

constexpr TAlerta kArquivoNFe{u"XR04", u"NFE", u"NFE", u"Arquivo não encontrado"};
constexpr TAlerta kSemChave{u"XR01", u"ID/NFE", u"Numero da chave da NFe", u"Nenhum valor informado"};
constexpr TAlerta kSemRespostas{u"XR06", u"RECIBO/SITUAÇÃO", u"RECIBO/SITUAÇÃO", u"Arquivo não encontrado"};
constexpr TAlerta kArquivoRecibo{u"XR06", u"PROTOCOLO", u"PROTOCOLO", u"Arquivo não encontrado"};
constexpr TAlerta kSemProtocolo{u"XR01", u"PROTOCOLO/NFe", u"Numero do protocolo", u"Nenhum valor informado"};
constexpr TAlerta kArquivoSituacao{u"XR06", u"SITUAÇÃO", u"SITUAÇÃO", u"Arquivo não encontrado"};
// No NFe element in the document text.
constexpr TAlerta kSemNFe{u"XR01", u"NFE", u"NFE", u"Nenhum valor informado"};

void Alertar(TProcNFe &p, const TAlerta &a)
{
    p.Gerador.wAlerta(a.ID.toString(), a.TAG.toString(), a.Descricao.toString(), a.Mensagem.toString());
}

bool Existe(const QString &caminho) { return !caminho.isEmpty() && QFileInfo(caminho).isFile(); }

// The file's lines, each followed by CR LF.
QString LerArquivo(const QString &caminho)
{
    pcnLeitor::TLeitor l;
    l.CarregarArquivo(caminho);
    return l.Arquivo;
}

QString Entre(const QString &texto, const QString &inicio, const QString &fim)
{
    return FisUtil::RetornarConteudoEntre(texto, inicio, fim);
}

// "<tag>" + the content of the first such element in `fonte` + "</tag>";
// written empty when the source lacks it.
QString Elemento(const QString &tag, const QString &fonte)
{
    const QString inicio = u'<' + tag + u'>';
    const QString fim = QStringLiteral("</") + tag + u'>';
    return inicio + Entre(fonte, inicio, fim) + fim;
}

// A value of the object as element content or attribute value: & < > and
// the double quote as entities, every other character as it is.
QString Escapar(const QString &valor)
{
    qsizetype i = 0;
    while (i < valor.size() && valor[i] != u'&' && valor[i] != u'<' && valor[i] != u'>' && valor[i] != u'"')
        ++i;
    if (i == valor.size())
        return valor;
    QString r = valor.left(i);
    r.reserve(valor.size() + 16);
    for (; i < valor.size(); ++i) {
        const QChar c = valor[i];
        if (c == u'&')
            r += u"&amp;";
        else if (c == u'<')
            r += u"&lt;";
        else if (c == u'>')
            r += u"&gt;";
        else if (c == u'"')
            r += u"&quot;";
        else
            r += c;
    }
    return r;
}

void ElementoValor(QString &xml, QStringView tag, const QString &valor)
{
    xml += u'<';
    xml += tag;
    xml += u'>';
    xml += Escapar(valor);
    xml += u"</";
    xml += tag;
    xml += u'>';
}

QString InicioProtNFe(const TProcNFe &p)
{
    return QStringLiteral("<protNFe versao=\"") + p.Versao + QStringLiteral("\">");
}

// The NFe element of the document text, from its start tag (the one with a
// namespace declaration, else the first) through its first end tag; empty
// when there is none.
QString ElementoNFe(const QString &xml)
{
    qsizetype inicio = xml.indexOf(QStringLiteral("<NFe xmlns"));
    if (inicio < 0) {
        const qsizetype simples = xml.indexOf(QStringLiteral("<NFe>"));
        const qsizetype comAtributos = xml.indexOf(QStringLiteral("<NFe "));
        inicio = simples < 0 ? comAtributos : (comAtributos < 0 ? simples : std::min(simples, comAtributos));
    }
    if (inicio < 0)
        return QString();
    const QString fimTag = QStringLiteral("</NFe>");
    const qsizetype fim = xml.indexOf(fimTag, inicio);
    if (fim < 0)
        return QString();
    return xml.mid(inicio, fim + fimTag.size() - inicio);
}

// The protocol of the document from a receipt-query answer: the first
// protNFe whose key is the document's and that carries a number.
QString ProtocoloDoRecibo(TProcNFe &p)
{
    if (!Existe(p.PathRetConsReciNFe)) {
        Alertar(p, kArquivoRecibo);
        return QString();
    }
    pcnLeitor::TLeitor l;
    l.CarregarArquivo(p.PathRetConsReciNFe);
    for (int n = 1;; ++n) {
        const QString prot = l.rExtrai(1, QStringLiteral("protNFe"), QString(), n);
        if (prot.isEmpty())
            return QString();
        // Only the document's own protocol is taken, also when nProt was set.
        const bool daNota = !Trim(p.chNFe).isEmpty() && l.rCampo(tcStr, QStringLiteral("chNFe")).AsString() == p.chNFe;
        if (daNota)
            p.nProt = l.rCampo(tcStr, QStringLiteral("nProt")).AsString();
        if (!daNota || Trim(p.nProt).isEmpty()) {
            Alertar(p, kSemProtocolo);
            continue;
        }
        p.Gerador.ListaDeAlertas.clear();
        return prot;
    }
}

// The protocol rebuilt from a protocol-query (situation) answer.
QString ProtocoloDaSituacao(TProcNFe &p)
{
    if (!Existe(p.PathRetConsSitNFe)) {
        Alertar(p, kArquivoSituacao);
        return QString();
    }
    const QString resposta = LerArquivo(p.PathRetConsSitNFe);
    const QString status = Trim(Entre(resposta, QStringLiteral("<cStat>"), QStringLiteral("</cStat>")));
    const bool cancelada = status == u"101" || status == u"151" || status == u"155";
    const QString parte = cancelada ? Entre(resposta, QStringLiteral("<infCanc"), QStringLiteral("</infCanc>"))
                                    : Entre(resposta, QStringLiteral("<infProt"), QStringLiteral("</infProt>"));
    const QString numero = Entre(parte, QStringLiteral("<nProt>"), QStringLiteral("</nProt>"));
    // An answer without a protocol (document not found, rejected) gives none.
    if (Trim(numero).isEmpty()) {
        Alertar(p, kSemProtocolo);
        return QString();
    }

    QString r = InicioProtNFe(p);
    r += QStringLiteral("<infProt Id=\"ID") + numero + QStringLiteral("\">");
    r += Elemento(QStringLiteral("tpAmb"), resposta);
    r += Elemento(QStringLiteral("verAplic"), resposta);
    r += Elemento(QStringLiteral("chNFe"), resposta);
    r += Elemento(QStringLiteral("dhRecbto"), parte);
    r += Elemento(QStringLiteral("nProt"), parte);
    // From the whole answer: its first cStat and xMotivo are the answer's own.
    for (const char16_t *tag : {u"digVal", u"cStat", u"xMotivo", u"cMsg", u"xMsg"})
        r += Elemento(QString::fromUtf16(tag), resposta);
    r += QStringLiteral("</infProt></protNFe>");
    return r;
}

// The protocol made from the object's own values.
QString ProtocoloDosValores(const TProcNFe &p)
{
    // The authorising state: the first two letters of verAplic, or for the
    // virtual authorities (SV...) the state of the key.
    QString uf = p.verAplic.left(2);
    if (uf == u"SV")
        uf = pcnAuxiliar::CodigoParaUF(StrToIntDef(p.chNFe.left(2), 0));

    TFormaProtNFe forma;
    forma.Versao = p.Versao;
    forma.IdInfProt = p.nProt.contains(u"ID") ? p.nProt : QStringLiteral("ID") + p.nProt;
    if (p.Versao >= QStringLiteral("3.10"))
        forma.Fuso = GetUTC(uf, p.dhRecbto);
    forma.SempreMensagem = true;
    return ProtNFeDosValores(p, forma);
}

// The file form: the document from PathNFe and the protocol from an answer
// file or from the object's values.
void Reunir(TProcNFe &p)
{
    QString nfe;
    if (Existe(p.PathNFe))
        nfe = LerArquivo(p.PathNFe);
    else
        Alertar(p, kArquivoNFe);

    p.chNFe = Entre(nfe, QStringLiteral("Id=\"NFe"), QStringLiteral("\""));
    if (Trim(p.chNFe).isEmpty())
        Alertar(p, kSemChave);

    const bool semRecibo = p.PathRetConsReciNFe.isEmpty();
    const bool semSituacao = p.PathRetConsSitNFe.isEmpty();
    bool dosValores = false;
    QString protocolo;
    if (semRecibo && semSituacao) {
        if (!p.chNFe.isEmpty() || !p.nProt.isEmpty())
            dosValores = true;
        else
            Alertar(p, kSemRespostas);
    } else if (semSituacao) {
        protocolo = ProtocoloDoRecibo(p);
    } else if (semRecibo) {
        protocolo = ProtocoloDaSituacao(p);
    }
    // Both answer paths set: neither is read.
    if (dosValores)
        protocolo = ProtocoloDosValores(p);

    p.XML_NFe = nfe;
    p.XML_prot = protocolo;
}

} // namespace

QString ProtNFeDosValores(const TProcNFe &p, const TFormaProtNFe &forma)
{
    QString r;
    r.reserve(512);
    r += QStringLiteral("<protNFe versao=\"") + Escapar(forma.Versao) + QStringLiteral("\">");
    if (forma.IdInfProt.isEmpty())
        r += u"<infProt>";
    else
        r += QStringLiteral("<infProt Id=\"") + Escapar(forma.IdInfProt) + QStringLiteral("\">");
    ElementoValor(r, u"tpAmb", TpAmbToStr(p.tpAmb));
    ElementoValor(r, u"verAplic", p.verAplic);
    ElementoValor(r, u"chNFe", p.chNFe);
    ElementoValor(r, u"dhRecbto", pcnAuxiliar::DateTimeTodh(p.dhRecbto) + forma.Fuso);
    ElementoValor(r, u"nProt", p.nProt);
    ElementoValor(r, u"digVal", p.digVal);
    ElementoValor(r, u"cStat", QString::number(p.cStat));
    ElementoValor(r, u"xMotivo", p.xMotivo);
    if (forma.SempreMensagem || p.cMsg > 0 || !p.xMsg.isEmpty()) {
        ElementoValor(r, u"cMsg", QString::number(p.cMsg));
        ElementoValor(r, u"xMsg", p.xMsg);
    }
    r += u"</infProt></protNFe>";
    return r;
}

bool GerarXML(TProcNFe &p)
{
    pcnGerador::TGerador &g = p.Gerador;
    g.ListaDeAlertas.clear();
    // No group is open when a build starts; the alert lines name none.
    g.TagNivel.clear();

    if (p.XML_NFe.isEmpty() && p.XML_prot.isEmpty())
        Reunir(p);

    // Nothing is built without both parts; the alerts say which is missing.
    const QString nfe = ElementoNFe(p.XML_NFe);
    if (g.ListaDeAlertas.isEmpty()) {
        if (nfe.isEmpty())
            Alertar(p, kSemNFe);
        if (Trim(p.XML_prot).isEmpty())
            Alertar(p, kSemProtocolo);
    }
    if (!g.ListaDeAlertas.isEmpty())
        return false;

    g.ArquivoFormatoXML.clear();
    g.wGrupo(QStringLiteral("?xml version=\"1.0\" encoding=\"UTF-8\"?"), QString(), false);
    g.wGrupo(QStringLiteral("nfeProc versao=\"") + p.Versao + QStringLiteral("\" xmlns=\"") + kNamespaceNFe + u'"');
    g.wTexto(nfe);
    g.wTexto(p.XML_prot);
    g.wGrupo(QStringLiteral("/nfeProc"));
    return true;
}

} // namespace pcnProcNFe

bool TProcNFe::GerarXML() { return pcnProcNFe::GerarXML(*this); }
