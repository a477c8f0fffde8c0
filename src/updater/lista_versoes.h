// The version list of a product, as the update server publishes it inside
// the list archive: ANSI text whose lines are read trimmed. The line
// "[HISTORICO ARQUIVO VERSAO]" opens the package section; each following
// line is a package file name, oldest first, until an empty line, a line
// beginning with "[REG" or the end of the text; the last name is the newest
// package. The change history is every line from the first "[REG" line on.
// Package names are "VN", the product code and the version as YYYYMMDDHHMM.
// A package line may end, after blanks, in the package's SHA-256 (64 hex
// digits): the signed list thus names the bytes of each package.
//
//   TListaVersoes l = LerListaVersoes(FromCp1252(bytes));
//   l.Recente();                               // "VNFISC_NF202612161030.7z"
//   l.Sha256Recente();                         // "9f86d0...", lower case; empty when the line has none
//   VersaoDoPacote(l.Recente(), "FISC_NF");    // "202612161030"
//   NomePacoteValido("a&b.7z");                // false
#pragma once

#include <QString>
#include <QStringList>

struct TListaVersoes {
    QStringList pacotes; // the package names of the section, oldest first
    QStringList sha256; // each package's SHA-256 in hex, lower case; empty where its line has none
    QStringList historico; // the change history

    // The newest package name; empty when the section names none.
    QString Recente() const { return pacotes.isEmpty() ? QString() : pacotes.last(); }
    QString Sha256Recente() const { return sha256.isEmpty() ? QString() : sha256.last(); }
};

TListaVersoes LerListaVersoes(const QString &texto);

// The twelve characters after the prefix "VN" plus the trimmed code.
QString VersaoDoPacote(const QString &nome, const QString &codigo);
// Whether that version is twelve digits (YYYYMMDDHHMM), so that versions
// compare as texts.
bool VersaoValida(const QString &versao);

// A plain file name (no drive, folder or separator, not "." or "..") with
// none of the characters "&", "|", "<", ">", "^", "%" and quotation marks,
// nor control characters.
bool NomePacoteValido(const QString &nome);
