// The UTC offset written into the date-times of fiscal documents and events
// ("-03:00"), by the process-wide time-zone settings: the operating system's
// current offset (the default), a table of the Brazilian states with their
// historical daylight-saving rules, or a fixed text.
//
//   QString dh = DateTimeText + pcnConversao::GetUTC(QStringLiteral("SP"), dhEmi);
//
//   pcnConversao::TTimeZoneConf conf;                   // tzSistema
//   conf.SetModoDeteccao(pcnConversao::tzManual);       // text = system offset
//   conf.SetTimeZoneStr(QStringLiteral("-03:00"));
//   pcnConversao::TimeZoneConf().Assign(conf);          // GetUTC now answers "-03:00"
#pragma once

#include "fiscal/core/date_time.h"

#include <QString>

namespace pcnConversao {

enum TTimeZoneModoDeteccao : int { tzSistema, tzPCN, tzManual };

class TTimeZoneConf {
public:
    TTimeZoneConf() = default;

    // Copies mode and text as they are, without checks.
    void Assign(const TTimeZoneConf &source);

    TTimeZoneModoDeteccao ModoDeteccao() const { return FModoDeteccao; }
    // Outside tzManual the text is emptied; entering tzManual with an empty
    // text fills it with the system's offset.
    void SetModoDeteccao(TTimeZoneModoDeteccao value);

    QString TimeZoneStr() const { return FTimeZoneStr; }
    // Emptied outside tzManual. In tzManual a blank value stores the system's
    // offset; any other must read "+hh:mm" or "-hh:mm" (hours 00 to 14,
    // minutes 00 to 59) or std::runtime_error is raised and nothing changes.
    void SetTimeZoneStr(const QString &value);

private:
    TTimeZoneModoDeteccao FModoDeteccao = tzSistema;
    QString FTimeZoneStr;
};

// The process-wide settings read by GetUTC, created on first use.
TTimeZoneConf &TimeZoneConf();

// The offset for a state and a date-time by the process-wide settings.
QString GetUTC(const QString &UF, TDateTime dataHora);
// The state's own offset at that moment by its rules ("-03:00" for SP, "-04:00"
// for AM), whatever the process-wide settings; "" and the contingency codes
// "90" and "91" stand for Brasília.
QString GetUTCDoEstado(const QString &UF, TDateTime dataHora);
// The operating system's offset now ("-03:00", "+05:30"), whatever the date.
QString GetUTCSistema();
// Whether daylight saving was in force in the state at that moment.
bool IsHorarioDeVerao(const QString &UF, TDateTime dataHora);

// The offset a date-time text of a document or an answer ends with
// ("-03:00", "+00:00"; "Z" is "+00:00"); empty when it carries none.
QString FusoDoTexto(const QString &dataHora);
// A moment read at the wall clock of `fuso` (an offset text), at the clock
// the documents are written in: the one GetUTC gives (the system's by
// default), so that what is read and written again is the same moment.
// Without a valid offset the value as it stands.
//   NoRelogioLocal(10:16:05, "-03:00")   // 13:16:05 on a UTC computer, 10:16:05 in São Paulo
TDateTime NoRelogioLocal(TDateTime horaDeParede, const QString &fuso);

} // namespace pcnConversao
