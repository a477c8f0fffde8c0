/*
 * Fills the parts of a fiscal document from register and parameter data: issuer, ICMS, PIS and
 * COFINS of an item, its tax sum, and payments. The item functions write into the groups they are
 * given and leave untouched what does not apply, so they count on freshly initialised groups.
 * TributosDoItem reads the values those functions leave, and so comes after them. The payment
 * functions share the table kFormas, whose rows FormaPagamento hands out and AdicionaPagamento
 * takes back.
 */
#include "issuing/builder/document_parts.h"

#include "fiscal/codes/codes_nfe_layout.h"
#include "fiscal/codes/codes_tax_situation.h"
#include "fiscal/core/convert_error.h"
#include "issuing/builder/icms_bases.h"
#include "issuing/builder/nfe_item_icms.h"
#include "issuing/builder/register_checks.h"
#include "nfe/model/nfe.h"

#include <algorithm>

using namespace pcnConversao;

namespace {

// Every code of the official table (IT 2024.002), in its order.
constexpr TFormaPgto kFormas[] = {
    {1, fpDinheiro, false},
    {2, fpCheque, false},
    {3, fpCartaoCredito, true},
    {4, fpCartaoDebito, true},
    {5, fpCreditoLoja, false},
    {10, fpValeAlimentacao, false},
    {11, fpValeRefeicao, false},
    {12, fpValePresente, false},
    {13, fpValeCombustivel, false},
    {14, fpDuplicataMercantil, false},
    {15, fpBoletoBancario, false},
    {16, fpDepositoBancario, false},
    {17, fpPagamentoInstantaneo, true},
    {18, fpTransfBancario, false},
    {19, fpProgramaFidelidade, false},
    {20, fpPagamentoInstantaneoEstatico, false},
    {21, fpCreditoEmLoja, false},
    {22, fpPagamentoEletronicoNaoInformado, false},
    {90, fpSemPagamento, false},
    {91, fpPagamentoPosterior, false},
    {99, fpOutro, false},
};
// Each of these codes is also a row of kFormas; CodigoPrazo answers from this list alone.
constexpr int kCodigosPrazo[] = {2, 3, 5, 14, 15, 91};

// A CST of PIS or COFINS from the product's number; nullopt for a number
// that is not a code. Raises EConvertError for a text that is no number.
template <class Cst, Cst (*Conv)(bool &, const QString &)>
std::optional<Cst> CstDoNumero(const QString &texto)
{
    // The number is padded to two digits before conversion, so "1" and "01" both look up "01".
    const int n = StrToInt(texto.trimmed());
    bool ok = false;
    const Cst cst = Conv(ok, QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    return ok ? std::optional<Cst>(cst) : std::nullopt;
}

// The fields of a contribution group: the member pointers of PIS or COFINS.
template <class G, class Cst>
struct TCamposContribuicao {
    // The value and rate fields have different names in PIS and COFINS; these pointers let one
    // template write either group.
    Cst G::*CST;
    Currency G::*Valor;
    Currency G::*Aliquota;
};

// A PIS or COFINS group from the product's CST text and the parameters'
// rate: nothing without a CST; the value adds to the document's total.
template <class G, class Cst, Cst (*Conv)(bool &, const QString &)>
void Contribuicao(G &g, const TCamposContribuicao<G, Cst> &campos, const QString &cstTexto, bool calcular,
                  Currency aliquota, Currency base, Currency &total)
{
    if (cstTexto.isEmpty())
        return;
    // The CST is written even when calculation is off. A number that is not a code leaves the
    // field as it was.
    if (auto cst = CstDoNumero<Cst, Conv>(cstTexto))
        g.*campos.CST = *cst;
    if (!calcular)
        return;
    // With a zero rate the base and value keep their initial state, while the rate is still
    // written below.
    if (aliquota > Currency()) {
        g.vBC = base;
        g.*campos.Valor = ValorIcmsItem(base, aliquota);
    }
    g.*campos.Aliquota = aliquota;
    total += g.*campos.Valor;
}

} // namespace

void MontaEmitente(const TEmitenteNFCe &em, int cMun, TEmit &e)
{
    e.CNPJCPF = em.CNPJ;
    e.IE = em.IE;
    e.xNome = em.Razao;
    e.xFant = em.Fantasia;
    e.EnderEmit.fone = em.Fone;
    e.EnderEmit.CEP = CEPDoDocumento(em.CEP);
    e.EnderEmit.xLgr = em.Logradouro;
    e.EnderEmit.nro = em.Numero;
    e.EnderEmit.xCpl = em.Comp;
    e.EnderEmit.xBairro = em.Bairro;
    e.EnderEmit.cMun = cMun;
    e.EnderEmit.xMun = em.Cidade;
    e.EnderEmit.UF = em.UF;
    e.EnderEmit.cPais = 1058;
    e.EnderEmit.xPais = QStringLiteral("BRASIL");
    e.IEST.clear();
    // A CRT text that is no number raises EConvertError; a number other than 1, 2 or 3 leaves the
    // field as it was.
    switch (StrToInt(em.CRT)) {
    case 1: e.CRT = crtSimplesNacional; break;
    case 2: e.CRT = crtSimplesExcessoReceita; break;
    case 3: e.CRT = crtRegimeNormal; break;
    default: break;
    }
}

// The issuer's regime decides how `cst` is read: for CRT "1" the whole text is a CSOSN, otherwise
// it is an origin digit followed by a two-digit CST. "060" gives origin 0 and CST 60.
void IcmsItem(TICMS &icms, const QString &crt, const QString &cst, Currency aliq, Currency base, Currency pRedBC)
{
    bool ok = false;
    if (crt != u"1") {
        icms.CST = StrToCSTICMS(ok, cst.mid(1, 2));
        const QChar origem = cst.isEmpty() ? QChar() : cst[0];
        // An empty text yields a null character, which is no digit, so a product without a CST
        // also ends in this exception.
        if (!origem.isDigit())
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(cst.left(1)));
        const TpcnOrigemMercadoria orig = StrToOrig(ok, QString(origem));
        if (ok)  // a 9 leaves the initial value
            icms.orig = orig;
    } else {
        icms.CSOSN = StrToCSOSNIcms(ok, cst);
        icms.orig = oeNacional;
    }
    icms.modBC = dbiValorOperacao;
    // The type of the argument picks the overload, so each regime is judged by its own code table.
    const TBasesIcms bases = crt != u"1" ? BasesIcms(icms.CST) : BasesIcms(icms.CSOSN);
    // Both conditions must hold: a code that carries an ICMS base and a rate above zero. Otherwise
    // base, rate, reduction and value all stay unset together.
    if (bases.icms && aliq > Currency()) {
        icms.pRedBC = pRedBC;
        icms.vBC = base;
        icms.pICMS = aliq;
        icms.vICMS = ValorIcmsItem(base, aliq);
    }
    icms.modBCST = dbisMargemValorAgregado;
}

