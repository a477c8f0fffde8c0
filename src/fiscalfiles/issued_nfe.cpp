/*
 * Turns the notes issued between two dates into records ready for the fiscal files. DoPeriodo
 * reads the rows, has ComoEntra classify each by its status and date, and attaches a document to
 * those that need one: the stored XML, or for a regular note without it, one built from the note's
 * data. The other functions work on that result, totalling items for the registers, collecting
 * product codes and wording the lines about notes left out or participants without an address.
 * They rely on one rule set in DoPeriodo: a note still marked Regular has a non-null document.
 */
#include "fiscalfiles/issued_nfe.h"

#include "fiscalfiles/own_icms.h"
#include "data/record_codes.h"
#include "data/shared_routines.h"
#include "fiscal/codes/codes_tax_situation.h"
#include "fiscal/core/date_time.h"
#include "fiscal/util/fis_util_text.h"
#include "issuing/builder/nfe_document.h"
#include "issuing/issuing_service.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_reader.h"
#include "platform/db/z_query.h"

#include <QFile>

#include <algorithm>
#include <stdexcept>

namespace NFeEmitidas {
namespace {

QString Dia(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The document as authorised, from its stored XML; none when there is no file to read.
std::shared_ptr<TNFe> DoXml(const QString &caminho)
{
    // Null means a blank path or a file that won't open. For a regular note, DoPeriodo takes it as
    // the signal to build the document with DaNota.
    if (caminho.trimmed().isEmpty())
        return nullptr;
    QFile f(caminho.trimmed());
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    auto nfe = std::make_shared<TNFe>();
    pcnNFeR::TNFeR leitor(*nfe);
    // The reader was constructed over *nfe, so parsing fills that object; the text has to be
    // loaded before LerXml runs.
    leitor.Leitor.Arquivo = QString::fromUtf8(f.readAll());
    leitor.LerXml();
    return nfe;
}

// The document as the builder makes it from the note; raises with the causes when an item fails.
std::shared_ptr<TNFe> DaNota(TZConnection &con, const TIssuingService &e, int numero)
{
    TContextoNFe ctx;
    // Positional initialisation: the values must stay in the order in which the members of
    // ctx.emitente are declared.
    ctx.emitente = {e.emitUF,     e.emitCNPJ,  e.emitIE,     e.emitRazao, e.emitFantasia, e.emitFone, e.emitCEP,
                    e.emitLogradouro, e.emitNumero, e.emitComp, e.emitBairro, e.emitCidade, e.emitCRT};
    ctx.cMun = SharedRoutines::fLocCodCidade(con, e.emitUF.toUpper(), e.emitCidade.toUpper());
    ctx.principal = e.Principal;
    ctx.agora = Now();
    auto nfe = std::make_shared<TNFe>();
    const QStringList falhas = MontaNFe(LerNotaNFe(con, numero), ctx, *nfe);
    // All the causes are joined into one message, which DoPeriodo catches and stores as the note's
    // reason for being left out.
    if (!falhas.isEmpty())
        throw std::runtime_error(falhas.join(QStringLiteral("; ")).toStdString());
    return nfe;
}

// Builds the participant from the document's recipient, plus the customer code taken from the
// note's row. A positive code gives COD_PART "C" and the number without leading zeros, so "00123"
// becomes "C123"; otherwise it is "D" and the digits of the CNPJ or CPF. With neither, COD_PART
// stays empty and Gera0150 skips the participant.
TParticipante Participante(const TNFe &nfe, const QString &codigoCliente)
{
    TParticipante p;
    const TDest &d = nfe.Dest;
    const QString doc = FisUtil::OnlyNumber(d.CNPJCPF);
    bool ok = false;
    const int codigo = codigoCliente.trimmed().toInt(&ok);
    if (ok && codigo > 0)
        p.COD_PART = QStringLiteral("C") + QString::number(codigo);
    else if (!doc.isEmpty())
        p.COD_PART = QStringLiteral("D") + doc;
    p.NOME = d.xNome.trimmed();
    (doc.size() > 11 ? p.CNPJ : p.CPF) = doc;
    // More than 11 digits means a CNPJ, and only then is the IE filled. "ISENTO" is written as an
    // empty IE.
    if (doc.size() > 11)
        p.IE = d.IE.trimmed().toUpper() == u"ISENTO" ? QString() : FisUtil::OnlyNumber(d.IE);
    p.SUFRAMA = d.ISUF.trimmed();
    const TenderDest &end = d.EnderDest;
    p.ENDERECO = end.xLgr.trimmed();
    p.NUM = end.nro.trimmed();
    p.COMPL = end.xCpl.trimmed();
    p.BAIRRO = end.xBairro.trimmed();
    p.COD_MUN = end.cMun;
    p.UF = end.UF.trimmed();
    return p;
}

// The item's CST as block C writes it: the CSOSN of a Simples Nacional
// document, else the origin and the CST.
QString Situacao(const TICMS &icms)
{
    // The CSOSN takes precedence whenever it is set. Without it, origin 0 and CST 00 give "000".
    if (icms.CSOSN != pcnConversao::csosnVazio)
        return pcnConversao::CSOSNIcmsToStr(icms.CSOSN);
    return pcnConversao::OrigToStr(icms.orig) + pcnConversao::CSTICMSToStr(icms.CST);
}

} // namespace

TComoEntra ComoEntra(const QString &situacao, const QDate &emissao, QString *motivo)
{
    const QString s = situacao.trimmed();
    // An invalid date counts as after 2022, so a denied or voided note without a usable date is
    // left out. One of 31/12/2022 still goes in; one of 01/01/2023 does not.
    const bool ate2022 = emissao.isValid() && emissao.year() <= 2022;
    // Only this path writes the reason; for the other results *motivo is left as it was.
    const auto fora = [&](const char *porque) {
        if (motivo)
            *motivo = QString::fromUtf8(porque);
        return TComoEntra::Fora;
    };
    if (s == u"AUTORIZADA")
        return TComoEntra::Regular;
    if (s == u"CANCELADA")
        return TComoEntra::Cancelada;
    if (s == u"DENEGADA")
        return ate2022 ? TComoEntra::Denegada : fora("denegada; a partir de 2023 não é escriturada");
    if (s == u"INUTILIZADA")
        return ate2022 ? TComoEntra::Inutilizada : fora("numeração inutilizada; a partir de 2023 não é escriturada");
    if (s == u"CONTIGENCIA")
        return fora("emitida em contingência, ainda não autorizada");
    if (s.isEmpty())
        return fora("nunca enviada");
    return fora("situação que o arquivo não informa");
}

std::vector<TNota> DoPeriodo(TZConnection &con, const TIssuingService &emitente, const QDate &ini,
                             const QDate &fim)
{
    TZQuery q(&con);
    // BETWEEN includes both end days.
    q.SQL.Add(QStringLiteral("select NR_NF, SERIE, MODELO, DTEMI, STATUS_NF, CHAVE_NF, CAM_XML, CODIGO, COD, CGC1, "
                             "UF from ARQ_SAI where DTEMI between :INI and :FIM order by NR_NF"));
    q.ParamByName(QStringLiteral("INI")).SetAsDate(ini);
    q.ParamByName(QStringLiteral("FIM")).SetAsDate(fim);
    q.Open();
    std::vector<TNota> notas;
    for (q.First(); !q.Eof(); q.Next()) {
        const auto texto = [&q](const char *c) { return q.FieldByName(QLatin1String(c)).AsString().trimmed(); };
        TNota n;
        n.nrNf = q.FieldByName(QStringLiteral("NR_NF")).AsString();
        n.numero = n.nrNf.trimmed().toInt();
        // Padded to three digits: "1" becomes "001", and a blank or non-numeric series becomes
        // "000".
        n.serie = QStringLiteral("%1").arg(texto("SERIE").toInt(), 3, 10, QLatin1Char('0'));
        n.modelo = texto("MODELO").isEmpty() ? QStringLiteral("55") : texto("MODELO");
        n.situacao = texto("STATUS_NF");
        n.chave = texto("CHAVE_NF");
        n.emissao = q.FieldByName(QStringLiteral("DTEMI")).AsDate();
        n.cfop = texto("COD");
        n.documento = FisUtil::OnlyNumber(texto("CGC1"));
        n.uf = texto("UF");
        n.comoEntra = ComoEntra(n.situacao, n.emissao, &n.motivo);
        if (n.comoEntra == TComoEntra::Cancelada) {
            // Its figures are for Sintegra's record of the cancelled note; without them it still goes in.
            try {
                // There is no fallback to DaNota here, so a cancelled note can carry a null
                // document, and users of it must check.
                n.nfe = DoXml(texto("CAM_XML"));
            } catch (const std::exception &) {
                n.nfe.reset();
            }
        }
        if (n.comoEntra == TComoEntra::Regular) {
            try {
                n.nfe = DoXml(texto("CAM_XML"));
                if (!n.nfe)
                    n.nfe = DaNota(con, emitente, n.numero);
                n.participante = Participante(*n.nfe, texto("CODIGO"));
                // The document's ID carries a text prefix before the key, so only its digits are
                // kept.
                if (n.chave.isEmpty())
                    n.chave = FisUtil::OnlyNumber(n.nfe->infNFe.ID);
            } catch (const std::exception &e) {
                // A failure affects this note alone: it is demoted to Fora and the loop goes on.
                // The demotion keeps the rule that Regular implies a document, which Produtos and
                // ProdutosDosDocumentos depend on when they dereference nfe.
                n.comoEntra = TComoEntra::Fora;
                n.motivo = QStringLiteral("o documento não pôde ser lido: ") + QString::fromUtf8(e.what());
                n.nfe.reset();
            }
        }
        // Notes left out are returned too, so that the caller can report them with LinhaFora.
        notas.push_back(std::move(n));
    }
    return notas;
}

QString LinhaFora(const TNota &n)
{
    // The four values go in through a single arg call, so a "%1" inside the reason is not taken
    // for a placeholder.
    return QStringLiteral("NF-e %1 de %2 (%3) fora do arquivo: %4")
        .arg(n.nrNf.trimmed(), Dia(n.emissao), n.situacao.isEmpty() ? QStringLiteral("sem situação") : n.situacao,
             n.motivo);
}

QString AvisoSemEndereco(const TParticipante &p)
{
    if (!p.ENDERECO.isEmpty())
        return QString();
    return QStringLiteral("0150: participante %1 (%2) sem endereço (END), obrigatório no registro; informe-o no "
                          "cadastro do cliente.")
        .arg(p.COD_PART, p.NOME);
}

std::vector<TGrupo> Grupos(const TNFe &nfe, const QString &crt)
{
    std::vector<TGrupo> grupos;
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const TDetCollectionItem &item = nfe.Det[i];
        const TProd &p = item.Prod;
        const TICMS &icms = item.Imposto.ICMS;
        const bool semIcms = SemIcmsProprio(crt, Situacao(icms));
        const QString cst = Situacao(icms);
        // Items without ICMS of their own share one zero rate, so they fall into a single group
        // per CST and CFOP whatever pICMS says.
        const Currency aliquota = semIcms ? Currency() : icms.pICMS;
        auto g = std::find_if(grupos.begin(), grupos.end(), [&](const TGrupo &x) {
            return x.cst == cst && x.cfop == p.CFOP && x.aliquota == aliquota;
        });
        if (g == grupos.end()) {
            grupos.push_back({.cst = cst, .cfop = p.CFOP, .aliquota = aliquota});
            // push_back may reallocate the vector, so the iterator is taken again.
            g = grupos.end() - 1;
        }
        // Goods of 100 less a discount of 10, plus freight 5, ST 8 and IPI 4, add 107. GruposIpi
        // uses the same sum, so change both together or their totals will differ.
        g->valorOperacao += p.vProd - p.vDesc + p.vFrete + p.vSeg + p.vOutro + icms.vICMSST + item.Imposto.IPI.vIPI;
        // Only the ICMS base and value are withheld; the item's operation value, ST and IPI still
        // count.
        if (!semIcms) {
            g->baseIcms += icms.vBC;
            g->icms += icms.vICMS;
        }
        g->baseSt += icms.vBCST;
        g->icmsSt += icms.vICMSST;
        g->baseIpi += item.Imposto.IPI.vBC;
        g->ipi += item.Imposto.IPI.vIPI;
    }
    return grupos;
}

std::vector<TGrupoIpi> GruposIpi(const TNFe &nfe)
{
    std::vector<TGrupoIpi> grupos;
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const TDetCollectionItem &item = nfe.Det[i];
        const TProd &p = item.Prod;
        const TIPI &ipi = item.Imposto.IPI;
        // An exit's IPI CST runs from 50; a note without IPI is "other exits".
        QString cst = pcnConversao::CSTIPIToStr(ipi.CST);
        // With no IPI value, CST "00" becomes "99" while "53" stays. An item with IPI keeps its
        // CST as it is.
        if (ipi.vIPI.IsZero() && cst.toInt() < 50)
            cst = QStringLiteral("99");
        auto g = std::find_if(grupos.begin(), grupos.end(),
                              [&](const TGrupoIpi &x) { return x.cfop == p.CFOP && x.cst == cst; });
        if (g == grupos.end()) {
            grupos.push_back({.cfop = p.CFOP, .cst = cst});
            g = grupos.end() - 1;
        }
        g->valor += p.vProd - p.vDesc + p.vFrete + p.vSeg + p.vOutro + item.Imposto.ICMS.vICMSST + ipi.vIPI;
        g->base += ipi.vBC;
        g->ipi += ipi.vIPI;
    }
    return grupos;
}

