// EFisNFeDANFEFR: the receipt component's own error, raised before any
// data set is filled or any page laid out: no template, a template path
// that names no file, no NF-e component to print the list of.
//
//   try { danfe.ImprimirDANFEPDF(&nfe); }
//   catch (const EFisNFeDANFEFR &e) { /* e.Message(): "Caminho do arquivo de impressão do DANFE não assinalado." */ }
#pragma once

#include <QString>

#include <stdexcept>

class EFisNFeDANFEFR : public std::runtime_error {
public:
    explicit EFisNFeDANFEFR(const QString &mensagem) : std::runtime_error(mensagem.toStdString()) {}
    QString Message() const { return QString::fromUtf8(what()); }
};
