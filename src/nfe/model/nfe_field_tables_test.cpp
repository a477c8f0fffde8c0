// The group tables held against the writer and the text layout templates:
// the tags the writer writes in a group are the fields the XML reader reads
// from the group's table, every field of the group's template records is one
// the text reader reads, and every field the text reader reads with the group
// is in one of those records; the differences that are meant to be are
// listed here, so that a new one fails.
#include "nfe/model/nfe_group_tables.h"

#include "nfe/model/nfe_fixtures_test_support.h"
#include "nfe/model/nfe_txt_templates.h"
#include "nfe/model/nfe_writer.h"
#include "nfe/model/nfe_writer_items_test_support.h"
#include "testing/qstring_printer.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace pcnNFeR::tabelas;
using namespace pcnConversao;
using namespace Qt::StringLiterals;

namespace {

using TTags = QSet<QString>;

// The tags of a table's rows that a reader reads in `versao`; all rows for
// a negative version (the text reader's named reads take any row).
template <class Tabela>
TTags Tags(const Tabela &tabela, bool txt, double versao)
{
    TTags r;
    for (const auto &c : tabela)
        if (versao < 0 || (txt ? c.Txt : c.Xml).Admite(versao))
            r.insert((txt ? c.TagDoTxt() : c.Tag).toString().toUpper());
    return r;
}

struct TGrupo {
    const char *nome;
    std::function<TTags(bool txt, double versao)> tags;
    QString elementos;     // the writer's elements holding the fields (a pattern)
    QStringList registros; // the text layout's records of the group
    // Meant differences: written but read apart; read but absent from the
    // templates (4.00); in the templates but not read; read but not written
    // (in 4.00).
    TTags lidosAParte, foraDosModelos, naoLidos, naoEscritos;
};

template <class Tabela>
std::function<TTags(bool, double)> De(const Tabela &tabela)
{
    return [&tabela](bool txt, double versao) { return Tags(tabela, txt, versao); };
}

TTags Conjunto(std::initializer_list<const char *> nomes)
{
    TTags r;
    for (const char *n : nomes)
        r.insert(QString::fromLatin1(n).toUpper());
    return r;
}

const QList<TGrupo> &Grupos()
{
    static const QList<TGrupo> grupos = {
        // dhCont and xJust only in contingency; indPag below 4.00.
        {"ide", De(kIde), u"ide"_s, {u"B"_s}, {}, {}, {}, Conjunto({"dhCont", "xJust", "indPag"})},
        {"refNF", De(kRefNF), u"refNF"_s, {u"B14"_s, u"BA03"_s}, {}, {}, {}, {}},
        // The producer note's refCTe (3.10 on) belongs to the reference, not the note.
        {"refNFP", De(kRefNFP), u"refNFP"_s, {u"B20A"_s, u"BA10"_s}, Conjunto({"CNPJ", "CPF"}), {}, Conjunto({"refCTe"}), {}},
        {"refECF", De(kRefECF), u"refECF"_s, {u"B20J"_s, u"BA20"_s}, {}, {}, {}, {}},
        {"emit", De(kEmit), u"emit"_s, {u"C"_s}, Conjunto({"CNPJ", "CPF"}), {}, {}, {}},
        {"ender", De(kEndereco), u"enderEmit|enderDest"_s, {u"C05"_s, u"E05"_s}, {}, {}, {}, {}},
        // 1.10 has the place's CNPJ in F and G too; the reader takes it from F02 and G02.
        {"local", De(kLocal), u"retirada|entrega"_s, {u"F"_s, u"F02B"_s, u"G"_s, u"G02B"_s},
         Conjunto({"CNPJ", "CPF"}), {}, Conjunto({"CNPJ"}), {}},
        {"avulsa", De(kAvulsa), u"avulsa"_s, {u"D"_s}, {}, {}, {}, {}},
        {"dest", De(kDest), u"dest"_s, {u"E"_s, u"E03A"_s}, Conjunto({"CNPJ", "CPF"}), {}, {}, {}},
        {"prod", De(kProd), u"prod"_s, {u"I"_s, u"I05C"_s, u"LB"_s}, {}, {}, Conjunto({"genero"}), {}},
        {"DI", De(kDI), u"DI"_s, {u"I18"_s}, Conjunto({"CNPJ"}), {}, {}, {}},
        {"adi", De(kAdi), u"adi"_s, {u"I25"_s}, {}, {}, {}, {}},
        {"exportInd", De(kExportInd), u"exportInd"_s, {u"I52"_s}, {}, {}, {}, {}},
        {"rastro", De(kRastro), u"rastro"_s, {u"I80"_s}, {}, {}, {}, {}},
        {"veicProd", De(kVeicProd), u"veicProd"_s, {u"J"_s, u"JA"_s}, {}, {}, Conjunto({"CM3", "CMKG", "RENAVAM"}), {}},
        // The batch of a medicine below 4.00.
        {"med", De(kMed), u"med"_s, {u"K"_s}, {}, {}, {}, Conjunto({"nLote", "qLote", "dFab", "dVal"})},
        {"arma", De(kArma), u"arma"_s, {u"L"_s}, {}, {}, {}, {}},
        // The gas mix below 4.00.
        {"comb", De(kComb), u"comb"_s, {u"L01"_s, u"LA"_s}, {}, {}, {}, Conjunto({"qMixGN"})},
        {"CIDE", De(kCIDE), u"CIDE"_s, {u"L105"_s, u"LA07"_s}, {}, {}, {}, {}},
        {"encerrante", De(kEncerrante), u"encerrante"_s, {u"LA11"_s}, {}, {}, {}, {}},
        // The fuel's ICMS groups below 3.10.
        {"ICMSComb", De(kICMSComb), u"ICMSComb"_s, {u"L109"_s}, {}, {}, {}, Conjunto({"vBCICMS", "vICMS", "vBCICMSST", "vICMSST"})},
        {"ICMSInter", De(kICMSInter), u"ICMSInter"_s, {u"L114"_s}, {}, {}, {}, Conjunto({"vBCICMSSTDest", "vICMSSTDest"})},
        {"ICMSCons", De(kICMSCons), u"ICMSCons"_s, {u"L117"_s}, {}, {}, {}, Conjunto({"vBCICMSSTCons", "vICMSSTCons", "UFCons"})},
        {"ICMS", De(kICMS), u"ICMS(\\d\\d|Part|ST|SN\\d+)"_s,
         {u"N02"_s,  u"N03"_s,  u"N04"_s,  u"N05"_s,  u"N06"_s,  u"N07"_s,  u"N08"_s,  u"N09"_s,  u"N10"_s,
          u"N10A"_s, u"N10B"_s, u"N10C"_s, u"N10D"_s, u"N10E"_s, u"N10F"_s, u"N10G"_s, u"N10H"_s},
         {}, {}, {}, {}},
        {"ICMSUFDest", De(kICMSUFDest), u"ICMSUFDest"_s, {u"NA"_s}, {}, {}, {}, {}},
        // The IPI class below 4.00.
        {"IPI", De(kIPI), u"IPI"_s, {u"O"_s}, {}, {}, {}, Conjunto({"clEnq"})},
        {"IPITrib", De(kIPITrib), u"IPITrib|IPINT"_s, {u"O07"_s, u"O08"_s, u"O10"_s, u"O11"_s}, {}, {}, {}, {}},
        {"II", De(kII), u"II"_s, {u"P"_s}, {}, {}, {}, {}},
        {"PIS", De(kPIS), u"PISAliq|PISQtde|PISNT|PISOutr"_s,
         {u"Q02"_s, u"Q03"_s, u"Q04"_s, u"Q05"_s, u"Q07"_s, u"Q10"_s}, {}, {}, {}, {}},
        {"PISST", De(kPISST), u"PISST"_s, {u"R"_s, u"R02"_s, u"R04"_s}, {}, {}, {}, {}},
        {"COFINS", De(kCOFINS), u"COFINSAliq|COFINSQtde|COFINSNT|COFINSOutr"_s,
         {u"S02"_s, u"S03"_s, u"S04"_s, u"S05"_s, u"S07"_s, u"S09"_s}, {}, {}, {}, {}},
        {"COFINSST", De(kCOFINSST), u"COFINSST"_s, {u"T"_s, u"T02"_s, u"T04"_s}, {}, {}, {}, {}},
        // cSitTrib is read, as its table's value for an empty code, though no template has it.
        {"ISSQN", De(kISSQN), u"ISSQN"_s, {u"U"_s}, {}, Conjunto({"cSitTrib"}), {}, Conjunto({"cSitTrib"})},
        {"ICMSTot", De(kICMSTot), u"ICMSTot"_s, {u"W02"_s, u"W04C"_s, u"W04E"_s, u"W04G"_s}, {}, {}, {}, {}},
        {"ISSQNtot", De(kISSQNtot), u"ISSQNtot"_s, {u"W17"_s}, {}, {}, {}, {}},
        {"retTrib", De(kRetTrib), u"retTrib"_s, {u"W23"_s}, {}, {}, {}, {}},
        // Wagon and ferry in place of a vehicle.
        {"transp", De(kTransp), u"transp"_s, {u"X"_s, u"X25A"_s, u"X25B"_s}, {}, {}, {}, Conjunto({"vagao", "balsa"})},
        {"transporta", De(kTransporta), u"transporta"_s, {u"X03"_s}, Conjunto({"CNPJ", "CPF"}), {}, {}, {}},
        {"retTransp", De(kRetTransp), u"retTransp"_s, {u"X11"_s}, {}, {}, {}, {}},
        {"veicTransp", De(kVeiculo<TveicTransp>), u"veicTransp"_s, {u"X18"_s}, {}, {}, {}, {}},
        // The 3.10 trailer record's vagao and balsa come from X25A and X25B.
        {"reboque", De(kVeiculo<TreboqueCollectionItem>), u"reboque"_s, {u"X22"_s}, {}, {}, Conjunto({"vagao", "balsa"}), {}},
        {"vol", De(kVol), u"vol"_s, {u"X26"_s}, {}, {}, {}, {}},
        {"fat", De(kFat), u"fat"_s, {u"Y02"_s}, {}, {}, {}, {}},
        {"dup", De(kDup), u"dup"_s, {u"Y07"_s}, {}, {}, {}, {}},
        // The description only for the payment type "other".
        {"detPag", De(kPag), u"detPag"_s, {u"YA01"_s}, {}, {}, {}, Conjunto({"xPag"})},
        // "card" is the integration type of the payment record below 4.00; YA04 sets it.
        {"card", De(kCartao), u"card"_s, {u"YA04"_s}, {}, Conjunto({"card"}), {}, {}},
        {"infIntermed", De(kInfIntermed), u"infIntermed"_s, {}, {}, {}, {}, {}},
        {"infAdic", De(kInfAdic), u"infAdic"_s, {u"Z"_s}, {}, {}, {}, {}},
        {"procRef", De(kProcRef), u"procRef"_s, {u"Z10"_s}, {}, {}, {}, {}},
        // All five are read in every version, the older versions' two as well.
        {"exporta", De(kExporta), u"exporta"_s, {u"ZA"_s}, {}, Conjunto({"UFEmbarq", "xLocEmbarq"}), {}, Conjunto({"UFEmbarq", "xLocEmbarq"})},
        {"compra", De(kCompra), u"compra"_s, {u"ZB"_s}, {}, {}, {}, {}},
        {"cana", De(kCana), u"cana"_s, {u"ZC"_s}, {}, {}, {}, {}},
        {"forDia", De(kForDia), u"forDia"_s, {u"ZC04"_s}, {}, {}, {}, {}},
        {"deduc", De(kDeduc), u"deduc"_s, {u"ZC10"_s}, {}, {}, {}, {}},
        // The CSRT only when the issuer has one.
        {"infRespTec", De(kRespTec), u"infRespTec"_s, {u"ZD01"_s, u"ZD07"_s}, {}, {}, {}, Conjunto({"hashCSRT", "idCSRT"})},
        {"protNFe", De(kProtNFe), u"infProt"_s, {}, {}, {}, {}, {}},
    };
    return grupos;
}

// The field names of each record of the version's templates, upper case.
QMap<QString, TTags> Modelos(const QString &versao)
{
    QMap<QString, TTags> r;
    for (const QString &linha : CarregarLayoutTXT(versao).split(u"\r\n"_s, Qt::SkipEmptyParts)) {
        const QStringList partes = linha.mid(linha.indexOf(u'>') + 1).trimmed().split(u'|');
        TTags campos;
        for (qsizetype i = 1; i < partes.size(); ++i)
            if (partes[i].endsWith(u'\u00A8'))
                campos.insert(partes[i].chopped(1));
        r.insert(partes[0], campos);
    }
    return r;
}

QString Lista(const TTags &tags)
{
    QStringList l(tags.begin(), tags.end());
    l.sort();
    return l.join(u' ');
}

// The leaf elements the writer writes, by the name of the element holding them.
void FolhasEscritas(const QString &xml, QMap<QString, TTags> &folhas)
{
    QXmlStreamReader x(xml);
    QStringList pilha;
    bool temFilho = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            pilha.append(x.name().toString());
            temFilho = false;
        } else if (x.isEndElement()) {
            const QString nome = pilha.takeLast();
            if (!temFilho && !pilha.isEmpty())
                folhas[pilha.last()].insert(nome.toUpper());
            temFilho = true;
        }
    }
    ASSERT_FALSE(x.hasError()) << Q(x.errorString());
}

