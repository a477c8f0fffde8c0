// Test helper (only the tests include it): the IBS/CBS validation rules of
// the tax reform's technical note (NT 2025.002) that the local authority
// applies to every note it authorises, written apart from the program's
// computation so that they judge it. The official CST and cClassTrib tables
// are read from the shared law folder. Each refusal carries the rule's id,
// its code and its text as the note gives them, "[nItem: 999]" holding the
// item's number.
//
// Applied: UB13-10 to UB13-45 (the groups a CST requires or forbids), UB14-10,
// UB14-20, UB14-25, UB16-10 (the base), UB18-10, UB37-10, UB56-10 (the rates
// of 2025 to 2028), UB22/UB40/UB59 (deferral allowed), UB26-10, UB26-20,
// UB45-10, UB64-10 (reduction allowed), UB35-10, UB54-10, UB54a-10, UB67-10
// (values against base x rate, 0.01 of tolerance) and W34-10 to W56-10 (the
// totals against the sums of the items). Not judged: rates after 2028 and the
// CBS from 2027 (no text gives them), UB56-10's free-zone exception, the
// presumed credit deducted from vIBS, and the rules marked future (W60-05,
// W60-10, UB12-10 for a regular issuer).
//
//   if (const auto r = EngineTest::RegrasIBSCBS::Conferir(xmlDaNFe))
//       r->regra;   // "UB18-10"; r->cStat 1026, r->xMotivo "Rejeição: Alíquota do IBS da UF inválida [nItem: 2]"
#pragma once

#include "fiscal/core/currency.h"
#include "testing/test_paths.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace EngineTest::RegrasIBSCBS {

// Judges the IBS/CBS part of a note's XML and returns the first broken rule as a TRecusa, or
// nothing. Conferir turns the text into a tree of TNo, passes each det to ConferirItem in document
// order and then compares the totals with the sums of the items. ConferirItem looks up the CST and
// cClassTrib in tables loaded once by Tabelas, then checks groups, base, rates and values. The
// order of the checks is part of the result, because a note with several faults gets only the
// first. The tree must outlive the plain pointers taken from it.
struct TRecusa {
    QString regra;
    int cStat = 0;
    QString xMotivo;
};

namespace detalhe {

// An element with its text and children.
struct TNo {
    // The local name, without any namespace prefix, so paths are written with bare names.
    QString nome;
    QString texto;
    // Each node owns its children; the plain pointers handed out by the methods below stay valid
    // only while the root lives.
    std::vector<std::unique_ptr<TNo>> filhos;

    // Looks at direct children only and gives the first of that name, or null.
    const TNo *Filho(QStringView n) const
    {
        for (const auto &f : filhos)
            if (f->nome == n)
                return f.get();
        return nullptr;
    }
    // The node down a path of names ("gIBSCBS/gIBSUF/gRed"), or null.
    const TNo *Em(QStringView caminho) const
    {
        const TNo *no = this;
        for (QStringView parte : caminho.split(u'/')) {
            // Once a name is missing the pointer stays null through the rest of the path, so a
            // path may pass through optional groups.
            no = no ? no->Filho(parte) : nullptr;
        }
        return no;
    }
    // An empty element counts as present; only the tag matters here.
    bool Tem(QStringView caminho) const { return Em(caminho) != nullptr; }
    QString Texto(QStringView caminho) const
    {
        const TNo *no = Em(caminho);
        return no ? no->texto : QString();
    }
    // A missing, empty or unreadable number gives zero. The sums rely on this: an optional amount
    // that the note leaves out adds nothing.
    Currency Valor(QStringView caminho) const
    {
        const QString t = Texto(caminho);
        return t.isEmpty() ? Currency() : Currency::FromPlainDecimal(t.toStdU16String()).value_or(Currency());
    }
    // Searches all depths in document order and adds to saida without clearing it. A match's own
    // descendants are searched too.
    void Todos(QStringView n, std::vector<const TNo *> &saida) const
    {
        for (const auto &f : filhos) {
            if (f->nome == n)
                saida.push_back(f.get());
            f->Todos(n, saida);
        }
    }
};

// Builds the tree with a stack of open elements. The returned root is a nameless node whose child
// is the document element, so a path from it starts with that element's name. For <a><b>x</b></a>
// the stack grows to root, a, b, the text goes to b, and the end tags take b and a off again.
inline std::unique_ptr<TNo> Arvore(const QString &xml)
{
    auto raiz = std::make_unique<TNo>();
    std::vector<TNo *> pilha{raiz.get()};
    QXmlStreamReader r(xml);
    // The reader also reports its end after a syntax error, in which case the tree holds what was
    // read up to there.
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            auto no = std::make_unique<TNo>();
            no->nome = r.name().toString();
            // The plain pointer is taken before the move, since the unique_ptr is empty
            // afterwards. The node itself does not move when the parent's list grows.
            TNo *p = no.get();
            pilha.back()->filhos.push_back(std::move(no));
            pilha.push_back(p);
        } else if (r.isEndElement()) {
            pilha.pop_back();
        } else if (r.isCharacters() && pilha.size() > 1) {
            // Text may arrive in several pieces, hence the append. The size test in the condition
            // leaves out anything outside the document element.
            pilha.back()->texto += r.text();
        }
    }
    return raiz;
}

