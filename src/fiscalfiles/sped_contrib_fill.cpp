/*
 * Fills blocks 0, C and 1 of the SPED Contribuições from the settings, the database, itens.dbf and
 * the period's NF-e. Block 0 declares the participants, products and account that the documents of
 * block C refer to, so both must get the same TPedido and the same list of notes. Block C goes
 * through the NFC-e first, then the NF-e, and calls back after a document so that the caller can
 * write what has been added. Notes that stay out and participants with a problem come back as
 * lines of text, while a bad accountant's city raises with the block partly filled.
 */
#include "fiscalfiles/sped_contrib_fill.h"

#include "fiscalfiles/issued_nfe_c100.h"
#include "fiscalfiles/sped_legacy_items.h"
#include "fiscalfiles/typed_dates.h"
#include "data/shared_routines.h"
#include "fiscal/core/convert_error.h"
#include "fiscal/util/fis_util_text.h"
#include "issuing/issuing_service.h"
#include "fiscal/codes/codes_tax_situation.h"
#include "nfe/model/nfe.h"
#include "platform/db/z_query.h"
#include "platform/dbf/dbf_connection.h"
#include "sped/contrib/fis_epc_bloco_0_class.h"
#include "sped/contrib/fis_epc_bloco_1_class.h"
#include "sped/contrib/fis_epc_bloco_c_class.h"

#include <QDateTime>

