// fGerarNFCe: one stored sale (NFCE_CAPA with its NFCE_ITENS and
// NFCE_PGTO rows) into an NFC-e in the NF-e component's list, its XML
// generated, and each item's tax figures written back to NFCE_ITENS.
#include "issuing/frm_conf_fis.h"

#include "app/data/dm_conexao.h"
#include "app/data/shared_routines.h"
#include "fiscal/codes/codes_document.h"
#include "fiscal/codes/codes_nfe_layout.h"
#include "fiscal/codes/codes_payment_transport.h"
#include "fiscal/codes/codes_tax_situation.h"
#include "fiscal/codes/states.h"
#include "fiscal/core/convert_error.h"
#include "fiscal/core/date_time.h"
#include "issuing/builder/number_reservation.h"
#include "issuing/builder/rounding.h"
#include "issuing/log/switch_files.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/model/nfe.h"
#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"
#include "platform/ui/message_boxes.h"

#include <QHash>

#include <cmath>
#include <optional>

using namespace pcnConversao;

namespace {

// The payment form of each NFCE_PGTO code, and whether it is a card paid
// outside an integrated terminal; a code not listed adds no payment.
struct TFormaPgto {
    int codigo;
    TpcnFormaPagamento tPag;
    bool cartao;
};
constexpr TFormaPgto kFormas[] = {
    {1, fpDinheiro, false},          {2, fpCheque, false},           {3, fpCartaoCredito, true},
    {4, fpCartaoDebito, true},       {5, fpCreditoLoja, false},      {10, fpValeAlimentacao, false},
    {11, fpValeRefeicao, false},     {12, fpValePresente, false},    {13, fpValeCombustivel, false},
    {14, fpDuplicataMercantil, false}, {15, fpBoletoBancario, false}, {90, fpSemPagamento, false},
    {99, fpOutro, false},
};
// Payment codes that make the sale a term sale.
constexpr int kCodigosPrazo[] = {2, 3, 5, 14, 15};

const TFormaPgto *FormaDe(int codigo)
{
    for (const TFormaPgto &f : kFormas)
        if (f.codigo == codigo)
            return &f;
    return nullptr;
}

constexpr TpcnOrigemMercadoria kOrigens[] = {
    oeNacional,
    oeEstrangeiraImportacaoDireta,
    oeEstrangeiraAdquiridaBrasil,
    oeNacionalConteudoImportacaoSuperior40,
    oeNacionalProcessosBasicos,
    oeNacionalConteudoImportacaoInferiorIgual40,
    oeEstrangeiraImportacaoDiretaSemSimilar,
    oeEstrangeiraAdquiridaBrasilSemSimilar,
    oeNacionalConteudoImportacaoSuperior70,
};

Currency Moeda(double v) { return Currency::FromDouble(v); }
int64_t Centavos(double v) { return std::llround(v * 100); }

// A parameter typed as a number, with "," or "." as decimal separator.
double NumeroDoTexto(const QString &texto)
{
    bool ok = false;
    const double v = QString(texto).trimmed().replace(u',', u'.').toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(texto));
    return v;
}

