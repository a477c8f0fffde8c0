// The lock between running copies that save NF-e on one settings file: the
// key EMUSO of the section NF, tested and set in one step, and the SEQNFE
// advance, each under an exclusive lock of the settings file (taken on
// "<file>.lock" beside it, since writing the settings file replaces it).
//
//   if (fTomaEmUso(ini)) {                        // EMUSO was false, now true
//       auto r = fNumeraNovaNota(ini, [&] { return ultimaGravada(); },
//                                [&](const QString &nr) { return insereCabecalho(nr); });
//       // SEQNFE 000041, notes stored up to 000041: r.numero "000042", SEQNFE now 000042
//       pLiberaEmUso(ini);
//   }
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

inline const QString kSecaoNF = QStringLiteral("NF");

// While one lives, this process holds the exclusive lock of the settings
// file; other processes wait for it. Raises std::runtime_error when the
// lock file cannot be opened.
class TTravaArquivoIni {
public:
    explicit TTravaArquivoIni(const QString &arquivoIni);
    ~TTravaArquivoIni();
    TTravaArquivoIni(const TTravaArquivoIni &) = delete;
    TTravaArquivoIni &operator=(const TTravaArquivoIni &) = delete;

private:
    int fd_ = -1;
};

// EMUSO false (or absent): set true and true returned; true: left, false.
bool fTomaEmUso(const QString &arquivoIni);
// EMUSO set whatever it held (a lock found stale).
void pForcaEmUso(const QString &arquivoIni);
void pLiberaEmUso(const QString &arquivoIni);
bool fEmUso(const QString &arquivoIni);

// A new note's number: one more than the greater of SEQNFE and the last
// stored number (`ultimaGravada`, read under the lock, so that a copy ended
// between its insert and the SEQNFE write never makes the number given
// twice), in six digits, handed to `gravaCabecalho` under the lock; when
// that returns true SEQNFE takes the number. `ultimaGravada` giving none
// refuses the note without calling `gravaCabecalho`.
struct TNumeracao {
    enum { SemSequencia, Recusada, Numerada } resultado;
    QString numero;
};
TNumeracao fNumeraNovaNota(const QString &arquivoIni, const std::function<std::optional<int64_t>()> &ultimaGravada,
                           const std::function<bool(const QString &numero)> &gravaCabecalho);

// The sequence panel's values: SEQNFE (trimmed) and VALID_EST.
struct TSequenciaNFe {
    QString seqNFe;
    bool validaEstoque = false;
};
TSequenciaNFe fLeSequencia(const QString &arquivoIni);
void pGravaSequencia(const QString &arquivoIni, const TSequenciaNFe &s);
