// The lock between running copies that save NF-e on one settings file: the
// key EMUSO of the section NF, tested and set in one step, and the SEQNFE
// advance, each under an exclusive lock of the settings file (taken on
// "<file>.lock" beside it, since writing the settings file replaces it).
//
//   if (fTomaEmUso(ini)) {                        // EMUSO was false, now true
//       auto r = fNumeraNovaNota(ini, [&](int64_t seq) { return ReservaNumeroNFe(con, seq, insere, erro); });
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

// A new note's number under the lock: `reserva` gets SEQNFE and gives the
// number it stored the header under (in the database, ReservaNumeroNFe:
// one more than SEQNFE and the numbers stored), or none when the header was
// refused; SEQNFE then takes the number.
struct TNumeracao {
    enum { SemSequencia, Recusada, Numerada } resultado;
    QString numero;
};
TNumeracao fNumeraNovaNota(const QString &arquivoIni,
                           const std::function<std::optional<QString>(int64_t seqNFe)> &reserva);

// The sequence panel's values: SEQNFE (trimmed) and VALID_EST.
struct TSequenciaNFe {
    QString seqNFe;
    bool validaEstoque = false;
};
TSequenciaNFe fLeSequencia(const QString &arquivoIni);
void pGravaSequencia(const QString &arquivoIni, const TSequenciaNFe &s);