// A CST of PIS or COFINS from the product's number; nullopt for a number
// that is not a code. Raises EConvertError for a text that is no number.
template <class Cst, Cst (*Conv)(bool &, const QString &)>
std::optional<Cst> CstDoNumero(const QString &texto)
{
    const int n = StrToInt(texto.trimmed());
    bool ok = false;
    const Cst cst = Conv(ok, QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    return ok ? std::optional<Cst>(cst) : std::nullopt;
}

// The fields of a contribution group: the member pointers of PIS or COFINS.
template <class G, class Cst>
struct TCamposContribuicao {
    Cst G::*CST;
    Currency G::*Valor;
    Currency G::*Aliquota;
};

// A PIS or COFINS group from the product's CST text and the parameters'
// rate: nothing without a CST; the value adds to the sale's total.
template <class G, class Cst, Cst (*Conv)(bool &, const QString &)>
void Contribuicao(G &g, const TCamposContribuicao<G, Cst> &campos, const QString &cstTexto, bool calcular,
                  double aliquota, double base, Currency &total)
{
    if (cstTexto.isEmpty())
        return;
    if (auto cst = CstDoNumero<Cst, Conv>(cstTexto))
        g.*campos.CST = *cst;
    if (!calcular)
        return;
    if (aliquota > 0) {
        g.vBC = Moeda(base);
        g.*campos.Valor = Moeda(ArredondaCentavoPar(base * aliquota / 100));
    }
    g.*campos.Aliquota = Moeda(aliquota);
    total += g.*campos.Valor;
}

// The register's row of a product, as the builder reads it.
struct TProdutoCadastro {
    QString CLFISCAL, CFOP, UNITA, CEST, CST, CSTS, CSTPIS, CSTCOFINS;
    double ICMG = 0;
};

// The register's rows of the sale's products in one read, by CODIG (the
// code right-aligned to 13 with blanks); the first row of a code counts.
QHash<QString, TProdutoCadastro> ProdutosDaVenda(TZConnection &con, int codigo)
{
    TZQuery q(&con);
    q.SQL.Add(QStringLiteral("select p.* from ITENS p where p.CODIG in "
                             "(select lpad(i.COD_PROD, 13, ' ') from NFCE_ITENS i where i.COD_CAPA_NF = :CODIGO)"));
    q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
    q.Open();
    QHash<QString, TProdutoCadastro> produtos;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString codig = q.FieldByName(QStringLiteral("CODIG")).AsString();
        if (produtos.contains(codig))
            continue;
        auto f = [&](const char *campo) { return q.FieldByName(QString::fromLatin1(campo)).AsString(); };
        produtos.insert(codig, {f("CLFISCAL"), f("CFOP"), f("UNITA"), f("CEST"), f("CST"), f("CSTS"), f("CSTPIS"),
                                f("CSTCOFINS"), q.FieldByName(QStringLiteral("ICMG")).AsFloat()});
    }
    return produtos;
}

// The running sums of the document.
struct TSomas {
    Currency vTotProd, vTotBCIcms, vTotIcms, vTotPis, vTotCofins, vLeiTrans;
    double vTotDescCalc = 0;
    int vCountItens = 0;
};

} // namespace

bool TfrmConfFIS::fGerarNFCe(int NumNFe, bool contigencia)
{
    pMensagemLog(QStringLiteral("GERAÇÃO NFE - INICIO"));
    try {
        // The number in a transaction of its own, so that another counter
        // waits only for that; then the whole build as one unit of work,
        // whose figures written back are kept whatever the outcome.
        const TNumeroNFCe num = ReservaNumeroNFCe(FDm.conexFDB, NumNFe);
        TZTransaction escrita(FDm.conexFDB);
        const bool resultado = fMontaNFCe(NumNFe, contigencia, num);
        escrita.Commit();
        return resultado;
    } catch (const std::exception &) {
        return false;
    }
}

