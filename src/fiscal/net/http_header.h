// THttpHeader: the header lines ("name: value") of an HTTP request or answer,
// kept by the HTTPS transports. A plain string list (unsorted, duplicates
// allowed, index from 0) with lookups by name prefix.
//
//   THttpHeader h;
//   h.AddHeader("SOAPAction", "\"urn:x\"");
//   QString loc = answer.GetHeaderValue("Location:");
#pragma once

#include <QString>
#include <QStringList>

class THttpHeader : public QStringList {
public:
    using QStringList::QStringList;

    // Index of the first line that begins with `AHeader` (case-sensitive, no
    // separator implied), -1 when none or the name is empty.
    int GetHeaderIndex(const QString &AHeader) const;
    // The trimmed text behind the first ":" of the first line found for the
    // name; empty when there is none or the line holds no ":".
    QString GetHeaderValue(const QString &AHeader) const;
    // Same for the line at `AIndex`; empty outside 0 .. Count-1.
    QString GetHeaderValue(int AIndex) const;
    // Replaces the line found for `AHeader` with "AHeader: AValue", or appends
    // it; returns the line's index.
    int AddHeader(const QString &AHeader, const QString &AValue);

    // The lines, each followed by CR LF.
    QString Text() const;
    // Replaces the lines by those of `text` (CR LF, LF or CR between lines).
    void SetText(const QString &text);
};