// Both groups use the same base and the same switch, but each adds to its own running total, so
// calling this twice for an item would count it twice.
void PisCofinsItem(TPIS &pis, TCOFINS &cofins, const TProdutoCadastro &prod,
                   const TIssuingService::TParametrosPrincipal &principal, Currency base, Currency &totPis,
                   Currency &totCofins)
{
    Contribuicao<TPIS, TpcnCstPis, StrToCSTPIS>(pis, {&TPIS::CST, &TPIS::vPIS, &TPIS::pPIS}, prod.CSTPIS,
                                                principal.calcPisCofins, principal.aliqPis, base, totPis);
    Contribuicao<TCOFINS, TpcnCstCofins, StrToCSTCOFINS>(
        cofins, {&TCOFINS::CST, &TCOFINS::vCOFINS, &TCOFINS::pCOFINS}, prod.CSTCOFINS, principal.calcPisCofins,
        principal.aliqCofins, base, totCofins);
}

Currency TributosDoItem(const TImposto &imposto, Currency limite)
{
    const Currency tributos = imposto.ICMS.vICMS + imposto.ICMS.vICMSST + imposto.IPI.vIPI + imposto.PIS.vPIS +
                              imposto.COFINS.vCOFINS;
    // The sum never goes above the limit: 18,00 + 1,65 + 7,60 makes 27,25, and with a limit of
    // 20,00 the result is 20,00.
    return std::min(tributos, limite);
}

// The pointer leads into the static table, so it stays valid and must not be freed. A code without
// a row, such as 6, gives null, which the caller has to test.
const TFormaPgto *FormaPagamento(int codigo)
{
    for (const TFormaPgto &f : kFormas)
        if (f.codigo == codigo)
            return &f;
    return nullptr;
}

bool CodigoPrazo(int codigo)
{
    for (int c : kCodigosPrazo)
        if (c == codigo)
            return true;
    return false;
}

namespace {

// A list line's name: the official description, shortened for the three
// too long to read whole in the payment fields of the counter and the NF-e
// window.
QString NomeNaLista(TpcnFormaPagamento t)
{
    switch (t) {
    case fpCreditoLoja:
        return QStringLiteral("Cartão da Loja, Crediários");
    case fpProgramaFidelidade:
        return QStringLiteral("Fidelidade, Cashback, Crédito Virtual");
    case fpPagamentoEletronicoNaoInformado:
        return QStringLiteral("Pagamento Eletrônico não Informado");
    default:
        return FormaPagamentoToDescricao(t);
    }
}

} // namespace

// Each line is the code, a bar and the name. Forms whose validity starts after `dia` are left out,
// and the order is that of kFormas.
QStringList FormasPagamentoOferecidas(const QDate &dia)
{
    QStringList lista;
    for (const TFormaPgto &f : kFormas)
        if (FormaPagamentoInicioVigencia(f.tPag) <= dia)
            lista << FormaPagamentoToStr(f.tPag) + u'|' + NomeNaLista(f.tPag);
    return lista;
}

void AdicionaPagamento(TpagCollection &pag, const TFormaPgto &forma, Currency valor, const QDate &emissao)
{
    // The date is checked before anything is added, so a refused form leaves no half-filled
    // payment behind. An invalid emission date skips the check.
    const QDate inicio = FormaPagamentoInicioVigencia(forma.tPag);
    if (emissao.isValid() && emissao < inicio)
        throw EConvertError(QStringLiteral("FORMA DE PAGAMENTO %1 (%2) SÓ PODE SER USADA A PARTIR DE %3")
                                .arg(FormaPagamentoToStr(forma.tPag), FormaPagamentoToDescricao(forma.tPag),
                                     inicio.toString(QStringLiteral("dd/MM/yyyy"))));
    TpagCollectionItem &p = *pag.New();
    p.tPag = forma.tPag;
    // Without payment, or paid later: no value paid now (YA03-30).
    p.vPag = forma.tPag == fpSemPagamento || forma.tPag == fpPagamentoPosterior ? Currency() : valor;
    // Set only for the rows marked true in kFormas: 3, 4 and 17.
    if (forma.cartao)
        p.tpIntegra = tiPagNaoIntegrado;
}