bool TfrmConfFIS::fMontaNFCe(int NumNFe, bool contigencia, const TNumeroNFCe &num)
{
    TZConnection &con = FDm.conexFDB;
    try {
        TZQuery qryCapa(&con), qryItens(&con), qryPgto(&con);
        qryCapa.SQL.Add(QStringLiteral("select * from NFCE_CAPA where CODIGO = :CODIGO"));
        qryItens.SQL.Add(QStringLiteral("select * from NFCE_ITENS where COD_CAPA_NF = :CODIGO"));
        qryPgto.SQL.Add(QStringLiteral("select * from NFCE_PGTO where COD_CAPA_NF = :CODIGO"));
        for (TZQuery *q : {&qryCapa, &qryItens, &qryPgto}) {
            q->ParamByName(QStringLiteral("CODIGO")).SetAsInteger(NumNFe);
            q->Open();
        }
        auto capa = [&](const char *campo) { return qryCapa.FieldByName(QString::fromLatin1(campo)); };

        int fPgto = 0;
        for (qryPgto.First(); !qryPgto.Eof(); qryPgto.Next())
            for (int c : kCodigosPrazo)
                if (qryPgto.FieldByName(QStringLiteral("COD_FORMA")).AsInteger() == c)
                    fPgto = 1;

        TNFe &nfe = FDm.FisNFCE.NotasFiscais()->Add().NFe();
        nfe.Ide.natOp = QStringLiteral("VENDA DE MERCADORIA");
        nfe.Ide.indPag = fPgto == 0 ? ipVista : ipPrazo;
        tpPgto = fPgto;

        nfe.Ide.modelo = num.modelo;
        nfe.Ide.serie = num.serie;
        nfe.Ide.nNF = num.numero;
        nfe.Ide.cNF = num.numero + 9;
        modelo = QString::number(num.modelo);
        serie = QString::number(num.serie);
        numero = uint32_t(num.numero);

        const TDateTime agora = Now();
        nfe.Ide.dEmi = agora;
        nfe.Ide.dSaiEnt = agora;
        nfe.Ide.hSaiEnt = agora;
        nfe.Ide.tpNF = tnSaida;
        nfe.Ide.tpEmis = teNormal;
        nfe.Ide.tpAmb = rgTipoAmb.ItemIndex == 1 ? taHomologacao : taProducao;
        nfe.Ide.cUF = UFtoCUF(emitUF);
        const int cMun = SharedRoutines::fLocCodCidade(con, emitUF.toUpper(), emitCidade.toUpper());
        nfe.Ide.cMunFG = cMun;
        nfe.Ide.finNFe = fnNormal;
        nfe.Ide.tpImp = tiNFCe;
        nfe.Ide.indFinal = cfConsumidorFinal;
        nfe.Ide.indPres = pcPresencial;
        if (contigencia) {
            nfe.Ide.dhCont = agora;
            nfe.Ide.xJust = QStringLiteral("RECEITA INOPERANTE EM TESTE DE COMUNICAÇÃO NO MOMENTO DE ENVIAR");
            nfe.Ide.tpEmis = teOffLine;
        }

        TEmit &e = nfe.Emit;
        e.CNPJCPF = emitCNPJ;
        e.IE = emitIE;
        e.xNome = emitRazao;
        e.xFant = emitFantasia;
        e.EnderEmit.fone = emitFone;
        e.EnderEmit.CEP = StrToInt(QString(emitCEP).remove(u'-'));
        e.EnderEmit.xLgr = emitLogradouro;
        e.EnderEmit.nro = emitNumero;
        e.EnderEmit.xCpl = emitComp;
        e.EnderEmit.xBairro = emitBairro;
        e.EnderEmit.cMun = cMun;
        e.EnderEmit.xMun = emitCidade;
        e.EnderEmit.UF = emitUF;
        e.EnderEmit.cPais = 1058;
        e.EnderEmit.xPais = QStringLiteral("BRASIL");
        e.IEST.clear();
        switch (StrToInt(emitCRT)) {
        case 1: e.CRT = crtSimplesNacional; break;
        case 2: e.CRT = crtSimplesExcessoReceita; break;
        case 3: e.CRT = crtRegimeNormal; break;
        default: break;
        }

        if (!capa("DEST_CPF_CNPJ").AsString().isEmpty()) {
            TDest &d = nfe.Dest;
            d.CNPJCPF = capa("DEST_CPF_CNPJ").AsString();
            d.ISUF.clear();
            d.xNome = capa("DEST_NOME").AsString();
            d.EnderDest.fone = capa("DEST_FONE").AsString();
            d.EnderDest.CEP = StrToInt(capa("DEST_CEP").AsString().remove(u'-').trimmed());
            d.EnderDest.xLgr = capa("DEST_ENDERECO").AsString();
            d.EnderDest.nro = capa("DEST_NUM").AsString();
            d.EnderDest.xCpl = capa("DEST_COMPL").AsString();
            d.EnderDest.xBairro = capa("DEST_BAIRRO").AsString();
            d.EnderDest.cMun = int(capa("DEST_CODCID").AsInteger());
            d.EnderDest.xMun = capa("DEST_CIDADE").AsString();
            d.EnderDest.UF = capa("DEST_UF").AsString();
            d.EnderDest.cPais = 1058;
            d.EnderDest.xPais = QStringLiteral("BRASIL");
            d.indIEDest = inNaoContribuinte;
        }

        pMensagemLog(QStringLiteral("GERAÇÃO NFE - PASSO_B"));
        const double descVlr = capa("DESC_VLR").AsFloat();
        const double subTotal = capa("SUBTOTAL").AsFloat();
        const QHash<QString, TProdutoCadastro> produtos = ProdutosDaVenda(con, NumNFe);
        TSomas s;
        bool resultado = true;
        for (qryItens.First(); !qryItens.Eof(); qryItens.Next()) {
            ++s.vCountItens;
            const QString codProd = qryItens.FieldByName(QStringLiteral("COD_PROD")).AsString();
            TDetCollectionItem &item = *nfe.Det.New();
            try {
                FDm.adConexao.Close();
                FDm.adConexao.Open();

                const auto achado = produtos.constFind(SharedRoutines::fGeraEspacoCodigo(codProd, 13, QStringLiteral(" ")) + codProd);
                if (achado == produtos.constEnd()) {
                    ShowMessage(QStringLiteral("CADASTRO DO PRODUTO NÃO ENCONTRADO!"));
                    return false;
                }
                const TProdutoCadastro &prod = *achado;
                auto it = [&](const char *campo) { return qryItens.FieldByName(QString::fromLatin1(campo)); };
                const double vlrTotal = it("VLR_TOTAL").AsFloat();

                TProd &p = item.Prod;
                p.nItem = int(it("SEQ").AsInteger());
                p.cProd = codProd;
                p.cEAN = QStringLiteral("SEM GTIN");
                p.cEANTrib = QStringLiteral("SEM GTIN");
                p.xProd = it("NOME_PROD").AsString();
                p.NCM = prod.CLFISCAL;
                p.EXTIPI.clear();
                p.CFOP = Principal.cfop_Padrao.trimmed().isEmpty() ? prod.CFOP : Principal.cfop_Padrao;
                p.uCom = prod.UNITA.trimmed();
                p.qCom = Moeda(it("QUANT_VEND").AsFloat());
                p.qTrib = p.qCom;
                p.vUnCom = it("PR_VENDA").AsFloat();
                p.vUnTrib = p.vUnCom;
                p.vProd = Moeda(vlrTotal);
                p.uTrib = it("UN_PROD").AsString();
                pMensagemLogCest(QStringLiteral("CEST1:") + prod.CEST);
                p.CEST = prod.CEST;
                pMensagemLogCest(QStringLiteral("CEST1:") + p.CEST);

                double pDesc = 0;
                if (Centavos(descVlr) != Centavos(s.vTotDescCalc)) {
                    pDesc = fCalculaRateio(subTotal, vlrTotal, descVlr);
                    s.vTotDescCalc += pDesc;
                    if (qryItens.RecordCount() == s.vCountItens) {
                        const QString dado = QString::number(s.vTotDescCalc, 'f', 2);
                        const QString cabecalho = QString::number(descVlr, 'f', 2);
                        if (dado != cabecalho)
                            pDesc -= dado.toDouble() - cabecalho.toDouble();
                    }
                }
                p.vDesc = Moeda(pDesc);
                const double base = vlrTotal - pDesc;

                s.vTotProd += Moeda(vlrTotal);
                item.Imposto.vTotTrib = Moeda(ArredondaCentavoPar(base));
                s.vLeiTrans += item.Imposto.vTotTrib;

                const double aliq = Principal.edIcmsVisible ? it("ALIQICMS").AsFloat()
                                    : !Principal.aliq_Padrao.trimmed().isEmpty() ? NumeroDoTexto(Principal.aliq_Padrao)
                                                                                  : prod.ICMG;
                const QString pCstProd = !Principal.cstProd_Padrao.trimmed().isEmpty() ? Principal.cstProd_Padrao
                                         : emitCRT != u"1" ? prod.CST
                                                           : prod.CSTS;
                TICMS &icms = item.Imposto.ICMS;
                bool ok = false;
                if (emitCRT != u"1") {
                    icms.CST = StrToCSTICMS(ok, pCstProd.mid(1, 2));
                    const QChar origem = pCstProd.isEmpty() ? QChar() : pCstProd[0];
                    if (!origem.isDigit())
                        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(pCstProd.left(1)));
                    if (origem.digitValue() <= 8)
                        icms.orig = kOrigens[origem.digitValue()];
                } else {
                    icms.CSOSN = StrToCSOSNIcms(ok, pCstProd);
                    icms.orig = oeNacional;
                }
                icms.modBC = dbiValorOperacao;
                if (aliq > 0) {
                    icms.vBC = Moeda(base);
                    icms.vICMS = Moeda(ArredondaCentavoPar(base * aliq / 100));
                }
                icms.pICMS = Moeda(aliq);
                icms.modBCST = dbisMargemValorAgregado;
                s.vTotBCIcms += icms.vBC;
                s.vTotIcms += icms.vICMS;

                const QString cstPis = prod.CSTPIS;
                const QString cstCofins = prod.CSTCOFINS;
                const TPIS &pis = item.Imposto.PIS;
                const TCOFINS &cofins = item.Imposto.COFINS;
                Contribuicao<TPIS, TpcnCstPis, StrToCSTPIS>(
                    item.Imposto.PIS, {&TPIS::CST, &TPIS::vPIS, &TPIS::pPIS}, cstPis, Principal.calcPisCofins,
                    Principal.aliqPis, base, s.vTotPis);
                Contribuicao<TCOFINS, TpcnCstCofins, StrToCSTCOFINS>(
                    item.Imposto.COFINS, {&TCOFINS::CST, &TCOFINS::vCOFINS, &TCOFINS::pCOFINS}, cstCofins,
                    Principal.calcPisCofins, Principal.aliqCofins, base, s.vTotCofins);

                TZQuery qryComando(&con);
                qryComando.SQL.Add(QStringLiteral(
                    "update NFCE_ITENS set CFOP = :CFOP, CEST = :CEST, NCM = :NCM, CST = :CST, CSTPis = :CSTPIS, "
                    "CSTCofins = :CSTCOFINS, IcmsBC = :ICMSBC, AliqIcms = :ALIQICMS, VlrIcms = :VLRICMS, "
                    "BcPis = :BCPIS, AliqPis = :ALIQPIS, VlrPis = :VLRPIS, BcCofins = :BCCOFINS, "
                    "AliqCofins = :ALIQCOFINS, VlrCofins = :VLRCOFINS, VLR_Desc = :VLR_DESC "
                    "where COD_CAPA_NF = :COD_CAPA_NF and SEQ = :SEQ"));
                const auto par = [&](const char *nome) -> TZParam & {
                    return qryComando.ParamByName(QString::fromLatin1(nome));
                };
                par("CFOP").SetAsString(p.CFOP);
                par("CEST").SetAsString(p.CEST);
                par("NCM").SetAsString(p.NCM);
                par("CST").SetAsString(pCstProd);
                par("CSTPIS").SetAsString(cstPis);
                par("CSTCOFINS").SetAsString(cstCofins);
                par("ICMSBC").SetAsFloat(icms.vBC.ToDouble());
                par("ALIQICMS").SetAsFloat(aliq);
                par("VLRICMS").SetAsFloat(icms.vICMS.ToDouble());
                par("BCPIS").SetAsFloat(pis.vBC.ToDouble());
                par("ALIQPIS").SetAsFloat(pis.pPIS.ToDouble());
                par("VLRPIS").SetAsFloat(pis.vPIS.ToDouble());
                par("BCCOFINS").SetAsFloat(cofins.vBC.ToDouble());
                par("ALIQCOFINS").SetAsFloat(cofins.pCOFINS.ToDouble());
                par("VLRCOFINS").SetAsFloat(cofins.vCOFINS.ToDouble());
                par("VLR_DESC").SetAsFloat(pDesc);
                par("COD_CAPA_NF").SetAsInteger(NumNFe);
                par("SEQ").SetAsInteger(p.nItem);
                qryComando.ExecSQL();
            } catch (const std::exception &) {
                ShowMessage(QStringLiteral("VERIFIQUE O PRODUTO COD.: ") + codProd);
                resultado = false;
            }
        }

        TICMSTot &tot = nfe.Total.ICMSTot;
        tot.vBC = s.vTotBCIcms;
        tot.vICMS = s.vTotIcms;
        tot.vProd = s.vTotProd;
        tot.vDesc = Moeda(descVlr);
        tot.vPIS = s.vTotPis;
        tot.vCOFINS = s.vTotCofins;
        tot.vNF = tot.vST + tot.vFrete + tot.vSeg + tot.vOutro + tot.vIPI + tot.vProd - tot.vDesc;
        tot.vTotTrib = s.vLeiTrans;
        vBaseICMS = tot.vBC.ToDouble();
        vlrICMS = tot.vICMS.ToDouble();
        vlrPIS = tot.vPIS.ToDouble();
        vlrCPFINS = tot.vCOFINS.ToDouble();
        nfe.Transp.modFrete = mfSemFrete;

        for (qryPgto.First(); !qryPgto.Eof(); qryPgto.Next()) {
            const TFormaPgto *forma = FormaDe(int(qryPgto.FieldByName(QStringLiteral("COD_FORMA")).AsInteger()));
            if (!forma)
                continue;
            TpagCollectionItem &pag = *nfe.pag.New();
            pag.tPag = forma->tPag;
            pag.vPag = Moeda(qryPgto.FieldByName(QStringLiteral("VLR_FORMA")).AsFloat());
            if (forma->cartao)
                pag.tpIntegra = tiPagNaoIntegrado;
        }
        nfe.InfAdic.infCpl.clear();
        nfe.InfAdic.infAdFisco.clear();
        if (capa("VLR_TROCO").AsFloat() > 0)
            nfe.pag.vTroco = Moeda(capa("VLR_TROCO").AsFloat());

        FDm.FisNFCE.NotasFiscais()->GerarNFe();
        pMensagemLog(QStringLiteral("GERAÇÃO NFE - FINAL"));
        return resultado;
    } catch (const std::exception &) {
        return false;
    }
}
