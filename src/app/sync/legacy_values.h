// Values between the legacy tables and the program's database: a legacy
// value as text and the change stamps
// ("DD/MM/YYYY HH:MM:SS") that both sides keep as text.
//
//   TextoLegado(QVariant())                         // ""
//   TDateTime t; LerDataHora(u"01/02/2025 10:00:00"_s, t)   // true
//   CarimboDataHora(EncodeDateTime(2025, 2, 1, 10, 0, 5, 0)) // "01/02/2025 10:00:05"
#pragma once

#include "fiscal/core/date_time.h"

#include <QString>
#include <QVariant>

// The value as text: null gives "", numbers and dates in the workstation's
// formats, text as read (its padding kept).
QString TextoLegado(const QVariant &valor);

// A stamp read with the workstation's date-time conversion (text), or a
// date or date-time value; false when it is empty or cannot be read.
bool LerDataHora(const QVariant &valor, TDateTime &resultado);

// The stamp as the synchronisation writes it: "DD/MM/YYYY HH:MM:SS".
QString CarimboDataHora(TDateTime momento);
