// Checks of the export, drawback, RECOPI and NVE numbers of product groups,
// and the extraction of one document element for schema validation.
//
//   FisDFeUtil::ValidaNVE("AB1234")                        // true
//   FisDFeUtil::ValidaRE("000000000000")                   // true
//   FisDFeUtil::ObterDFeXML(xml, "infNFe", "http://www.portalfiscal.inf.br/nfe")
#pragma once

#include <QString>

namespace FisDFeUtil {

// Empty, twelve zeros, or 12 digits whose year (digits 1-2) lies within one
// year of the current one and whose series (10-12) is 1 to 999.
bool ValidaRE(const QString &numero);
// 9 digits (11 lose their first two) with a year within two of the current
// one and a modulus-11 check digit.
bool ValidaDrawback(const QString &numero);
// 20 digits whose last two are modulus-11 digits (weights 1 to 18 and 1 to 19).
bool ValidaRECOPI(const QString &numero);
// Two ASCII letters followed by four digits.
bool ValidaNVE(const QString &nve);
// The element with its namespace, preceded by the input's XML declaration:
// as it stands when it carries an xmlns, else its content wrapped in a start
// tag declaring `namespaceURI`. Empty when the element is absent.
QString ObterDFeXML(const QString &xml, const QString &elemento, const QString &namespaceURI);

} // namespace FisDFeUtil