// The fields of one CSV record (RFC 4180: quotes, doubled quotes, line
// breaks inside quotes); false at the end.
inline bool RegistroCsv(const QString &texto, qsizetype &pos, QStringList &campos)
{
    campos.clear();
    // Only a position at the end of the text gives false. An empty line in the middle is still a
    // record, with one empty field.
    if (pos >= texto.size())
        return false;
    QString campo;
    bool aspas = false;
    for (; pos < texto.size(); ++pos) {
        const QChar c = texto[pos];
        if (aspas) {
            // Inside quotes a doubled quote stands for one quote and both characters are consumed;
            // a single one closes the field. So "a ""b"", c" with its outer quotes reads as one
            // field: a "b", c.
            if (c == u'"' && pos + 1 < texto.size() && texto[pos + 1] == u'"') {
                campo += u'"';
                ++pos;
            } else if (c == u'"') {
                aspas = false;
            } else {
                campo += c;
            }
        } else if (c == u'"') {
            aspas = true;
        } else if (c == u',') {
            campos << campo;
            campo.clear();
        } else if (c == u'\n' || c == u'\r') {
            // CR LF counts as one line break; otherwise the LF would be read as an extra empty
            // record.
            if (c == u'\r' && pos + 1 < texto.size() && texto[pos + 1] == u'\n')
                ++pos;
            // Leaving the loop skips its own increment, so the position is moved past the break
            // here, ready for the next call.
            ++pos;
            break;
        } else {
            campo += c;
        }
    }
    // The last field has no comma after it, so it is added once the loop ends.
    campos << campo;
    return true;
}

