// Where an NF-e's operation goes (idDest): within the issuer's state, to
// another state or abroad, from the recipient's state and country, and
// whether the items' CFOPs say the same (their first digit: 5 within the
// state, 6 another state, 7 abroad; 1, 2 and 3 for entries).
//
//   DestinoDaOperacao(u"SP"_s, u"MG"_s);            // doInterestadual (idDest 2)
//   DestinoDaOperacao(u"SP"_s, u"EX"_s);            // doExterior
//   DestinoDoCfop(u"6102"_s);                       // doInterestadual
//   DivergenciaDestino(1, u"5102"_s, doInterestadual);
//   // "ITEM 1: CFOP 5102 É DE OPERAÇÃO INTERNA E O DESTINATÁRIO É DE OUTRA UF (OPERAÇÃO INTERESTADUAL): ..."
#pragma once

#include "fiscal/codes/codes_document.h"

#include <QString>

#include <optional>

// Brazil's code in the country table.
inline constexpr int kCodigoPaisBrasil = 1058;

// 3 for a recipient abroad (state "EX", or a country other than Brazil),
// 1 for one in the issuer's state or without a state, 2 for another.
pcnConversao::TpcnDestinoOperacao DestinoDaOperacao(const QString &ufEmitente, const QString &ufDestinatario,
                                                     int cPaisDestinatario = kCodigoPaisBrasil);

// The destination the CFOP's first digit means; nullopt for a text that is
// not a four-digit CFOP.
std::optional<pcnConversao::TpcnDestinoOperacao> DestinoDoCfop(const QString &cfop);

// The fault of item `seq` whose CFOP means another destination than the
// recipient's, in Portuguese, naming both; empty when they agree.
QString DivergenciaDestino(int seq, const QString &cfop, pcnConversao::TpcnDestinoOperacao destino);
