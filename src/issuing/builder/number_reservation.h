// The numbers of the documents, reserved in the database so that any
// number of computers never share one.
//
// The NFC-e number of a sale, reserved when its document is built: a sale
// that already carries a number (a rejected or failed attempt) keeps it;
// otherwise one transaction advances NFCE_PARAM.SEQUENCIA_NF and writes the
// new number with the model and series into the sale's NFCE_CAPA row, so
// that two counters building at the same moment never share a number. An
// update conflict with another counter's reservation is retried.
//
//   TNumeroNFCe n = ReservaNumeroNFCe(dmConexao->conexFDB, codigo);
//   n.numero;   // 42 after a sequence of 41; the same on the next call
//
// A new NF-e's number, series "001": one more than the greater of the
// settings file's SEQNFE and the numbers stored, taken in one transaction
// that also inserts the note's header, so that the header and its number
// are stored together or not at all. A note another computer stored under
// the same number at that moment makes the insert fail on the unique
// (NR_NF, SERIE) key (or conflict): the transaction is rolled back and the
// next number tried.
//
//   QString erro;
//   auto nr = ReservaNumeroNFe(con, 41, [&](const QString &n, QString &e) { return insere(n, e); }, erro);
//   *nr;        // "000042" with nothing stored past 41; "000046" after a note 000045
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class TZConnection;

struct TNumeroNFCe {
    int modelo = 0;
    int serie = 0;
    int numero = 0;
};

// Raises EZSQLException (nothing reserved) when the database fails, the
// parameter row or the sale is missing, or the conflicts go on past the retries.
TNumeroNFCe ReservaNumeroNFCe(TZConnection &con, int codigo);

// Inserts the header under `numero` on the connection; false with the
// database's message in `erro` when it fails.
using TInsereCabecalhoNFe = std::function<bool(const QString &numero, QString &erro)>;

// The number stored (six digits); none when the header was refused for
// another cause (its message in `erro`, as `insere` gave it) or when the
// clashes with other computers went on past the retries (a message in
// Portuguese in `erro`).
std::optional<QString> ReservaNumeroNFe(TZConnection &con, int64_t seqNFe, const TInsereCabecalhoNFe &insere,
                                        QString &erro);
