// The stock of the products, moved by every document in one place: which
// documents take their goods off the shelf (an NFC-e once numbered, an NF-e
// once saved; neither once cancelled, withdrawn or voided), the move of
// ITENS.ESTOQUE, the hook that moves a document's stock by what a change
// of it alters (in the transaction of the change), and the stock every
// product has by its movements (counts, receipts, manual movements, sales
// and NF-e), which REPROCESSAMENTO and the inventory of the SPED Fiscal read.
//
//   Estoque::BaixaEstoque(Estoque::TDocumento::NFCe, true, u"AUTORIZADA"_s)   // true
//   Estoque::BaixaEstoque(Estoque::TDocumento::NFCe, false, u"GERADA"_s)      // false: never numbered
//   Estoque::AlteraVenda(con, codigo, [&] { cancela.ExecSQL(); });  // the sale's quantities back
//   Estoque::Move(con, u"7"_s, -2);                                // ITENS.ESTOQUE of "7" less 2
//   Estoque::Calculado(con, QDate(2024, 5, 31))[u"7"_s];           // its stock by the movements of that day
#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TZConnection;

namespace Estoque {

enum class TDocumento {
    NFCe, // a counter sale: NFCE_CAPA with its NFCE_ITENS
    NFe,  // a note of the NF-e window: ARQ_SAI with its ARQ_SAI1
};

// The situations whose goods are back on the shelf: "CANCELADA",
// "EXCLUIDA" (withdrawn) and "INUTILIZADA" (voided).
const QStringList &SituacoesQueDevolvem();

// Whether a document's items are off the shelf. An NFC-e counts once it has
// a number (whatever its situation but those above); a stored NF-e always
// has one. The situation is compared trimmed, letter case as stored.
bool BaixaEstoque(TDocumento tipo, bool numerado, const QString &situacao);

// The same rule as an SQL condition over the header's columns, for the
// statements that sum what the documents take (`capa` the header's alias).
QString CondicaoBaixa(TDocumento tipo, const QString &capa);

// The code of a product as ITENS keeps it: trimmed and right-aligned to 13.
QString Codigo(const QString &codigo);

// Moves the stock of a product by `quantidade` (less for a negative one) in
// the database itself, so that what another station moved meanwhile stays.
// False when no ITENS row has the code (nothing moved).
bool Move(TZConnection &con, const QString &codigo, double quantidade);

// The quantity of each product (by Codigo) that the document takes off the
// shelf as it stands now: nothing when the rule above says it does not.
QHash<QString, double> SaidaDaVenda(TZConnection &con, int codigoCapa);
QHash<QString, double> SaidaDaNFe(TZConnection &con, const QString &nrNf);

// Runs `altera`, the statements that change a document (its number,
// situation or items), and moves each product's stock by the difference
// between what the document takes before and after them, all in one
// transaction: the connection's open one, else one of its own, committed
// at the end and rolled back when anything raises (the error goes on).
void AlteraVenda(TZConnection &con, int codigoCapa, const std::function<void()> &altera);
// The same for a change of several sales (CODIGO of each).
void AlteraVendas(TZConnection &con, const QList<int> &codigosCapa, const std::function<void()> &altera);
void AlteraNFe(TZConnection &con, const QString &nrNf, const std::function<void()> &altera);

// The stock of each product (by Codigo) by its movements: the counts'
// differences, the goods received and the manual entries, less the manual
// exits and what the documents take; with `ate`, only the movements dated
// up to that day (the count's, the receipt's, the movement's day, the sale's
// and the note's day of issue). A product without movement is not listed.
QHash<QString, double> Calculado(TZConnection &con, std::optional<QDate> ate = std::nullopt);

} // namespace Estoque
