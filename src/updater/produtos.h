// The products the updater keeps current: the product code of the command
// line, and for each code the program file in the updater's folder, whose
// time is the current version and whose running copies are ended before an
// installation.
//
//   QString code = CodigoDoArgumento("-FISCOR_NF");   // "FISC_NF"
//   ProdutoConhecido(code);                           // true
//   ProgramaDoProduto(code);                          // "vnFiscor"
#pragma once

#include <QString>

// The first argument without its first character, at most 50 characters,
// with "FISCOR_NF" read as "FISC_NF".
QString CodigoDoArgumento(const QString &argumento);

// True for a code of the table (compared exactly) and for the empty code.
bool ProdutoConhecido(const QString &codigo);

// The program file of the code, relative to the updater's folder; empty for
// a code without one (the empty code).
QString ProgramaDoProduto(const QString &codigo);