namespace SpedContribFill {
namespace {

using namespace FisEPCBlocos;

// Takes a copy, so the caller's text keeps its punctuation: "1.234/5-6" gives "123456".
QString SemPontuacao(QString cnpj) { return cnpj.remove(u'.').remove(u'-').remove(u'/'); }

// An entry of a drop-down as a value of the enumeration (the first when none is chosen).
template <class E>
E Escolha(int indice, int quantos)
{
    // Relies on the drop-down listing its entries in the enumeration's order. With quantos 7,
    // index 6 is kept, while -1 and 7 both become entry 0.
    return E(indice >= 0 && indice < quantos ? indice : 0);
}

// Joins a date column and a time column. A TDateTime counts days from 30/12/1899, so a time on
// that date is a bare fraction of a day and can be added: 01/07/2008 at 18:00 is 39630 + 0.75.
TDateTime DataHora(const TZQuery &q, const char *data, const char *hora)
{
    return TDateTime(FromQDate(q.FieldByName(QLatin1String(data)).AsDate()).Value +
                     FromQDateTime(QDateTime(QDate(1899, 12, 30), q.FieldByName(QLatin1String(hora)).AsTime()))
                         .Value);
}

Currency Valor(const TZQuery &q, const char *campo) { return q.FieldByName(QLatin1String(campo)).AsCurrency(); }

// For the C175 fields, which are filled with a double in a variant; the C100 ones take the
// Currency from Valor.
QVariant Numero(const TZQuery &q, const char *campo)
{
    return q.FieldByName(QLatin1String(campo)).AsCurrency().ToDouble();
}

// An exit's IPI CST of the NF-e as the file's situation; none without IPI.
TFisCstIpi CstIpi(const TIPI &ipi)
{
    // The position in this list is cast to TFisCstIpi, so the order must stay that of the
    // enumeration: "00" is 0, "49" is 6, "50" is 7 and "99" is 13.
    static const QStringList codigos = {QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("49"),
                                        QStringLiteral("50"), QStringLiteral("51"), QStringLiteral("52"), QStringLiteral("53"), QStringLiteral("54"), QStringLiteral("55"), QStringLiteral("99")};
    // The tax value decides, not the CST: an item with a CST but no IPI to pay is left without
    // one.
    if (ipi.vIPI.IsZero())
        return stipiVazio;
    const qsizetype i = codigos.indexOf(pcnConversao::CSTIPIToStr(ipi.CST));
    // A code outside the list falls back to other exits instead of casting -1.
    return i < 0 ? stipiOutrasSaidas : TFisCstIpi(i);
}

// A note the shop issued: C100 (reduced when cancelled, denied or voided) with a C170 per item.
void NotaEmitida(FisEPCBloco_C_Class::TBloco_C &b, const TPedido &p, const NFeEmitidas::TNota &n)
{
    // The C170 calls below name no parent, so the C100 has to be created before them.
    FisEPCBloco_C::TRegistroC100 *r = b.RegistroC100New();
    r->IND_OPER = tpSaidaPrestacao;
    r->IND_EMIT = edEmissaoPropria;
    // Fills the part of the C100 common to all notes and returns false when the record ends there.
    // The array gives this file's values for regular, cancelled, denied and voided, in that order.
    // The number goes in without padding, 123 as "123", unlike in the SPED Fiscal.
    if (!NFeEmitidas::CabecalhoC100(*r, n, QString::number(n.numero), p.fim,
                                    std::array{sdfRegular, sdfCancelado, sdfDenegado, sdfInutilizado}))
        return;
    // Dereferenced after the check above, since a note that ends as a reduced record needs no
    // document.
    const TNFe &nfe = *n.nfe;
    const TICMSTot &tot = nfe.Total.ICMSTot;
    // Every form other than ipPrazo counts as paid at sight.
    r->IND_PGTO = nfe.Ide.indPag == pcnConversao::ipPrazo ? tpPrazo : tpVista;
    r->IND_FRT = TFisIndFrt(int(nfe.Transp.modFrete));
    r->VL_DOC = tot.vNF;
    r->VL_DESC = tot.vDesc;
    r->VL_MERC = tot.vProd;
    r->VL_FRT = tot.vFrete;
    r->VL_SEG = tot.vSeg;
    r->VL_OUT_DA = tot.vOutro;
    r->VL_BC_ICMS = tot.vBC;
    r->VL_ICMS = tot.vICMS;
    r->VL_BC_ICMS_ST = tot.vBCST;
    r->VL_ICMS_ST = tot.vST;
    r->VL_IPI = tot.vIPI;
    r->VL_PIS = tot.vPIS;
    r->VL_COFINS = tot.vCOFINS;
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const TDetCollectionItem &item = nfe.Det[i];
        const TProd &prod = item.Prod;
        const TImposto &imp = item.Imposto;
        FisEPCBloco_C::TRegistroC170 *c = b.RegistroC170New();
        // Numbered by position from 1, so the first item, i = 0, is "1".
        c->NUM_ITEM = QString::number(i + 1);
        c->COD_ITEM = prod.cProd.trimmed();
        c->QTD = prod.qCom.ToDouble();
        // " un " and "UN" become the same unit.
        c->UNID = prod.uCom.trimmed().toUpper();
        c->VL_ITEM = prod.vProd;
        c->VL_DESC = prod.vDesc;
        c->IND_MOV = mfSim;
        c->CFOP = prod.CFOP;
        c->VL_BC_ICMS = imp.ICMS.vBC;
        c->ALIQ_ICMS = imp.ICMS.pICMS;
        c->VL_ICMS = imp.ICMS.vICMS;
        c->VL_BC_ICMS_ST = imp.ICMS.vBCST;
        c->ALIQ_ST = imp.ICMS.pICMSST;
        c->VL_ICMS_ST = imp.ICMS.vICMSST;
        // Uses the same zero test as CstIpi, so an item without IPI has neither a period nor a
        // situation.
        c->IND_APUR = imp.IPI.vIPI.IsZero() ? iaVazio : iaMensal;
        c->CST_IPI = CstIpi(imp.IPI);
        c->VL_BC_IPI = imp.IPI.vBC;
        c->ALIQ_IPI = imp.IPI.pIPI;
        c->VL_IPI = imp.IPI.vIPI;
        // Goes through the code's text because the NF-e and the file have separate enumerations; a
        // direct cast would depend on both having one order.
        c->CST_PIS = StrToCstPis(pcnConversao::CSTPISToStr(imp.PIS.CST));
        c->VL_BC_PIS = imp.PIS.vBC.ToDouble();
        c->ALIQ_PIS_PERC = imp.PIS.pPIS.ToDouble();
        c->VL_PIS = imp.PIS.vPIS.ToDouble();
        c->CST_COFINS = StrToCstCofins(pcnConversao::CSTCOFINSToStr(imp.COFINS.CST));
        c->VL_BC_COFINS = imp.COFINS.vBC.ToDouble();
        c->ALIQ_COFINS_PERC = imp.COFINS.pCOFINS.ToDouble();
        c->VL_COFINS = imp.COFINS.vCOFINS.ToDouble();
        // The same setting that fGeraBloco_0 declares in record 0500.
        c->COD_CTA = p.comp.ctaC175;
    }
}

} // namespace

