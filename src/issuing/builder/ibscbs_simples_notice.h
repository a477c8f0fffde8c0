// The notice to a shop in the Simples Nacional (CRT 1, 2 or 4): the texts at
// hand defer its IBS/CBS rules to a later technical note, while its notes are
// refused without the group from 04/01/2027 (UB12-10). From 15/12/2026 the
// program says so at start, and before each send of a note issued from
// 04/01/2027.
//
//   AvisoIbsCbsNaPartida(1, QDate(2026, 12, 15));     // the sentence
//   AvisoIbsCbsNaPartida(3, QDate(2026, 12, 15));     // "" (regular regime)
//   AvisoIbsCbsAntesDoEnvio(1, QDate(2027, 1, 3));    // "" (issued before 04/01/2027)
#pragma once

#include <QDate>
#include <QString>

// The sentence, the same at start and before a send.
QString TextoAvisoIbsCbsSimples();

// The notice at start on that day; empty when none is due.
QString AvisoIbsCbsNaPartida(int crt, QDate hoje);

// The notice before sending a note of that date of issue; empty when none is due.
QString AvisoIbsCbsAntesDoEnvio(int crt, QDate emissao);
