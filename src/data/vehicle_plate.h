// A vehicle's plate as the carrier register and the NF-e entry window hold
// it ("ABC-1234/SP", Mercosul "ABC-1D23/SP") and as the NF-e carries it:
// the plate's letters and digits alone, the state apart.
//
//   PlacaVeiculo("abc-1234/sp");        // {"ABC1234", "SP"}
//   PlacaVeiculo("ABC1D23  RJ");        // {"ABC1D23", "RJ"}
//   PlacaVeiculo("AB-12/SP");           // nullopt: neither form
//   TextoPlacaCadastro({"ABC1D23", "RJ"});   // "ABC-1D23/RJ"
//   SetEditMask(edPlaca, kMascaraPlaca);       // the plate field of the register and the NF-e window
#pragma once

#include <QString>

#include <optional>

struct TPlacaVeiculo {
    QString placa;  // "ABC1234" or "ABC1D23"
    QString UF;     // a state's abbreviation, or empty when none was given
};

// The plate of a text with the plate, an optional "-" after its letters, and
// the state after "/" or blanks (or no state). Nullopt when the plate is
// neither the old form (three letters, four digits) nor the Mercosul form
// (three letters, a digit, a letter, two digits), or the state is not one.
std::optional<TPlacaVeiculo> PlacaVeiculo(const QString &texto);

// True when the text holds no letter or digit (an empty or blank masked field).
bool PlacaEmBranco(const QString &texto);

// The register's form: "ABC-1234/SP", or "ABC-1234" without a state.
QString TextoPlacaCadastro(const TPlacaVeiculo &p);

// The plate fields' mask: old plates and Mercosul plates ("ABC-1D23/SP").
inline const QString kMascaraPlaca = QStringLiteral("aaa-9a99/aa");
// A plate field's text as stored: empty when blank, the register's form
// for a plate of either kind, else the text trimmed.
QString PlacaGravada(const QString &digitado);
// A stored plate as its field shows it: in the register's form when it
// reads as a plate, else as stored.
QString PlacaExibida(const QString &guardada);