// Writes the identification first, then participants, products and the account. Products are
// looked for in itens.dbf first, and the codes found there leave the set before the register and
// the documents are asked, so that none is described twice.
QStringList fGeraBloco_0(FisEPCBloco_0_Class::TBloco_0 &b, const TPedido &p,
                         const std::vector<NFeEmitidas::TNota> &notas, const TIssuingService &emitente,
                         TZConnection &con, dbf::DbfConnection &ad)
{
    const TComplementoSpedContrib &c = p.comp;
    // Looked up once for the two records that carry the issuer's city, 0000 and 0140.
    const int codMun = SharedRoutines::fLocCodCidade(con, emitente.emitUF, emitente.emitCidade);
    FisEPCBloco_0::TRegistro0000 *r0000 = b.Registro0000New();
    // Seven versions, so the default 6 is the last entry; an index out of range gives the first
    // one.
    r0000->COD_VER = Escolha<TFisCodVer>(p.versao, 7);
    r0000->TIPO_ESCRIT = p.retificadora ? tpEscrRetificadora : tpEscrOriginal;
    // An original file replaces no earlier one, so a receipt number left in the settings is not
    // copied.
    if (p.retificadora)
        r0000->NUM_REC_ANTERIOR = c.recAnterior;
    r0000->IND_SIT_ESP = Escolha<TFisIndSitEsp>(c.situacao, 6);
    r0000->NOME = emitente.emitRazao;
    r0000->CNPJ = SemPontuacao(emitente.emitCNPJ);
    r0000->UF = emitente.emitUF;
    r0000->COD_MUN = codMun;
    r0000->SUFRAMA = c.SUFRAMA;
    r0000->IND_NAT_PJ = indNatPJSocEmpresariaGeral;
    r0000->IND_ATIV = emitente.emitRamoAtiv == u"IN" ? indAtivIndustrial : indAtivoOutros;
    b.Registro0001New()->IND_MOV = imComDados;

    FisEPCBloco_0::TRegistro0100 *r0100 = b.Registro0100New();
    r0100->NOME = c.contador.NOME;
    r0100->CPF = c.contador.CPF;
    // CRC is filled from the setting kept under the key CRT.
    r0100->CRC = c.contador.CRT;
    r0100->CNPJ = c.contador.CNPJ;
    r0100->CEP = c.contador.CEP;
    r0100->ENDERECO = c.contador.ENDERECO;
    r0100->NUM = c.contador.NUMERO;
    r0100->COMPL = c.contador.COMPL;
    r0100->BAIRRO = c.contador.BAIRRO;
    r0100->FONE = r0100->FAX = FisUtil::OnlyNumber(c.contador.FONE);
    r0100->EMAIL = c.contador.EMAIL;
    // Raises when the accountant's city is empty or no number; the records above are already in
    // the block by then.
    r0100->COD_MUN = CodigoMunicipio(c.contador.COD_CID, QStringLiteral("DADOS CONTADOR"));

    FisEPCBloco_0::TRegistro0110 *r0110 = b.Registro0110New();
    r0110->COD_INC_TRIB = Escolha<TFisCodIncTrib>(c.incidTrib, 3);
    r0110->IND_APRO_CRED = Escolha<TFisIndAproCred>(c.aproCred, 2);
    r0110->COD_TIPO_CONT = Escolha<TFisCodTipoCont>(c.codTipoCta, 2);

    // Kept in a variable because the units, 0190, are added to this establishment's list further
    // down.
    FisEPCBloco_0::TRegistro0140 *est = b.Registro0140New();
    est->COD_EST = QStringLiteral("001");
    est->NOME = emitente.emitRazao;
    est->CNPJ = SemPontuacao(emitente.emitCNPJ);
    est->UF = emitente.emitUF;
    est->IE = emitente.emitIE;
    est->COD_MUN = codMun;
    est->SUFRAMA = c.SUFRAMA;

    // One set goes through both Gera0150 calls, customers first, so that the second can tell who
    // is already listed. naoGera150 leaves out the customers alone; the NF-e's recipients are
    // still listed.
    QSet<QString> listados;
    if (!c.naoGera150)
        SpedLegacy::Gera0150(b, con, ad, p.ini, p.fim, listados);
    // The NF-e's recipients, whom their C100 name.
    const QStringList avisos = NFeEmitidas::Gera0150(b, notas, listados);

    // Every product a record refers to: the counter's sales' and the NF-e's items.
    QSet<QString> produtos = SpedLegacy::ProdutosVendidos(con, p.ini, p.fim);
    produtos.unite(NFeEmitidas::Produtos(notas));
    // With nothing sold, itens.dbf is not read and no unit or product is written.
    if (!produtos.isEmpty()) {
        // Gera0190e0200 takes an action to run on a 0200; the SPED Fiscal adds its 0220 there, and
        // this file has nothing to add.
        const auto nada = [](const FisEPCBloco_0::TRegistro0200 &) {};
        const dbf::DbfTable itens = ad.Table(QStringLiteral("itens"));
        const QList<dbf::DbfRecord> legados = SpedLegacy::SelecionarItens(itens, produtos, false);
        SpedLegacy::Gera0190e0200(b, est->Registro0190, itens, legados, ad, nada);
        // The set holds codes in the Codigo13 form, so the one from itens.dbf must be brought to
        // it or the removal would miss. With products A and B sold and A in itens.dbf, just B is
        // left for the lookups below.
        for (const dbf::DbfRecord &r : legados)
            produtos.remove(SpedLegacy::Codigo13(r.Value(QStringLiteral("codig")).toString().trimmed()));
        QList<SpedLegacy::TItem> outros = SpedLegacy::ItensDoRegistro(con, produtos);
        // The document's description, unit and NCM stand in for a register entry; the bar code is
        // left empty.
        for (const NFeEmitidas::TProdutoDoDocumento &d : NFeEmitidas::ProdutosDosDocumentos(notas, produtos))
            outros.append({.COD_ITEM = d.codigo, .DESCR_ITEM = d.descricao, .COD_BARRA = QString(), .UNID_INV = d.unidade,
                           .COD_NCM = d.ncm});
        // A second pass into the same 0190 list, with the units of the products that did not come
        // from itens.dbf.
        SpedLegacy::Gera0190e0200(b, est->Registro0190, SpedLegacy::Unidades(outros, ad), outros, nada);
    }

    FisEPCBloco_0::TRegistro0500 *conta = b.Registro0500New();
    // The moment of the generation, so two files of the same period differ in this field.
    conta->DT_ALT = Now();
    conta->COD_NAT_CC = ncgAtivo;
    conta->IND_CTA = indCTASintetica;
    conta->NIVEL = QStringLiteral("1");
    // The setting holds just the account's code, which therefore serves as its name too.
    conta->COD_CTA = conta->NOME_CTA = c.ctaC175;
    conta->COD_CTA_REF = QStringLiteral("0");
    conta->CNPJ_EST = SemPontuacao(emitente.emitCNPJ);
    return avisos;
}

