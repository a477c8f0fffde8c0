// Documents already in the form libxml2 writes them: for such a text the
// tree parsed from it would be serialised back to the very same bytes, so
// the libxml2 signer can sign it without parsing, canonicalising or
// serialising through the library: the canonical form (inclusive C14N 1.0
// without comments) is read off the text, and the signature is placed into
// it as bytes.
//
//   DFeTextoSerializado::Leitura r;
//   if (DFeTextoSerializado::Ler("<NFe xmlns=\"u\"><infNFe versao=\"4.00\" Id=\"NFe1\">...</infNFe></NFe>",
//                                "infNFe", "NFe", r))
//       r.c14n;        // "<infNFe xmlns=\"u\" Id=\"NFe1\" versao=\"4.00\">...</infNFe>"
//       r.fimDestino;  // where "</NFe>" starts
//
// The form accepted is the walk's (serialized_text_reader.h); anything else
// is refused.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace DFeTextoSerializado {

struct Leitura {
    // Canonical form of the first element called as asked (pre-order; the
    // root for a blank name); empty when there is none.
    QByteArray c14n;
    // Where the end tag of the first element called as the destination
    // starts; -1 when there is none.
    qsizetype fimDestino = -1;
    // Some element is called "Signature".
    bool temAssinatura = false;
};

// True when `texto` is in the form above; `r` then holds what it says.
bool Ler(QByteArrayView texto, QByteArrayView nomeC14N, QByteArrayView nomeDestino, Leitura &r);

// The text with each empty-element tag ("<a x=\"1\" />") written as a start
// and an end tag ("<a x=\"1\"></a>"), as the library writes it.
QByteArray SemTagsVazias(const QByteArray &texto);

} // namespace DFeTextoSerializado
