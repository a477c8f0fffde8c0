// EDatabaseError: what the in-memory table raises for a misuse (a field
// that does not exist, writing outside edit or insert, a closed table).
//
//   try { cds.FieldByName("NOPE"); }
//   catch (const EDatabaseError &e) { e.Message(); }   // "Field 'NOPE' not found"
#pragma once

#include <QString>

#include <stdexcept>

class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};