QStringList fGeraBloco_C(FisEPCBloco_C_Class::TBloco_C &b, const TPedido &p,
                         const std::vector<NFeEmitidas::TNota> &notas, const TIssuingService &emitente,
                         TZConnection &con, const std::function<void()> &aposVenda)
{
    b.RegistroC001New()->IND_MOV = imComDados;
    FisEPCBloco_C::TRegistroC010 *estab = b.RegistroC010New();
    estab->CNPJ = SemPontuacao(emitente.emitCNPJ);
    estab->IND_ESCRI = Escolha<TFisIndEscrituracao>(p.comp.indEscri, 2);

    TZQuery vendas(&con);
    // The day of sending places a sale in the period, not the day of issue: one issued on 31/07
    // and sent on 01/08 belongs to August. Both ends are included.
    vendas.SQL.Add(QStringLiteral("select * from NFCE_CAPA where DT_ENVIO between :INI and :FIM and STATUS_NF in "
                                  "('AUTORIZADA', 'CANCELADA') order by NUMERO_NF"));
    vendas.ParamByName(QStringLiteral("INI")).SetAsDate(FiscalFiles::ParaQDate(p.ini));
    vendas.ParamByName(QStringLiteral("FIM")).SetAsDate(FiscalFiles::ParaQDate(p.fim));
    vendas.Open();
    for (vendas.First(); !vendas.Eof(); vendas.Next()) {
        const bool autorizada = vendas.FieldByName(QStringLiteral("STATUS_NF")).AsString() == u"AUTORIZADA";
        FisEPCBloco_C::TRegistroC100 *r = b.RegistroC100New();
        r->IND_OPER = tpSaidaPrestacao;
        r->IND_EMIT = edEmissaoPropria;
        const qint64 cliente = vendas.FieldByName(QStringLiteral("DEST_COD")).AsInteger();
        // Customer 15 becomes "C15". With naoGera150 the customers have no 0150, so naming one
        // here would point at a record that is not in the file.
        if (autorizada && !p.comp.naoGera150 && cliente > 0)
            r->COD_PART = QStringLiteral("C") + QString::number(cliente);
        r->COD_MOD = vendas.FieldByName(QStringLiteral("MODELO_NF")).AsString();
        r->COD_SIT = autorizada ? sdfRegular : sdfCancelado;
        r->SER = vendas.FieldByName(QStringLiteral("SERIE_NF")).AsString();
        r->NUM_DOC = QString::number(vendas.FieldByName(QStringLiteral("NUMERO_NF")).AsInteger());
        r->CHV_NFE = vendas.FieldByName(QStringLiteral("CHAVE_NF")).AsString();
        // DT_DOC is the moment of issue and DT_E_S that of sending.
        r->DT_DOC = DataHora(vendas, "DATA_NF", "HORA_NF");
        r->DT_E_S = DataHora(vendas, "DT_ENVIO", "HORA_ENVIO");
        const qint64 pgto = vendas.FieldByName(QStringLiteral("TP_PGTO")).AsInteger();
        // 1 is on credit, 2 and 3 without payment, 4 none; 0 and any other value count as paid at
        // sight.
        r->IND_PGTO = pgto == 1 ? tpPrazo : pgto == 2 || pgto == 3 ? tpSemPagamento : pgto == 4 ? tpNenhum : tpVista;
        r->IND_FRT = tfSemCobrancaFrete;
        // A cancelled sale ends with its header: no values, no C175 and no call of aposVenda.
        if (!autorizada)
            continue;
        r->VL_DOC = Valor(vendas, "TOTAL");
        r->VL_DESC = Valor(vendas, "DESC_VLR");
        r->VL_MERC = Valor(vendas, "SUBTOTAL");
        r->VL_BC_ICMS = Valor(vendas, "VBASEICMS");
        r->VL_ICMS = Valor(vendas, "VLR_ICMS");
        r->VL_PIS = Valor(vendas, "VLR_PIS");
        r->VL_COFINS = Valor(vendas, "VLR_COFINS");

        TZQuery grupos(&con);
        // VL_OPR is net of discounts. Two items of 10.00 and 5.00, the second with 1.00 off, give
        // 15.00 - 1.00 = 14.00. The coalesce matters when a whole group has null discounts: its
        // sum would be null and so would the difference.
        grupos.SQL.Add(QStringLiteral(
            "select CFOP, CSTPIS, CSTCOFINS, ALIQPIS, ALIQCOFINS, sum(VLR_TOTAL) - sum(coalesce(VLR_DESC, 0)) as "
            "VL_OPR, sum(coalesce(VLR_DESC, 0)) as VL_DESC, sum(BCPIS) as BCPIS, sum(VLRPIS) as VLRPIS, "
            "sum(BCCOFINS) as BCCOFINS, sum(VLRCOFINS) as VLRCOFINS from NFCE_ITENS where COD_CAPA_NF = :C "
            "group by CFOP, CSTPIS, CSTCOFINS, ALIQPIS, ALIQCOFINS"));
        grupos.ParamByName(QStringLiteral("C")).SetAsInteger(vendas.FieldByName(QStringLiteral("CODIGO")).AsInteger());
        grupos.Open();
        for (grupos.First(); !grupos.Eof(); grupos.Next()) {
            FisEPCBloco_C::TRegistroC175 *g = b.RegistroC175New();
            g->CFOP = grupos.FieldByName(QStringLiteral("CFOP")).AsString();
            g->VL_OPR = Numero(grupos, "VL_OPR");
            g->VL_DESC = Numero(grupos, "VL_DESC");
            g->CST_PIS = StrToCstPis(grupos.FieldByName(QStringLiteral("CSTPIS")).AsString());
            g->VL_BC_PIS = Numero(grupos, "BCPIS");
            g->ALIQ_PIS = Numero(grupos, "ALIQPIS");
            g->VL_PIS = Numero(grupos, "VLRPIS");
            g->CST_COFINS = StrToCstCofins(grupos.FieldByName(QStringLiteral("CSTCOFINS")).AsString());
            g->VL_BC_COFINS = Numero(grupos, "BCCOFINS");
            g->ALIQ_COFINS = Numero(grupos, "ALIQCOFINS");
            g->VL_COFINS = Numero(grupos, "VLRCOFINS");
            g->COD_CTA = p.comp.ctaC175;
        }
        // An empty function is accepted; calling one would throw.
        if (aposVenda)
            aposVenda();
    }
    QStringList avisos;
    for (const NFeEmitidas::TNota &n : notas) {
        // Reported in the list returned and given no record at all.
        if (n.comoEntra == NFeEmitidas::TComoEntra::Fora) {
            avisos << NFeEmitidas::LinhaFora(n);
            continue;
        }
        NotaEmitida(b, p, n);
        // Runs for a reduced note as well, since NotaEmitida returns normally after writing just
        // the header.
        if (aposVenda)
            aposVenda();
    }
    return avisos;
}

// Needs no data source: the block consists of its opening record marked as empty.
void fGeraBloco_1(FisEPCBloco_1_Class::TBloco_1 &b) { b.Registro1001()->IND_MOV = imSemDados; }

} // namespace SpedContribFill