// The set keeps each code once, in the form CodigoProduto gives, which is the form
// ProdutosDosDocumentos looks up.
QSet<QString> Produtos(const std::vector<TNota> &notas)
{
    QSet<QString> codigos;
    for (const TNota &n : notas)
        if (n.comoEntra == TComoEntra::Regular)
            for (int i = 0; i < n.nfe->Det.Count(); ++i)
                codigos.insert(CodigoProduto(n.nfe->Det[i].Prod.cProd.trimmed()));
    return codigos;
}

QList<TProdutoDoDocumento> ProdutosDosDocumentos(const std::vector<TNota> &notas, QSet<QString> &codigos)
{
    QList<TProdutoDoDocumento> out;
    for (const TNota &n : notas) {
        if (n.comoEntra != TComoEntra::Regular)
            continue;
        for (int i = 0; i < n.nfe->Det.Count(); ++i) {
            const TProd &p = n.nfe->Det[i].Prod;
            const QString codigo = CodigoProduto(p.cProd.trimmed());
            // Removing the code both filters and deduplicates: the first item with a wanted code
            // supplies the description, and later ones find it gone. Codes still in the set on
            // return appear in no regular note.
            if (!codigos.remove(codigo))
                continue;
            // The code goes out as the document writes it, trimmed, not in the form used for
            // matching. The NCM is copied because remove changes the string in place: "8708.29.99"
            // becomes "87082999".
            out.append({p.cProd.trimmed(), p.xProd.trimmed(), p.uCom.trimmed().toUpper(),
                        QString(p.NCM).remove(u'.').trimmed()});
        }
    }
    return out;
}

} // namespace NFeEmitidas
