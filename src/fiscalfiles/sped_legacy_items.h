// What both SPED windows read of the legacy store for block 0: the codes of
// the products sold in the period (right-aligned to 13 as itens.dbf keeps
// them), the products of itens.dbf among them (a set lookup, the codes
// passed as values), their units and codes in order, the description of a
// unit, the item type of the column tipo, and a customer's tax number.
//
//   QSet<QString> vendidos = SpedLegacy::ProdutosVendidos(con, ini, fim);
//   QList<dbf::DbfRecord> itens = SpedLegacy::SelecionarItens(ad.Table(u"itens"_s), vendidos, false);
//   SpedLegacy::Unidades(itens)          // {"KG", "UN"}: trimmed, upper case, sorted, once each
//   SpedLegacy::fConvertUnid(u"KT"_s, ad) // "KILO TARA"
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

// A customer's tax number decided on its digits: 11 or fewer a CPF, 12 or
// more a CNPJ; the digits alone.
struct TDocumento {
    QString cpf, cnpj;
};
TDocumento DocumentoCliente(const QString &cgc);

// A participant of block 0: one per customer code of the period's
// authorised sales (DEST_COD other than 0), in the order of each customer's
// first sale, with the address of its latest; the tax number from arqclic.dbf.
struct TParticipante {
    QString COD_PART, NOME, CNPJ, CPF, IE, SUFRAMA, ENDERECO, NUM, COMPL, BAIRRO;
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
QList<TItem> Itens(const dbf::DbfTable &itens, const QList<dbf::DbfRecord> &rows);

} // namespace SpedLegacy
