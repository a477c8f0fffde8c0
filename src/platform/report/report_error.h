// EReport: the one error of the report engine (a template that does not
// load, an expression naming an unknown data set or field, a symbol that
// cannot be encoded, an output that cannot be written). The message is the
// user's text.
//
//   try { report.LoadFromFile(caminho); }
//   catch (const Report::EReport &e) { /* e.what(): "Modelo de relatório ... inválido ..." */ }
#pragma once

#include <QString>

#include <stdexcept>

namespace Report {

class EReport : public std::runtime_error {
public:
    explicit EReport(const QString &mensagem);
    QString Mensagem() const { return QString::fromUtf8(what()); }
};

} // namespace Report
