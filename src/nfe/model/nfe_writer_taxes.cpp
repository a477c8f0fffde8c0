// The tax frame of an item (imposto) and its groups other than ICMS: IPI,
// II, PIS, PISST, COFINS, COFINSST, ISSQN, ICMSUFDest, and the returned-goods
// group impostoDevol.
#include "nfe/model/nfe_writer_item_tables.h"
#include "nfe/model/nfe_writer_ibscbs.h"

#include "nfe/model/nfe.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/validation/layout_code_checks.h"

using namespace pcnConversao;
using namespace Qt::StringLiterals;

namespace pcnNFeW {

namespace {

// A row gives the field's ID, its tag, its type, the Min and Max size, the occurrence count (0 for
// an optional field, 1 for a required one) and the description. The values are positional, so a
// swap of two numbers still compiles and changes the check.
constexpr TCampoLayout kvTotTrib{u"M02", u"vTotTrib", tcDe2, 1, 15, 0, u"Valor Aproximado Total de Tributos"};

// IPI
constexpr TCampoLayout kclEnq{u"O02", u"clEnq", tcStr, 1, 5, 0,
                              u"Classe de enquadramento do IPI para Cigarros e Bebidas"};
const TCampoDe<TIPI> kIPI[] = {
    {{u"O03", u"CNPJProd", tcStr, 14, 14, 0, u"CNPJ do produtor da mercadoria, quando diferente do emitente"},
     Ler<&TIPI::CNPJProd>},
    {{u"O04", u"cSelo", tcStr, 1, 60, 0, u"Código do selo"}, Ler<&TIPI::cSelo>},
    {{u"O05", u"qSelo", tcInt, 1, 12, 0, u"Quantidade de selo de controle"}, Ler<&TIPI::qSelo>},
    {{u"O06", u"cEnq", tcStr, 3, 3, 1, u"Código de Enquadramento Legal do IPI"}, Ler<&TIPI::cEnq>},
};
// Shared by IPINT and IPITrib, which both start with the CST, so it belongs to neither of the
// value tables.
constexpr TCampoLayout kIPICST{u"O09", u"CST", tcStr, 2, 2, 1, u"Código da situação tributária"};
// The rate form of IPITrib. It is the alternative to kIPIUnidade: one of the two tables is written
// for an item, not both.
const TCampoDe<TIPI> kIPIAliquota[] = {
    {{u"O10", u"vBC", tcDe2, 1, 15, 1, u"Valor da BC do ICMS"}, Ler<&TIPI::vBC>},
    {{u"O13", u"pIPI", tcPercentual, 1, 5, 1, u"Alíquota do IPI"}, Ler<&TIPI::pIPI>},
};
const TCampoDe<TIPI> kIPIUnidade[] = {
    {{u"O11", u"qUnid", tcDe4, 1, 16, 1,
      u"Quantidade total na unidade padrão para tributação (somente para os produtos tributados por unidade)"},
     Ler<&TIPI::qUnid>},
    {{u"O12", u"vUnid", tcDe4, 1, 15, 1, u"Valor por Unidade Tributável"}, Ler<&TIPI::vUnid>},
};
// Stands alone because it follows whichever of the two forms was written.
constexpr TCampoLayout kvIPI{u"O14", u"vIPI", tcDe2, 1, 15, 1, u"Valor do Imposto sobre Produtos Industrializados"};

// II
const TCampoDe<TII> kII[] = {
    {{u"P02", u"vBC", tcDe2, 1, 15, 1, u"Valor da BC do ICMS"}, Ler<&TII::vBc>},
    {{u"P03", u"vDespAdu", tcDe2, 1, 15, 1, u"Valor das despesas aduaneiras"}, Ler<&TII::vDespAdu>},
    {{u"P04", u"vII", tcDe2, 1, 15, 1, u"Valor do Imposto de Importação"}, Ler<&TII::vII>},
    {{u"P05", u"vIOF", tcDe2, 1, 15, 1, u"Valor do Imposto sobre operações Financeiras"}, Ler<&TII::vIOF>},
};

// ISSQN
const TCampoDe<TISSQN> kISSQNValores[] = {
    {{u"U02", u"vBC", tcDe2, 1, 15, 1, u"Valor da Base de Cálculo do ISSQN"}, Ler<&TISSQN::vBC>},
    {{u"U03", u"vAliq", tcPercentual, 1, 5, 1, u"Alíquota"}, Ler<&TISSQN::vAliq>},
    {{u"U04", u"vISSQN", tcDe2, 1, 15, 1, u"Valor do Imposto sobre Serviço de Qualquer Natureza"},
     Ler<&TISSQN::vISSQN>},
};
// This field and the next two are not in kISSQNValores because each needs its own step: a
// municipality check here, size limits that depend on the version for cListServ, and a version
// range for cSitTrib.
constexpr TCampoLayout kcMunFG{u"U05", u"cMunFG", tcInt, 7, 7, 1, u"Código do Município FG"};
// These limits fit the code without its dot, such as 1401. From 3.10 GerarDetImpostoISSQN works on
// a copy with both limits set to 5.
constexpr TCampoLayout kcListServ{u"U06", u"cListServ", tcStr, 3, 4, 1, u"Lista Prestação de Serviços"};
// Shares the ID U07 with vDeducao in the 3.10 table. The two cannot meet in one document, since
// this one is written from 2.00 up to but not including 3.00.
constexpr TCampoLayout kcSitTrib{u"U07", u"cSitTrib", tcStr, 1, 1, 1, u"Código de Tributação do ISSQN"};
// From layout 3.10.
const TCampoDe<TISSQN> kISSQN310[] = {
    {{u"U07", u"vDeducao", tcDe2, 1, 15, 0, u"Valor da Dedução"}, Ler<&TISSQN::vDeducao>},
    {{u"U08", u"vOutro", tcDe2, 1, 15, 0, u"Valor Outras Deduções"}, Ler<&TISSQN::vOutro>},
    {{u"U09", u"vDescIncond", tcDe2, 1, 15, 0, u"Valor Desconto Incondicionado"}, Ler<&TISSQN::vDescIncond>},
    {{u"U10", u"vDescCond", tcDe2, 1, 15, 0, u"Valor Desconto Condicionado"}, Ler<&TISSQN::vDescCond>},
    {{u"U12", u"vISSRet", tcDe2, 1, 15, 0, u"Valor Retenção ISS"}, Ler<&TISSQN::vISSRet>},
    {{u"U13", u"indISS", tcStr, 1, 1, 1, u"Indicador da Exigibilidade do ISS"},
     [](const TISSQN &o) -> FieldValue { return indISSToStr(o.indISS); }},
    {{u"U14", u"cServico", tcStr, 1, 20, 0, u"Código do Serviço"}, Ler<&TISSQN::cServico>},
    {{u"U15", u"cMun", tcInt, 1, 7, 0, u"Código do Município"}, Ler<&TISSQN::cMun>},
    {{u"U16", u"cPais", tcInt, 1, 4, 0, u"Código do País"}, Ler<&TISSQN::cPais>},
    {{u"U17", u"nProcesso", tcStr, 1, 30, 0, u"Número do Processo"}, Ler<&TISSQN::nProcesso>},
    {{u"U18", u"indIncentivo", tcStr, 1, 1, 1, u"Indicador de Incentivo Fiscal"},
     [](const TISSQN &o) -> FieldValue { return indIncentivoToStr(o.indIncentivo); }},
};

// ICMSUFDest
const TCampoDe<TICMSUFDest> kICMSUFDest[] = {
    {{u"NA03", u"vBCUFDest", tcDe2, 1, 15, 1, u"Valor da BC do ICMS na UF do destinatário"},
     Ler<&TICMSUFDest::vBCUFDest>},
    {{u"NA04", u"vBCFCPUFDest", tcDe2, 1, 15, 1, u"Valor da BC do ICMS na UF do destinatário"},
     Ler<&TICMSUFDest::vBCFCPUFDest>, 4.00},
    {{u"NA05", u"pFCPUFDest", tcPercentual, 1, 5, 1, u"Alíquota do ICMS realtivo ao Fundo de Combate à Pobreza"},
     Ler<&TICMSUFDest::pFCPUFDest>},
    {{u"NA07", u"pICMSUFDest", tcPercentual, 1, 5, 1, u"Alíquota interna da UF do destinatário"},
     Ler<&TICMSUFDest::pICMSUFDest>},
    {{u"NA09", u"pICMSInter", tcDe2, 1, 5, 1, u"Alíquota interestadual das UF envolvidas"},
     Ler<&TICMSUFDest::pICMSInter>},
    {{u"NA11", u"pICMSInterPart", tcPercentual, 1, 5, 1, u"Percentual provisório de partilha entre os Estados"},
     Ler<&TICMSUFDest::pICMSInterPart>},
    {{u"NA13", u"vFCPUFDest", tcDe2, 1, 15, 1, u"Valor do ICMS realtivo ao Fundo de Combate à Pobreza"},
     Ler<&TICMSUFDest::vFCPUFDest>},
    {{u"NA15", u"vICMSUFDest", tcDe2, 1, 15, 1, u"Valor do ICMS de partilha para a UF do destinatário"},
     Ler<&TICMSUFDest::vICMSUFDest>},
    {{u"NA17", u"vICMSUFRemet", tcDe2, 1, 15, 1, u"Valor do ICMS de partilha para a UF do remetente"},
     Ler<&TICMSUFDest::vICMSUFRemet>},
};

// impostoDevol
constexpr TCampoLayout kpDevol{u"U51", u"pDevol", tcDe2, 1, 5, 1, u"Percentual da Mercadoria Devolvida"};
// Written inside a second group named IPI, with ID U60, which is separate from the O01 group of
// the item's own tax.
constexpr TCampoLayout kvIPIDevol{u"U61", u"vIPIDevol", tcDe2, 1, 15, 1, u"Valor do IPI Devolvido"};

// The sub-group of a PIS or COFINS CST.
enum TFormaContribuicao { fcAliquota, fcQuantidade, fcNaoTributado, fcOutras };

// Tags, IDs and fields of PIS or COFINS (and of their ST groups, which use
// the group, the value fields and the alert only).
struct TContribuicaoLayout {
    // The aggregates below fill this struct by position, and many neighbours have the same type. A
    // new or moved member therefore needs the same change in all four constants, or tags and IDs
    // shift without a compile error.
    QStringView Grupo;
    QStringView ID;
    // GerarDetImpostoContribuicao indexes this array and SubGrupoID with Forma, so both must keep
    // the order of the enumerators: index 0 is the rate form, 3 is other operations. The ST
    // layouts leave them empty because their fields sit directly in the group.
    QStringView SubGrupo[4];    // by TFormaContribuicao
    QStringView SubGrupoID[4];
    TCampoLayout CST;
    TCampoLayout vBC;
    TCampoLayout pAliquota;
    TCampoLayout qBCProd;
    TCampoLayout vAliqProd;
    // The tax amount. It closes both the rate and the quantity form, and the not-taxed form leaves
    // it out.
    TCampoLayout vValor;
    // Both forms filled: the alert before the group that takes one of them.
    QStringView AlertaID;
    QStringView AlertaTag;
    QStringView AlertaDescricao;
    QStringView AlertaMensagem;
};

// Brings the differently named members of TPIS, TCOFINS, TPISST and TCOFINSST to one shape, so
// that one routine serves PIS and COFINS and another serves their ST groups.
struct TContribuicaoValores {
    TFormaContribuicao Forma;
    // Already converted to text by the caller, because PIS and COFINS have separate CST enums and
    // converters.
    QString CST;
    // The CST makes the group required on an NFC-e even when all is zero.
    bool SemValorObrigatorio;
    // All five amounts are Currency and are filled by position: base, rate, tax value, then
    // quantity and rate per unit. The tax value stands third, before the quantity pair, unlike in
    // TContribuicaoLayout, and a mix-up would compile.
    Currency vBC;
    Currency pAliquota;
    Currency vValor;
    Currency qBCProd;
    Currency vAliqProd;
};

// The IDs do not rise in the order of writing: vPIS is Q09 but is written after qBCProd (Q10) and
// vAliqProd (Q11) in the quantity form. Order comes from the writing routine, not from the IDs.
const TContribuicaoLayout kPIS{
    u"PIS", u"Q01",
    {u"PISAliq", u"PISQtde", u"PISNT", u"PISOutr"},
    {u"Q02", u"Q03", u"Q04", u"Q05"},
    {u"Q06", u"CST", tcStr, 2, 2, 1, u"Código da situação tributária"},
    {u"Q07", u"vBC", tcDe2, 1, 15, 1, u"Valor da BC do ICMS"},
    {u"Q08", u"pPIS", tcPercentual, 1, 5, 1, u"Alíquota do PIS (em percentual)"},
    {u"Q10", u"qBCProd", tcDe4, 1, 16, 1, u"BC da CIDE"},
    {u"Q11", u"vAliqProd", tcDe4, 1, 15, 1, u"Valor da alíquota (em reais)"},
    {u"Q09", u"vPIS", tcDe2, 1, 15, 1, u"Valor do PIS"},
    u"Q05", u"PISOutr", u"Grupo PIS outras operações",
    u"As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
};

const TContribuicaoLayout kCOFINS{
    u"COFINS", u"S01",
    {u"COFINSAliq", u"COFINSQtde", u"COFINSNT", u"COFINSOutr"},
    {u"S02", u"S03", u"S04", u"S05"},
    {u"S06", u"CST", tcStr, 2, 2, 1, u"Código da situação tributária"},
    {u"S07", u"vBC", tcDe2, 1, 15, 1, u"Valor da BC do ICMS"},
    {u"S08", u"pCOFINS", tcPercentual, 1, 5, 1, u"Alíquota da COFINS (em percentual)"},
    {u"S09", u"qBCProd", tcDe4, 1, 16, 1, u"BC da CIDE"},
    {u"S10", u"vAliqProd", tcDe4, 1, 15, 1, u"Valor da alíquota (em reais)"},
    {u"S11", u"vCOFINS", tcDe2, 1, 15, 1, u"Valor do COFINS"},
    u"S05", u"COFINSOutr", u"Grupo PIS outras operações",
    u"As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
};

// The three empty braces stand for SubGrupo, SubGrupoID and CST, which the ST routine does not
// read. They must stay so that the following rows land on vBC and the later members.
const TContribuicaoLayout kPISST{
    u"PISST", u"R01", {}, {}, {},
    {u"R02", u"vBC", tcDe2, 1, 15, 1, u"Valor da BC do ICMS"},
    {u"R03", u"pPIS", tcPercentual, 1, 5, 1, u"Alíquota do PIS (em percentual)"},
    {u"R04", u"qBCProd", tcDe4, 1, 16, 1, u"BC da CIDE"},
    {u"R05", u"vAliqProd", tcDe4, 1, 15, 1, u"Valor da alíquota (em reais)"},
    {u"R06", u"vPIS", tcDe2, 1, 15, 1, u"Valor do PIS"},
    u"R01", u"PISST", u"Grupo PIS outras operações",
    u"As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
};

const TContribuicaoLayout kCOFINSST{
    u"COFINSST", u"T01", {}, {}, {},
    {u"T02", u"vBC", tcDe2, 1, 15, 1, u"Valor da BC do ICMS"},
    {u"T03", u"pCOFINS", tcPercentual, 1, 5, 1, u"Alíquota da COFINS (em percentual)"},
    {u"T04", u"qBCProd", tcDe4, 1, 16, 1, u"BC da CIDE"},
    {u"T05", u"vAliqProd", tcDe4, 1, 15, 1, u"Valor da alíquota (em reais)"},
    {u"T06", u"vCOFINS", tcDe2, 1, 15, 1, u"Valor do COFINS"},
    u"T01", u"COFINSST", u"Grupo de COFINS Substituição Tributária",
    u"As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
};

// The PIS and COFINS CSTs run parallel: 01-02 rate, 03 quantity, 04-09 not
// taxed, 49 and above other operations; `ordem` is the place in the enum.
TFormaContribuicao FormaContribuicao(int ordem)
{
    // The tests rely on the enum rising with the CST and must run in this order. pis03, for
    // instance, would also satisfy the <= pis09 test, and so would come out as not taxed if that
    // test ran first.
    if (ordem <= pis02)
        return fcAliquota;
    if (ordem == pis03)
        return fcQuantidade;
    if (ordem <= pis09)
        return fcNaoTributado;
    // Reached by everything after pis09, so 49, 50 and 99 all give the PISOutr or COFINSOutr
    // sub-group.
    return fcOutras;
}

// True for 04 to 09, 49 and 99. With all amounts zero on an NFC-e, CST 07 still gets its group,
// while CST 01 or 98 does not.
bool SemValorObrigatorio(int ordem) { return (ordem >= pis04 && ordem <= pis09) || ordem == pis49 || ordem == pis99; }

// FormaContribuicao and SemValorObrigatorio compare with the PIS enumerators but also receive
// COFINS values as plain int. If one enum gains or moves an entry that shifts these places, the
// build stops here instead of COFINS items landing in the wrong sub-group.
static_assert(int(cof02) == int(pis02) && int(cof03) == int(pis03) && int(cof09) == int(pis09) &&
              int(cof49) == int(pis49) && int(cof99) == int(pis99));

} // namespace

// Single fields of an item should go through here and not straight to Campo, because this is where
// the layout is resolved with FUsar_tcDe4. A direct call would bypass that setting.
void TNFeW::CampoItem(const TCampoLayout &c, const FieldValue &valor)
{
    Campo(Resolver(c, FUsar_tcDe4), valor);
}

void TNFeW::CampoItem(const TCampoLayout &c, int ocorrencias, const FieldValue &valor)
{
    Campo(Resolver(c, FUsar_tcDe4), ocorrencias, valor);
}

// Writes the groups in the sequence the NF-e schema demands, so the calls cannot be reordered
// freely. A service item gets ISSQN in place of ICMS and II; the contributions and the groups
// after them are common to both kinds. Most routines called here decide for themselves whether to
// write anything, but ICMSUFDest and IBSCBS are tested here.
void TNFeW::GerarDetImposto(int i)
{
    const TImposto &imposto = NFe.Det[i].Imposto;
    const double versao = Versao();

    Gerador.wGrupo(u"imposto"_s, u"M01"_s);
    CampoItem(kvTotTrib, imposto.vTotTrib);

    // A filled cSitTrib marks a service in any version. The service list code alone does so only
    // above 3.00: with cListServ 14.01 and an empty cSitTrib, a 3.10 item is a service and a 3.00
    // item goes the ICMS way.
    const bool servico = imposto.ISSQN.cSitTrib != ISSQNcSitTribVazio ||
                         (versao > 3.00 && !imposto.ISSQN.cListServ.isEmpty());
    if (servico) {
        // Before 3.00 a service item has no IPI. From 3.00 on it may have one, and it must come
        // ahead of ISSQN.
        if (versao >= 3.00)
            GerarDetImpostoIPI(i);
        GerarDetImpostoISSQN(i);
    } else {
        GerarDetImpostoICMS(i);
        GerarDetImpostoIPI(i);
        GerarDetImpostoII(i);
    }
    GerarDetImpostoPIS(i);
    GerarDetImpostoPISST(i);
    GerarDetImpostoCOFINS(i);
    GerarDetImpostoCOFINSST(i);
    // The interstate share alone decides. GerarDetImpostoICMSUFDest has no test of its own, so
    // with a share of zero the other values of the group are not written even when filled.
    if (Positivo(imposto.ICMSUFDest.pICMSInterPart))
        GerarDetImpostoICMSUFDest(i);
    // The group is optional and held through something that can be empty, so this test must
    // precede the dereference.
    if (imposto.IBSCBS)
        GerarIBSCBS(Gerador, *imposto.IBSCBS);
    Gerador.wGrupo(u"/imposto"_s);
}

// Passes three filters before opening the group: the model must be 55, a not-taxed CST needs the
// option GerarTagIPIparaNaoTributado, and a CST 00 with no cEnq and no amounts counts as no IPI at
// all. That last filter covers only ipi00: a CST 50 with all amounts zero still writes its group.
void TNFeW::GerarDetImpostoIPI(int i)
{
    // Not const, since an empty cEnq is filled in below and the change stays in the NFe object
    // after writing.
    TIPI &ipi = NFe.Det[i].Imposto.IPI;
    // These four CSTs lead to IPITrib; all others lead to IPINT, which holds nothing but the CST.
    const bool tributado = ipi.CST == ipi00 || ipi.CST == ipi49 || ipi.CST == ipi50 || ipi.CST == ipi99;

    if (NFe.Ide.modelo != 55)
        return;
    if (!tributado && !Opcoes.GerarTagIPIparaNaoTributado)
        return;
    if (ipi.cEnq.isEmpty() && ipi.CST == ipi00 && ipi.vBC.IsZero() && ipi.qUnid.IsZero() && ipi.vUnid.IsZero() &&
        ipi.pIPI.IsZero() && ipi.vIPI.IsZero())
        return;

    Gerador.wGrupo(u"IPI"_s, u"O01"_s);
    if (Versao() < 4.00)
        CampoItem(kclEnq, ipi.clEnq);
    // Must come after the filter above, which reads an empty cEnq as a sign of no IPI, and before
    // kIPI is written, where cEnq is a required field of three characters.
    if (ipi.cEnq.isEmpty())
        ipi.cEnq = u"999"_s;
    CampoItens(kIPI, ipi);

    if (!tributado) {
        Gerador.wGrupo(u"IPINT"_s, u"O08"_s);
        CampoItem(kIPICST, CSTIPIToStr(ipi.CST));
        Gerador.wGrupo(u"/IPINT"_s);
    } else {
        // Testing the sum means one filled member is enough: qUnid 10 with vUnid 0 gives 10 and
        // selects the unit form. If the rate pair is filled too, the alert is raised and the unit
        // form is still the one written.
        const bool unidade = Positivo(ipi.vUnid + ipi.qUnid);
        if (Positivo(ipi.vBC + ipi.pIPI) && unidade)
            Gerador.wAlerta(u"O07"_s, u"IPITrib"_s, u"IPI Tributável"_s,
                            u"As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e "
                            u"<vUnid>"_s);
        Gerador.wGrupo(u"IPITrib"_s, u"O07"_s);
        CampoItem(kIPICST, CSTIPIToStr(ipi.CST));
        if (unidade)
            CampoItens(kIPIUnidade, ipi);
        else
            CampoItens(kIPIAliquota, ipi);
        CampoItem(kvIPI, ipi.vIPI);
        Gerador.wGrupo(u"/IPITrib"_s);
    }
    Gerador.wGrupo(u"/IPI"_s);
}

// Without amounts the group is still written when the CFOP starts with 3, the series for entries
// from abroad. An item with CFOP 3102 and four zeros gets an II group; one with 1102 does not.
void TNFeW::GerarDetImpostoII(int i)
{
    const TDetCollectionItem &item = NFe.Det[i];
    const TII &ii = item.Imposto.II;
    if (!Positivo(ii.vBc) && !Positivo(ii.vDespAdu) && !Positivo(ii.vII) && !Positivo(ii.vIOF) &&
        !item.Prod.CFOP.startsWith(u'3'))
        return;
    Gerador.wGrupo(u"II"_s, u"P01"_s);
    CampoItens(kII, ii);
    Gerador.wGrupo(u"/II"_s);
}

// Serves PIS and COFINS. The layout and value types are local to this source file, so the class
// can only declare this as a template, and calls must come from this file, where the body is
// visible. On model 55 the group is always written; on other models it is dropped when all five
// amounts are zero and the CST does not require it.
template <class Layout, class Valores>
void TNFeW::GerarDetImpostoContribuicao(const Layout &l, const Valores &v)
{
    if (NFe.Ide.modelo != 55 && v.vBC.IsZero() && v.pAliquota.IsZero() && v.vValor.IsZero() &&
        v.qBCProd.IsZero() && v.vAliqProd.IsZero() && !v.SemValorObrigatorio)
        return;

    const QString subGrupo = Texto(l.SubGrupo[v.Forma]);
    // Affects only fcOutras, the one form where the CST leaves the choice between rate and
    // quantity open. For the others the CST fixes the fields, whatever the amounts say.
    const bool quantidade = Positivo(v.qBCProd + v.vAliqProd);
    if (v.Forma == fcOutras && Positivo(v.vBC + v.pAliquota) && quantidade)
        Gerador.wAlerta(Texto(l.AlertaID), Texto(l.AlertaTag), Texto(l.AlertaDescricao), Texto(l.AlertaMensagem));

    Gerador.wGrupo(Texto(l.Grupo), Texto(l.ID));
    Gerador.wGrupo(subGrupo, Texto(l.SubGrupoID[v.Forma]));
    CampoItem(l.CST, v.CST);
    switch (v.Forma) {
    case fcAliquota:
        CampoItem(l.vBC, v.vBC);
        CampoItem(l.pAliquota, v.pAliquota);
        CampoItem(l.vValor, v.vValor);
        break;
    case fcQuantidade:
        CampoItem(l.qBCProd, v.qBCProd);
        CampoItem(l.vAliqProd, v.vAliqProd);
        CampoItem(l.vValor, v.vValor);
        break;
    case fcNaoTributado:
        break;
    case fcOutras:
        // Quantity wins when both pairs are filled, the reverse of the ST routine. With both pairs
        // empty the rate fields are written.
        if (quantidade) {
            CampoItem(l.qBCProd, v.qBCProd);
            CampoItem(l.vAliqProd, v.vAliqProd);
        } else {
            CampoItem(l.vBC, v.vBC);
            CampoItem(l.pAliquota, v.pAliquota);
        }
        CampoItem(l.vValor, v.vValor);
        break;
    }
    // Closes the sub-group before its parent; the name must be the one used to open it.
    Gerador.wFecharGrupo(subGrupo);
    Gerador.wFecharGrupo(l.Grupo);
}

// Works without a CST: the amounts alone decide whether the group appears and in which form, and
// no model is tested. Forma, CST and SemValorObrigatorio of the values are not read here.
template <class Layout, class Valores>
void TNFeW::GerarDetImpostoContribuicaoST(const Layout &l, const Valores &v)
{
    if (!Positivo(v.vBC) && !Positivo(v.pAliquota) && !Positivo(v.qBCProd) && !Positivo(v.vAliqProd) &&
        !Positivo(v.vValor))
        return;

    const bool aliquota = Positivo(v.vBC + v.pAliquota);
    const bool quantidade = Positivo(v.qBCProd + v.vAliqProd);
    // With a base of 100.00, a rate of 1.65 and a quantity of 10, the alert is raised and vBC and
    // pAliquota are written, while the quantity is left out.
    if (aliquota && quantidade)
        Gerador.wAlerta(Texto(l.AlertaID), Texto(l.AlertaTag), Texto(l.AlertaDescricao), Texto(l.AlertaMensagem));
    // Here the rate form wins over the quantity form.
    if (!aliquota && !quantidade)
        return;

    Gerador.wGrupo(Texto(l.Grupo), Texto(l.ID));
    if (aliquota) {
        CampoItem(l.vBC, v.vBC);
        CampoItem(l.pAliquota, v.pAliquota);
    } else {
        CampoItem(l.qBCProd, v.qBCProd);
        CampoItem(l.vAliqProd, v.vAliqProd);
    }
    CampoItem(l.vValor, v.vValor);
    Gerador.wFecharGrupo(l.Grupo);
}

void TNFeW::GerarDetImpostoPIS(int i)
{
    const TPIS &p = NFe.Det[i].Imposto.PIS;
    // The CST goes in twice, as a number for the two range tests and as text for the field. The
    // amounts follow the member order of TContribuicaoValores, with vPIS before the quantity pair.
    GerarDetImpostoContribuicao(kPIS, TContribuicaoValores{FormaContribuicao(p.CST), CSTPISToStr(p.CST), SemValorObrigatorio(p.CST),
                                       p.vBC, p.pPIS, p.vPIS, p.qBCProd, p.vAliqProd});
}

void TNFeW::GerarDetImpostoCOFINS(int i)
{
    const TCOFINS &c = NFe.Det[i].Imposto.COFINS;
    GerarDetImpostoContribuicao(kCOFINS,
                                TContribuicaoValores{FormaContribuicao(c.CST), CSTCOFINSToStr(c.CST), SemValorObrigatorio(c.CST), c.vBC,
                                 c.pCOFINS, c.vCOFINS, c.qBCProd, c.vAliqProd});
}

void TNFeW::GerarDetImpostoPISST(int i)
{
    const TPISST &p = NFe.Det[i].Imposto.PISST;
    // The first three values only fill the places ahead of the amounts, since the ST routine does
    // not use them.
    GerarDetImpostoContribuicaoST(kPISST, TContribuicaoValores{fcOutras, {}, false, p.vBc, p.pPis, p.vPIS, p.qBCProd, p.vAliqProd});
}

void TNFeW::GerarDetImpostoCOFINSST(int i)
{
    const TCOFINSST &c = NFe.Det[i].Imposto.COFINSST;
    GerarDetImpostoContribuicaoST(kCOFINSST,
                                  TContribuicaoValores{fcOutras, {}, false, c.vBC, c.pCOFINS, c.vCOFINS, c.qBCProd, c.vAliqProd});
}

// Leaves the group out when base, rate, tax, municipality and list code are all unfilled. Failed
// checks on the municipality and the list code raise an alert next to a field that has already
// been written; they do not suppress it.
void TNFeW::GerarDetImpostoISSQN(int i)
{
    const TISSQN &s = NFe.Det[i].Imposto.ISSQN;
    const double versao = Versao();
    if (!Positivo(s.vBC) && !Positivo(s.vAliq) && !Positivo(s.vISSQN) && s.cMunFG <= 0 && s.cListServ.isEmpty())
        return;

    Gerador.wGrupo(u"ISSQN"_s, u"U01"_s);
    CampoItens(kISSQNValores, s);

    CampoItem(kcMunFG, s.cMunFG);
    if (!pcnAuxiliar::ValidarMunicipio(s.cMunFG))
        Gerador.wAlerta(u"U05"_s, u"cMunFG"_s, u"Código do Município FG"_s, kConteudoInvalido);

    // A copy, because the shared constant must keep its limits of 3 to 4 for older layouts. From
    // 3.10 the code has exactly five characters, as in 14.01.
    TCampoLayout cListServ = kcListServ;
    if (versao >= 3.10)
        cListServ.Min = cListServ.Max = 5;
    CampoItem(cListServ, s.cListServ);
    // The check is optional and skips an empty code. For 3.10, 14.01 becomes 14 plus 01, so the
    // number looked up is 1401; text that is not a number is looked up as 0.
    if (Opcoes.ValidarListaServicos && !s.cListServ.isEmpty()) {
        // From 3.10 the item is written with its dot (14.01) and checked without.
        const QString codigo = versao >= 3.10 ? s.cListServ.mid(0, 2) + s.cListServ.mid(3, 2) : s.cListServ;
        if (!pcnAuxiliar::ValidarCListServ(StrToIntDef(codigo, 0)))
            Gerador.wAlerta(u"U06"_s, u"cListServ"_s, u"Lista Prestação de Serviços"_s, kConteudoInvalido);
    }

    if (versao >= 2.00 && versao < 3.00)
        CampoItem(kcSitTrib, ISSQNcSitTribToStr(s.cSitTrib));
    // Versions from 3.00 up to 3.10 get neither cSitTrib nor this table, so their group ends with
    // cListServ.
    if (versao >= 3.10)
        CampoItens(kISSQN310, s);
    Gerador.wGrupo(u"/ISSQN"_s);
}

void TNFeW::GerarDetImpostoICMSUFDest(int i)
{
    Gerador.wGrupo(u"ICMSUFDest"_s, u"NA01"_s);
    CampoItens(kICMSUFDest, NFe.Det[i].Imposto.ICMSUFDest);
    Gerador.wGrupo(u"/ICMSUFDest"_s);
}

// Has no test for empty values, so the caller decides whether an item gets the group. It is not
// part of GerarDetImposto, and its two values come from the item itself and not from Imposto.
void TNFeW::GerarDetDevol(int i)
{
    const TDetCollectionItem &item = NFe.Det[i];
    Gerador.wGrupo(u"impostoDevol"_s, u"U50"_s);
    CampoItem(kpDevol, item.pDevol);
    Gerador.wGrupo(u"IPI"_s, u"U60"_s);
    CampoItem(kvIPIDevol, item.vIPIDevol);
    Gerador.wGrupo(u"/IPI"_s);
    Gerador.wGrupo(u"/impostoDevol"_s);
}

} // namespace pcnNFeW