TEST(TabelasDosGrupos, EveryFieldOfTheTextTemplatesIsReadAndEveryFieldReadIsInThem)
{
    for (const char *v : {"1.10", "2.00", "3.10", "4.00"}) {
        const QString versao = QString::fromLatin1(v);
        const double numero = versao.toDouble();
        const QMap<QString, TTags> modelos = Modelos(versao);
        for (const TGrupo &g : Grupos()) {
            TTags doModelo;
            for (const QString &registro : g.registros)
                doModelo |= modelos.value(registro);
            const TTags legiveis = g.tags(true, -1);
            EXPECT_EQ(Lista(doModelo - legiveis - g.naoLidos), QString()) << g.nome << " " << v;
            // What is read with the group, against the newest layout that has its records.
            const bool temRegistros = std::any_of(g.registros.begin(), g.registros.end(),
                                                  [&](const QString &r) { return modelos.contains(r); });
            if (numero == 4.00 && temRegistros) {
                EXPECT_EQ(Lista(g.tags(true, numero) - doModelo - g.foraDosModelos), QString()) << g.nome;
            }
        }
    }
}

// A field source answering every field with one value: "1", 1, the
// fixtures' date; read through a table, it fills each field of the group
// that the XML reader reads in 4.00 (a code with its code "1").
struct TFonteConstante {
    static constexpr bool kTxt = false;
    QString Texto(QStringView) { return u"1"_s; }
    QString Bruto(QStringView) { return u"1"_s; }
    int Inteiro(QStringView) { return 1; }
    Currency Valor(QStringView) { return Currency(1); }
    double Real(QStringView) { return 1; }
    TDateTime Data(QStringView) { return NFeFixtures::DataEmissao(); }
    TDateTime DataHora(QStringView) { return NFeFixtures::DataEmissao(); }
    TDateTime Hora(QStringView) { return NFeFixtures::DataEmissao(); }
};

