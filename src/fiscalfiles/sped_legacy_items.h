// What both SPED windows read of the legacy store for block 0: the codes of
// the products sold in the period (right-aligned to 13 as itens.dbf keeps
// them), the products of itens.dbf among them (a set lookup, the codes
// passed as values), their units and codes in order, the description of a
// unit, the item type of the column tipo, and a customer's tax number; and
// the one filler of the 0150, 0190 and 0200 of either file's block 0.
//
//   QSet<QString> vendidos = SpedLegacy::ProdutosVendidos(con, ini, fim);
//   QList<dbf::DbfRecord> itens = SpedLegacy::SelecionarItens(ad.Table(u"itens"_s), vendidos, false);
//   SpedLegacy::Unidades(itens)          // {"KG", "UN"}: trimmed, upper case, sorted, once each
//   SpedLegacy::fConvertUnid(u"KT"_s, ad) // "KILO TARA"
//   SpedLegacy::Gera0190e0200(bloco0, opener.Registro0190, ad.Table(u"itens"_s), itens, ad, [](auto &r0200) {});
#pragma once

#include "fiscal/core/date_time.h"
#include "platform/dbf/dbf_table.h"

#include <QSet>
#include <QString>
#include <QStringList>

class TZConnection;

namespace dbf {
class DbfConnection;
}

namespace SpedLegacy {

// A code right-aligned to 13 with blanks, as itens.dbf and ITENS keep it.
QString Codigo13(const QString &codigo);

// The distinct COD_PROD of the sales sent in the period (any status), each as Codigo13.
QSet<QString> ProdutosVendidos(TZConnection &con, TDateTime ini, TDateTime fim);

// The rows of itens.dbf whose codig is in vendidos, and with estoque also
// every row with quant above 0 (each row once, in record order).
QList<dbf::DbfRecord> SelecionarItens(const dbf::DbfTable &itens, const QSet<QString> &vendidos, bool estoque);

// The distinct values of a char field of the rows, trimmed, upper case,
// blanks skipped, in ascending order.
QStringList Distintos(const QList<dbf::DbfRecord> &rows, const QString &campo);

// The description of a unit: the fixed table (exact, case-sensitive), else
// the column unidade of unidade.dbf where codi is the unit, else empty.
QString fConvertUnidTabela(const QString &unidade);
QString fConvertUnid(const QString &unidade, dbf::DbfConnection &ad);

// The value of the column tipo as the index of the item type: 0 to 10 their
// place, 99 the last type (11); anything else, or null, 0.
int TipoItem(const QVariant &tipo);

// A customer's tax number: fourteen digits and letters holding a letter an
// alphanumeric CNPJ (upper case); else decided on its digits, 11 or fewer a
// CPF, 12 or more a CNPJ, the digits alone.
struct TDocumento {
    QString cpf, cnpj;
};
TDocumento DocumentoCliente(const QString &cgc);

// A participant of block 0: one per customer code of the period's
// authorised sales (DEST_COD other than 0), in the order of each customer's
// first sale, with the address of its latest; the tax number from arqclic.dbf.
struct TParticipante {
    QString COD_PART, NOME, CNPJ, CPF, IE, SUFRAMA, ENDERECO, NUM, COMPL, BAIRRO;
    QString UF; // the state, of an NF-e's recipient (not in 0150)
    int COD_MUN = 0;
};
QList<TParticipante> Participantes(TZConnection &con, dbf::DbfConnection &ad, TDateTime ini, TDateTime fim);

// The units (with their descriptions) and the items of block 0 for the
// rows chosen by SelecionarItens.
struct TUnidade {
    QString UNID, DESCR;
};
struct TItem {
    QString COD_ITEM, DESCR_ITEM, COD_BARRA, UNID_INV, COD_NCM;
    int TIPO_ITEM = 0; // the index of the item type
    double ALIQ_ICMS = 0;
};
QList<TUnidade> Unidades(const QList<dbf::DbfRecord> &rows, dbf::DbfConnection &ad);
// The units of the items (distinct, in order) with their descriptions.
QList<TUnidade> Unidades(const QList<TItem> &itens, dbf::DbfConnection &ad);
QList<TItem> Itens(const dbf::DbfTable &itens, const QList<dbf::DbfRecord> &rows);
// The items of the program's register (ITENS) for the codes (as Codigo13),
// in code order; a code it does not hold is left in `codigos`, the others taken out.
QList<TItem> ItensDoRegistro(TZConnection &con, QSet<QString> &codigos);

// The participant's 0150 in block 0 (either file's).
template <class TBloco0>
void Registro0150(TBloco0 &b, const TParticipante &part)
{
    auto *r = b.Registro0150New();
    r->COD_PART = part.COD_PART;
    r->NOME = part.NOME;
    r->COD_PAIS = QStringLiteral("1058");
    r->CNPJ = part.CNPJ;
    r->CPF = part.CPF;
    r->IE = part.IE;
    r->SUFRAMA = part.SUFRAMA;
    r->COD_MUN = part.COD_MUN;
    r->ENDERECO = part.ENDERECO;
    r->NUM = part.NUM;
    r->COMPL = part.COMPL;
    r->BAIRRO = part.BAIRRO;
}

// One 0150 of block 0 (either file's) per participant of the period not yet
// in `listados` (COD_PART), which it adds.
template <class TBloco0>
void Gera0150(TBloco0 &b, TZConnection &con, dbf::DbfConnection &ad, TDateTime ini, TDateTime fim,
              QSet<QString> &listados)
{
    for (const TParticipante &part : Participantes(con, ad, ini, fim)) {
        if (listados.contains(part.COD_PART))
            continue;
        listados.insert(part.COD_PART);
        Registro0150(b, part);
    }
}

// The 0190 of each unit not yet in `listadas` (the 0190 list under which
// they go), then one 0200 per item; `aposItem` receives each 0200.
template <class TBloco0, class TLista0190, class FItem>
void Gera0190e0200(TBloco0 &b, const TLista0190 &listadas, const QList<TUnidade> &unidades,
                   const QList<TItem> &itens, FItem &&aposItem)
{
    for (const TUnidade &u : unidades) {
        if (listadas.LocalizaRegistro(u.UNID))
            continue;
        auto *r = b.Registro0190New();
        r->UNID = u.UNID;
        r->DESCR = u.DESCR;
    }
    for (const TItem &i : itens) {
        auto *r = b.Registro0200New();
        r->COD_ITEM = i.COD_ITEM;
        r->DESCR_ITEM = i.DESCR_ITEM;
        r->COD_BARRA = i.COD_BARRA;
        r->UNID_INV = i.UNID_INV;
        r->TIPO_ITEM = decltype(r->TIPO_ITEM)(i.TIPO_ITEM);
        r->COD_NCM = i.COD_NCM;
        r->ALIQ_ICMS = i.ALIQ_ICMS;
        aposItem(*r);
    }
}

// The same for the rows of itens.dbf chosen by SelecionarItens.
template <class TBloco0, class TLista0190, class FItem>
void Gera0190e0200(TBloco0 &b, const TLista0190 &listadas, const dbf::DbfTable &itens,
                   const QList<dbf::DbfRecord> &rows, dbf::DbfConnection &ad, FItem &&aposItem)
{
    Gera0190e0200(b, listadas, Unidades(rows, ad), Itens(itens, rows), aposItem);
}

} // namespace SpedLegacy