// The rows of an official table by its first column's header names.
inline std::vector<std::map<QString, QString>> Tabela(const QString &arquivo)
{
    QFile f(vnftest::SharedDir() + QStringLiteral("/law/tables/") + arquivo);
    std::vector<std::map<QString, QString>> linhas;
    // A table that cannot be opened gives no rows. With an empty CST table, every item that has an
    // IBSCBS group would be refused by UB13-10.
    if (!f.open(QIODevice::ReadOnly))
        return linhas;
    const QString texto = QString::fromUtf8(f.readAll());
    qsizetype pos = 0;
    QStringList cabecalho, campos;
    RegistroCsv(texto, pos, cabecalho);
    // Spaces are taken out of the header names, so the column names used in the lookups must be
    // written without them.
    for (QString &c : cabecalho)
        c.remove(u' ');
    while (RegistroCsv(texto, pos, campos)) {
        std::map<QString, QString> linha;
        // A record shorter than the header leaves its last columns out of the map, and fields
        // beyond the header are dropped.
        for (qsizetype i = 0; i < cabecalho.size() && i < campos.size(); ++i)
            linha[cabecalho[i]] = campos[i].trimmed();
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

struct TTabelas {
    std::map<QString, std::map<QString, QString>> cst;          // "000" -> indicators
    std::map<QString, std::map<QString, QString>> cClassTrib;   // "000001" -> row
};

// The tables are read on the first call and kept for the rest of the process; callers share the
// one constant copy.
inline const TTabelas &Tabelas()
{
    static const TTabelas t = [] {
        TTabelas r;
        for (auto &linha : Tabela(QStringLiteral("Tabela-ClassTrib-IBS-CBS__CST_12-12-2025.csv"))) {
            bool ok = false;
            const int cst = linha[QStringLiteral("CST-IBS/CBS")].toInt(&ok);
            // Rows whose CST column is not a number are passed over.
            if (ok)
                r.cst[QStringLiteral("%1").arg(cst, 3, 10, QLatin1Char('0'))] = linha;
        }
        for (auto &linha : Tabela(QStringLiteral("Tabela-ClassTrib-IBS-CBS__cClass_12-12-2025.csv")))
            if (!linha[QStringLiteral("cClassTrib")].isEmpty())
                r.cClassTrib[linha[QStringLiteral("cClassTrib")]] = linha;
        return r;
    }();
    return t;
}

// Item rules pass a number from 1 up and get the suffix; rules on the whole note leave it at 0 and
// get the bare text.
inline TRecusa Recusa(const char *regra, int cStat, const QString &texto, int nItem = 0)
{
    return {QString::fromUtf8(regra), cStat, nItem > 0 ? texto + QStringLiteral(" [nItem: %1]").arg(nItem) : texto};
}

// |informado - vBC x aliquota / 100 + descontos| <= 0.01
inline bool ConfereValor(Currency informado, Currency vBC, Currency aliquota, Currency descontos)
{
    // Both raw values carry the factor Scale, so the product is divided by Scale twice, and by 100
    // for the percentage. With 1000.00 at 0.10 %, 10,000,000 x 1000 over 10,000,000,000 gives
    // 1.00. The product is made in 128 bits because large raw amounts multiplied together can
    // exceed 64.
    const Currency esperado = Currency::FromQuotient(static_cast<__int128>(vBC.Raw()) * aliquota.Raw(),
                                                     static_cast<__int128>(Currency::Scale) * Currency::Scale * 100, 4) -
                              descontos;
    const Currency diferenca = informado - esperado;
    // Both ends are included: against an expected 1.00, 0.99 and 1.01 pass and 1.02 does not.
    return diferenca <= Currency::FromRaw(100) && diferenca >= Currency::FromRaw(-100);
}

// One tax of gIBSCBS (gIBSUF, gIBSMun or gCBS) and its rules' ids and texts.
struct TParcela {
    // Element names: the group under gIBSCBS, then the rate and the value inside that group.
    const char *grupo, *aliquota, *valor;
    const char *regraAliquota;
    int cStatAliquota;
    const char *textoAliquota;
    Currency aliquota2026, aliquota2028;   // 2025-2026 and 2027-2028; CBS of 2027 unknown
    // Marks the tax whose rate is judged only up to 2026, so its empty aliquota2028 is not taken
    // for a due rate of zero.
    bool cbs;
    // The forbidding rule comes first and the requiring one second, whatever their numbers: for
    // gIBSMun and gCBS the forbidding rule is the one that ends in 20.
    const char *regraDifProibido, *regraDifExigido;
    int cStatDifProibido, cStatDifExigido;
    const char *textoDifProibido, *textoDifExigido;
    const char *regraRedProibido;
    int cStatRedProibido;
    const char *textoRedProibido;
    const char *regraRedExigido;
    int cStatRedExigido;
    const char *textoRedExigido;
    const char *regraValor;
    int cStatValor;
    const char *textoValor;
};

// The rows are filled by position, and many neighbouring members share a type, so a swapped pair
// would still compile. Their order is also the order of refusal: state, city, then CBS.
inline const TParcela kParcelas[] = {
    {"gIBSUF", "pIBSUF", "vIBSUF", "UB18-10", 1026, "Rejeição: Alíquota do IBS da UF inválida", Currency::FromRaw(1000),
     Currency::FromRaw(500), false, "UB22-10", "UB22-20", 1029, 1030,
     "Rejeição: CST do IBS/CBS informado não permite informação de diferimento Estadual",
     "Rejeição: CST do IBS/CBS informado obriga informação de diferimento Estadual", "UB26-10", 1032,
     "Rejeição: CST do IBS/CBS informado não permite informação de redução de alíquota Estadual", "UB26-20", 1033,
     "Rejeição: Não informado o grupo de redução de alíquota Estadual", "UB35-10", 1041,
     "Rejeição: Valor do IBS da UF difere do calculado"},
    {"gIBSMun", "pIBSMun", "vIBSMun", "UB37-10", 1036, "Rejeição: Alíquota do IBS do Município inválida",
     Currency::FromRaw(0), Currency::FromRaw(500), false, "UB40-20", "UB40-10", 1083, 1044,
     "Rejeição: CST do IBS/CBS informado não permite informação de diferimento Municipal",
     "Rejeição: CST do IBS/CBS informado obriga informação de diferimento Municipal", "UB45-10", 1007,
     "Rejeição: CST do IBS/CBS informado não permite informação de redução de alíquota municipal", "UB45-20", 1074,
     "Rejeição: Não informado o grupo de redução de alíquota Municipal", "UB54-10", 1052,
     "Rejeição: Valor do IBS Municipal difere do calculado"},
    {"gCBS", "pCBS", "vCBS", "UB56-10", 1037, "Rejeição: Alíquota da CBS inválida", Currency::FromRaw(9000),
     Currency(), true, "UB59-20", "UB59-10", 1090, 1061,
     "Rejeição: CST do IBS/CBS informado não permite informação de diferimento da CBS",
     "Rejeição: CST do IBS/CBS informado obriga informação de diferimento da CBS", "UB64-10", 1028,
     "Rejeição: CST do IBS/CBS informado não permite informação de redução de alíquota da CBS", "UB64-20", 1079,
     "Rejeição: Não informado o grupo de redução de alíquota da CBS", "UB67-10", 1069,
     "Rejeição: Valor da CBS difere do calculado"},
};

// vICMS + vFCP of whichever ICMS group (ICMS00, ICMS20...) the item carries.
inline Currency ICMSeFCP(const TNo &imposto)
{
    // The group's name varies with the taxation, so the first child of ICMS is taken whatever it
    // is called. An item without ICMS, or with an empty one, contributes zero.
    const TNo *icms = imposto.Filho(u"ICMS");
    if (!icms || icms->filhos.empty())
        return Currency();
    return icms->filhos.front()->Valor(u"vICMS") + icms->filhos.front()->Valor(u"vFCP");
}

// Returns the item's first broken rule. No result can also mean there was little to judge, as with
// an item that has no IBSCBS group. The checks run from the CST to the groups it allows, then the
// classification, the base, each tax and last vIBS; later steps use what earlier ones have
// established.
inline std::optional<TRecusa> ConferirItem(const TNo &det, int nItem, int modelo, int ano, bool compraGov,
                                           const QString &tpNFDebito)
{
    const TNo *imposto = det.Filho(u"imposto");
    const TNo *t = imposto ? imposto->Filho(u"IBSCBS") : nullptr;
    if (!t)
        return std::nullopt;
    const TTabelas &tab = Tabelas();
    const QString cst = t->Texto(u"CST");
    const auto itCst = tab.cst.find(cst);
    // This has to come first, because the indicators read below belong to the row found here.
    if (itCst == tab.cst.end())
        return Recusa("UB13-10", 1020, QStringLiteral("Rejeição: CST do IBS/CBS informado inexistente"), nItem);
    // Only "1" counts as yes. The column must exist in the row, as at() throws for a missing key.
    const auto ind = [&](const char *coluna) { return itCst->second.at(QString::fromUtf8(coluna)) == u"1"; };

    const bool gIBSCBS = t->Tem(u"gIBSCBS");
    if (!ind("ind_gIBSCBS") && gIBSCBS)
        return Recusa("UB13-20", 1021, QStringLiteral("Rejeição: Grupo IBS/CBS informado indevidamente"), nItem);
    // A tpNFDebito of "07" lifts the two rules about a missing gIBSCBS or gIBSCBSMono, but not
    // those about a group that is forbidden.
    if (ind("ind_gIBSCBS") && !gIBSCBS && tpNFDebito != u"07")
        return Recusa("UB13-30", 1022, QStringLiteral("Rejeição: Grupo IBS/CBS não informado"), nItem);
    if (!ind("ind_gIBSCBSMono") && t->Tem(u"gIBSCBSMono"))
        return Recusa("UB13-39", 1151, QStringLiteral("Rejeição: Grupo IBS/CBS Monofásico informado indevidamente"),
                      nItem);
    if (ind("ind_gIBSCBSMono") && !t->Tem(u"gIBSCBSMono") && tpNFDebito != u"07")
        return Recusa("UB13-40", 1116, QStringLiteral("Rejeição: Grupo IBS/CBS Monofásico não informado"), nItem);
    if (!ind("ind_gTransfCred") && t->Tem(u"gTransfCred"))
        return Recusa("UB13-44", 1131,
                      QStringLiteral("Rejeição: Grupo de transferência de crédito informado indevidamente"), nItem);
    if (ind("ind_gTransfCred") && !t->Tem(u"gTransfCred"))
        return Recusa("UB13-45", 1132, QStringLiteral("Rejeição: Grupo de transferência de crédito não informado"),
                      nItem);

    const auto itClass = tab.cClassTrib.find(t->Texto(u"cClassTrib"));
    if (itClass == tab.cClassTrib.end())
        return Recusa("UB14-10", 1023,
                      QStringLiteral("Rejeição: Classificação Tributária do IBS/CBS informada inexistente"), nItem);
    const std::map<QString, QString> &classe = itClass->second;
    // The classification's row names the CST it belongs to, and the two are compared as text. A
    // code that exists can still fail here, as 000001 does under any CST other than 000.
    if (classe.at(QStringLiteral("CST-IBS/CBS")) != cst)
        return Recusa("UB14-20", 1024,
                      QStringLiteral("Rejeição: Rejeição: Classificação Tributária do IBS e da CBS incompatível com o "
                                     "CST informado"),
                      nItem);
    // Model 65 is looked up in its own column; any other model uses the NF-e one.
    if (classe.at(modelo == 65 ? QStringLiteral("indNFCe") : QStringLiteral("indNFe")) != u"1")
        return Recusa("UB14-25", 1025, QStringLiteral("Rejeição: cClassTrib do IBS/CBS não permitido neste modelo de DFe"),
                      nItem);
    // What follows reads figures inside gIBSCBS, so an item rightly without it is finished here.
    if (!gIBSCBS)
        return std::nullopt;

    const TNo &g = *t->Filho(u"gIBSCBS");
    const TNo *prod = det.Filho(u"prod");
    // Accepts a null node and reads it as zero, so an item without prod needs no separate test.
    const auto v = [&](const TNo *no, QStringView caminho) { return no ? no->Valor(caminho) : Currency(); };
    // Goods, freight, insurance, other costs, import tax and IS are added; the discount, PIS,
    // COFINS, ICMS with FCP, the destination state's share and ISS are taken off. All three forms
    // of PIS and COFINS are listed because absent ones read as zero. For instance 100.00 + 10.00
    // freight - 5.00 discount - 1.65 PIS - 7.60 COFINS - 18.00 ICMS = 77.75.
    const Currency base = v(prod, u"vProd") + v(prod, u"vFrete") + v(prod, u"vSeg") + v(prod, u"vOutro") +
                          v(imposto, u"II/vII") - v(prod, u"vDesc") - v(imposto, u"PIS/PISAliq/vPIS") -
                          v(imposto, u"PIS/PISQtde/vPIS") - v(imposto, u"PIS/PISOutr/vPIS") -
                          v(imposto, u"COFINS/COFINSAliq/vCOFINS") - v(imposto, u"COFINS/COFINSQtde/vCOFINS") -
                          v(imposto, u"COFINS/COFINSOutr/vCOFINS") - ICMSeFCP(*imposto) - v(imposto, u"ICMSUFDest/vICMSUFDest") - v(imposto, u"ICMSUFDest/vFCPUFDest") -
                          v(imposto, u"ISSQN/vISSQN") + v(imposto, u"IS/vIS");
    const Currency vBC = g.Valor(u"vBC");
    // The base has no tolerance: one cent of difference refuses the item.
    if (vBC != base)
        return Recusa("UB16-10", 1104,
                      QStringLiteral("Rejeição: Valor da Base de cálculo do IBS e CBS difere do somatório dos valores "
                                     "que a compõem"),
                      nItem);

    const bool regular = classe.at(QStringLiteral("ind_gTribRegular")) == u"1";
    for (const TParcela &p : kParcelas) {
        const TNo *grupo = g.Filho(QString::fromUtf8(p.grupo));
        if (!grupo)
            continue;
        const Currency aliquota = grupo->Valor(QString::fromUtf8(p.aliquota));
        // Left empty, it means that the year has no rate to compare with, and any rate passes.
        // This differs from a due rate of zero, which a classification with ind_gTribRegular gets
        // in every year.
        std::optional<Currency> devida;
        if (regular)
            devida = Currency();
        else if (ano == 2025 || ano == 2026)
            devida = p.aliquota2026;
        else if ((ano == 2027 || ano == 2028) && !p.cbs)
            devida = p.aliquota2028;
        if (devida && aliquota != *devida)
            return Recusa(p.regraAliquota, p.cStatAliquota, QString::fromUtf8(p.textoAliquota), nItem);

        const bool dif = grupo->Tem(u"gDif");
        if (!ind("ind_gDif") && dif)
            return Recusa(p.regraDifProibido, p.cStatDifProibido, QString::fromUtf8(p.textoDifProibido), nItem);
        if (ind("ind_gDif") && !dif)
            return Recusa(p.regraDifExigido, p.cStatDifExigido, QString::fromUtf8(p.textoDifExigido), nItem);
        const TNo *red = grupo->Filho(u"gRed");
        // A reduction group under a CST without reduction passes only for a government purchase,
        // and then only when its pRedAliq is zero.
        if (!ind("ind_gRed") && red && !(compraGov && red->Valor(u"pRedAliq").IsZero()))
            return Recusa(p.regraRedProibido, p.cStatRedProibido, QString::fromUtf8(p.textoRedProibido), nItem);
        // A rate of zero has nothing to reduce, so no group is asked for; this is the case of the
        // city's share in 2026.
        if (aliquota > Currency() && (ind("ind_gRed") || compraGov) && !red)
            return Recusa(p.regraRedExigido, p.cStatRedExigido, QString::fromUtf8(p.textoRedExigido), nItem);

        // With a reduction the value is judged by the effective rate that the note states: a rate
        // of 0.10 % reduced by 60 % has a pAliqEfet of 0.04 %.
        const Currency efetiva = red ? red->Valor(u"pAliqEfet") : aliquota;
        // Deferred and returned tax come off the expected value: 1000.00 at 0.10 % with 0.40
        // deferred leaves 0.60, and 0.59 to 0.61 is accepted.
        if (!ConfereValor(grupo->Valor(QString::fromUtf8(p.valor)), vBC, efetiva,
                          grupo->Valor(u"gDif/vDif") + grupo->Valor(u"gDevTrib/vDevTrib")))
            return Recusa(p.regraValor, p.cStatValor, QString::fromUtf8(p.textoValor), nItem);
    }
    const Currency vIBS = g.Valor(u"vIBS");
    // Compared exactly, unlike the values above, since it only adds two figures already in the
    // note. A missing group counts as zero.
    if (vIBS != g.Valor(u"gIBSUF/vIBSUF") + g.Valor(u"gIBSMun/vIBSMun"))
        return Recusa("UB54a-10", 1150, QStringLiteral("Rejeição: Valor do IBS do Item (vIBS) difere do calculado"), nItem);
    return std::nullopt;
}

// A total against the sum of the items' field.
struct TSoma {
    const char *regra;
    int cStat;
    const char *texto;
    const char *total;   // path under IBSCBSTot
    const char *item;    // path under gIBSCBS
};

// Total and item paths differ in shape: a total keeps vDif and vDevTrib directly under the tax,
// while an item has them inside gDif and gDevTrib. The first row that differs is the one reported,
// so the order matters here too.
inline const TSoma kSomas[] = {
    {"W35-10", 1076, "Rejeição: Total da BC do IBS e da CBS difere da soma dos itens", "vBCIBSCBS", "vBC"},
    {"W38-10", 1077, "Rejeição: Total de Diferimento do IBS UF difere da soma dos itens", "gIBS/gIBSUF/vDif",
     "gIBSUF/gDif/vDif"},
    {"W39-10", 1078, "Rejeição: Total Devolvido do IBS UF difere da soma dos itens", "gIBS/gIBSUF/vDevTrib",
     "gIBSUF/gDevTrib/vDevTrib"},
    {"W41-10", 1080, "Rejeição: Total de IBS UF difere da soma dos itens", "gIBS/gIBSUF/vIBSUF", "gIBSUF/vIBSUF"},
    {"W43-10", 1081, "Rejeição: Total de Diferimento do IBS Municipal difere da soma dos itens", "gIBS/gIBSMun/vDif",
     "gIBSMun/gDif/vDif"},
    {"W44-10", 1082, "Rejeição: Total Devolvido do IBS Municipal difere da soma dos itens", "gIBS/gIBSMun/vDevTrib",
     "gIBSMun/gDevTrib/vDevTrib"},
    {"W46-10", 1084, "Rejeição: Total de IBS Municipal difere da soma dos itens", "gIBS/gIBSMun/vIBSMun",
     "gIBSMun/vIBSMun"},
    {"W47-10", 1085, "Rejeição: Total do IBS difere da soma do vIBS dos itens", "gIBS/vIBS", "vIBS"},
    {"W53-10", 1088, "Rejeição: Total de Diferimento da CBS difere da soma dos itens", "gCBS/vDif", "gCBS/gDif/vDif"},
    {"W54-10", 1089, "Rejeição: Total Devolvido da CBS difere da soma dos itens", "gCBS/vDevTrib",
     "gCBS/gDevTrib/vDevTrib"},
    {"W56-10", 1091, "Rejeição: Total de CBS difere da soma dos itens", "gCBS/vCBS", "gCBS/vCBS"},
};

} // namespace detalhe

// The first rule of those above that the note breaks; none when it keeps them all.
inline std::optional<TRecusa> Conferir(const QString &nfe)
{
    using namespace detalhe;
    // Holds the tree for the whole function; infs and gruposDosItens only point into it.
    const std::unique_ptr<TNo> raiz = Arvore(nfe);
    std::vector<const TNo *> infs;
    // Searching at any depth lets the text be a bare note or one wrapped in another element.
    raiz->Todos(u"infNFe", infs);
    // A text without infNFe gives the same empty result as a note that keeps the rules.
    if (infs.empty())
        return std::nullopt;
    const TNo &inf = *infs.front();
    const int modelo = inf.Texto(u"ide/mod").toInt();
    // The year is the first four characters of the issue date. If they are not a number it becomes
    // 0, for which no yearly rate is set.
    const int ano = inf.Texto(u"ide/dhEmi").left(4).toInt();
    const bool compraGov = inf.Tem(u"ide/gCompraGov");
    const QString tpNFDebito = inf.Texto(u"ide/tpNFDebito");

    bool algumItem = false;
    std::vector<const TNo *> gruposDosItens;
    for (const auto &f : inf.filhos) {
        if (f->nome != u"det")
            continue;
        // Items are numbered by their position among the det elements, since the tree does not
        // keep attributes such as nItem.
        const int numero = static_cast<int>(gruposDosItens.size()) + 1;
        if (auto r = ConferirItem(*f, numero, modelo, ano, compraGov, tpNFDebito))
            return r;
        const TNo *t = f->Em(u"imposto/IBSCBS");
        algumItem = algumItem || t;
        // A null is stored for an item without the group, because the size of this list gives the
        // next item its number.
        gruposDosItens.push_back(t ? t->Filho(u"gIBSCBS") : nullptr);
    }
    const TNo *tot = inf.Em(u"total/IBSCBSTot");
    // The presence of the total is judged against the IBSCBS group of the items, not gIBSCBS: an
    // item whose CST forbids gIBSCBS still requires the total.
    if (tot && !algumItem)
        return Recusa("W34-10", 1118, QStringLiteral("Rejeição: Total de IBS e CBS informado indevidamente"));
    if (!tot && algumItem)
        return Recusa("W34-20", 1119, QStringLiteral("Rejeição: Total de IBS e CBS não informado"));
    if (!tot)
        return std::nullopt;
    for (const TSoma &s : kSomas) {
        Currency soma;
        for (const TNo *g : gruposDosItens)
            if (g)
                soma += g->Valor(QString::fromUtf8(s.item));
        // Exact comparison: items with 1.00 and 0.50 of vIBSUF need a total of 1.50, and 1.51
        // gives W41-10. A total left out reads as zero, which agrees with items that do not have
        // that amount.
        if (tot->Valor(QString::fromUtf8(s.total)) != soma)
            return Recusa(s.regra, s.cStat, QString::fromUtf8(s.texto));
    }
    return std::nullopt;
}

} // namespace EngineTest::RegrasIBSCBS