template <class G, class Tabela>
void Preencher(G &grupo, const Tabela &tabela)
{
    TFonteConstante fonte;
    typename std::remove_cvref_t<decltype(*std::begin(tabela))>::Grupo &g = grupo;
    LerCampos(fonte, g, tabela, 4.00);
}

// An authorised NF-e holding the groups the fixtures leave out, each with every field.
void TodosOsGrupos(TNFe &nfe)
{
    NFeFixtures::NFeItens(nfe, 1);
    nfe.Ide.cMunFGIBS = 3550308;
    nfe.Ide.tpNFDebito = u"01"_s;
    nfe.Ide.tpNFCredito = u"01"_s;
    TRefNF &nota = nfe.Ide.NFref.New()->RefNF;
    Preencher(nota, kRefNF);
    nota.CNPJ = u"11222333000181"_s;
    Preencher(nfe.Ide.NFref.New()->RefNFP, kRefNFP);
    Preencher(nfe.Ide.NFref.New()->RefECF, kRefECF);
    Preencher(nfe.Emit, kEmit);
    Preencher(nfe.Avulsa, kAvulsa);
    for (TLocalNFe *local : std::initializer_list<TLocalNFe *>{&nfe.Retirada, &nfe.Entrega}) {
        local->CNPJCPF = u"11222333000181"_s;
        Preencher(*local, kLocal);
    }
    Preencher(nfe.Dest, kDest);

    const auto item = [&]() -> TDetCollectionItem & {
        TDetCollectionItem &i = NFeFixtures::NovoItem(nfe, 1, 10.0);
        NFeFixtures::ImpostosNormal(i);
        return i;
    };
    TDetCollectionItem &importado = item();
    Preencher(importado.Prod, kProd);
    TDICollectionItem &di = *importado.Prod.DI.New();
    Preencher(di, kDI);
    Preencher(*di.adi.New(), kAdi);
    TdetExportCollectionItem &exportado = *importado.Prod.detExport.New();
    exportado.nDraw = u"1"_s;
    Preencher(exportado, kExportInd);
    Preencher(*importado.Prod.rastro.New(), kRastro);
    Preencher(importado.Imposto.II, kII);
    Preencher(importado.Imposto.ICMSUFDest, kICMSUFDest);
    Preencher(importado.Imposto.PISST, kPISST);
    Preencher(importado.Imposto.COFINSST, kCOFINSST);
    Preencher(importado.Imposto.IPI, kIPI);
    Preencher(*item().Prod.med.New(), kMed);
    Preencher(*item().Prod.arma.New(), kArma);
    TComb &comb = item().Prod.comb;
    Preencher(comb, kComb);
    comb.cProdANP = 210203001;   // LPG: the gas shares are written
    Preencher(comb.CIDE, kCIDE);
    Preencher(comb.encerrante, kEncerrante);
    // Taxes by quantity and unit value.
    TImposto &porUnidade = item().Imposto;
    porUnidade.IPI.CST = ipi50;
    porUnidade.IPI.vBC = Currency();
    porUnidade.IPI.qUnid = porUnidade.IPI.vUnid = Currency(1);
    porUnidade.PIS.CST = pis03;
    porUnidade.COFINS.CST = cof03;
    porUnidade.PIS.qBCProd = porUnidade.PIS.vAliqProd = porUnidade.COFINS.qBCProd = porUnidade.COFINS.vAliqProd =
        porUnidade.PISST.qBCProd = porUnidade.PISST.vAliqProd = porUnidade.COFINSST.qBCProd =
            porUnidade.COFINSST.vAliqProd = Currency(1);
    TDetCollectionItem &servico = item();
    servico.Imposto.IPI = TIPI();
    Preencher(servico.Imposto.ISSQN, kISSQN);

    Preencher(nfe.Total.ICMSTot, kICMSTot);
    Preencher(nfe.Total.ISSQNtot, kISSQNtot);
    Preencher(nfe.Total.retTrib, kRetTrib);
    Preencher(nfe.Transp.retTransp, kRetTransp);
    Preencher(*nfe.Transp.Reboque.New(), kVeiculo<TreboqueCollectionItem>);
    Preencher(nfe.infIntermed, kInfIntermed);
    Preencher(nfe.InfAdic, kInfAdic);
    Preencher(*nfe.InfAdic.procRef.New(), kProcRef);
    Preencher(nfe.exporta, kExporta);
    Preencher(nfe.compra, kCompra);
    Preencher(nfe.cana, kCana);
    TForDiaCollectionItem &dia = *nfe.cana.fordia.New();
    dia.dia = 1;
    dia.qtde = Currency(1);
    Preencher(*nfe.cana.deduc.New(), kDeduc);
    Preencher(nfe.infRespTec, kRespTec);
    Preencher(nfe.procNFe, kProtNFe);
}

TEST(TabelasDosGrupos, EveryFieldTheWriterWritesIsReadFromTheGroupsTable)
{
    QMap<QString, TTags> folhas;
    const auto escrever = [&](TNFe &nfe) {
        TNFeW w(nfe);
        w.GerarXml();
        FolhasEscritas(w.Gerador.ArquivoFormatoXML, folhas);
    };
    {
        TNFe nfe;
        NFeFixtures::NFeCompleta(nfe);
        escrever(nfe);
    }
    {
        TNFe nfe;
        NFeFixtures::NFCeDinheiroCartao(nfe);
        escrever(nfe);
    }
    {
        TNFe nfe;
        TodosOsGrupos(nfe);
        escrever(nfe);
    }
    // Every ICMS situation of both regimes with every field filled.
    for (int cst = cst00; cst <= cstRep60; ++cst) {
        TNFe nfe;
        NFeItensTeste::DocumentoDeUmItem(nfe, [&](TNFe &n, TDetCollectionItem &item) {
            n.Emit.CRT = crtRegimeNormal;
            Preencher(item.Imposto.ICMS, kICMS);
            item.Imposto.ICMS.CST = TpcnCSTIcms(cst);
            NFeFixtures::Veiculo(item.Prod.veicProd);
        });
        escrever(nfe);
    }
    for (int csosn = csosn101; csosn <= csosn900; ++csosn) {
        TNFe nfe;
        NFeItensTeste::DocumentoDeUmItem(
            nfe,
            [&](TNFe &n, TDetCollectionItem &item) {
                n.Emit.CRT = crtSimplesNacional;
                Preencher(item.Imposto.ICMS, kICMS);
                item.Imposto.ICMS.CSOSN = TpcnCSOSNIcms(csosn);
            },
            65);
        escrever(nfe);
    }

    for (const TGrupo &g : Grupos()) {
        const QRegularExpression elemento(u"^("_s + g.elementos + u")$"_s, QRegularExpression::CaseInsensitiveOption);
        TTags escritos;
        for (auto it = folhas.cbegin(); it != folhas.cend(); ++it)
            if (elemento.match(it.key()).hasMatch())
                escritos |= it.value();
        EXPECT_EQ(Lista(escritos - g.tags(false, 4.00) - g.lidosAParte), QString()) << g.nome;
        EXPECT_EQ(Lista(g.tags(false, 4.00) - escritos - g.naoEscritos), QString()) << g.nome;
    }
}

} // namespace
