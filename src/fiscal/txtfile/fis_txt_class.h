// The base of the fiscal text-file writers (SPED blocks): a buffer of lines
// written to one file in Windows-1252 with CR LF, in slices of LinhasBuffer
// lines, field formatters that give the delimiter followed by the formatted
// value, and Check, which reports data errors through OnError.
//
//   TFisTXTClass txt;
//   txt.SetDelimitador(QStringLiteral("|"));
//   txt.SetCurMascara(QStringLiteral("#0.00"));
//   txt.SetNomeArquivo(path);
//   txt.Reset();                                   // starts an empty file
//   txt.Add(txt.LFill(QStringLiteral("C100")) + txt.LFill(7, 3) + txt.DFill(1234.5, 2));
//   txt.WriteBuffer();                             // "|C100|007|1234,50|" CR LF
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"

#include <QString>
#include <QStringList>
#include <QtCore/qcontainerfwd.h> // QVariant, QVariantList (callers include <QVariant>)

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>

class EFisTXTClassErro : public std::runtime_error {
public:
    explicit EFisTXTClassErro(const QString &message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// Receives the message of every failed Check.
using TErrorEvent = std::function<void(const QString &MsnError)>;

class TFisTXTClass {
public:
    TFisTXTClass();
    virtual ~TFisTXTClass();
    TFisTXTClass(const TFisTXTClass &) = delete;
    TFisTXTClass &operator=(const TFisTXTClass &) = delete;

    // The output file.
    const QString &NomeArquivo() const { return fNomeArquivo; }
    void SetNomeArquivo(const QString &value) { fNomeArquivo = value; }
    // Lines kept before they are written out; 0 (also for any value below 1):
    // only WriteBuffer writes, and the lines stay in the buffer.
    int LinhasBuffer() const { return fLinhasBuffer; }
    void SetLinhasBuffer(int value) { fLinhasBuffer = value > 0 ? value : 0; }
    // Put in front of every field and after every added line.
    const QString &Delimitador() const { return fDelimitador; }
    void SetDelimitador(const QString &value) { fDelimitador = value; }
    // Text fields lose every occurrence of the delimiter.
    bool ReplaceDelimitador() const { return fReplaceDelimitador; }
    void SetReplaceDelimitador(bool value) { fReplaceDelimitador = value; }
    // Text fields and added lines are trimmed.
    bool TrimString() const { return fTrimString; }
    void SetTrimString(bool value) { fTrimString = value; }
    // Default number mask of the number LFill ("#0.00" in the SPED writers).
    const QString &CurMascara() const { return fCurMascara; }
    void SetCurMascara(const QString &value) { fCurMascara = value; }
    const TErrorEvent &OnError() const { return fOnError; }
    void SetOnError(TErrorEvent handler) { fOnError = std::move(handler); }

    // The buffered lines (each with its closing delimiter, without line break).
    QStringList &Conteudo() { return fConteudo; }
    const QStringList &Conteudo() const { return fConteudo; }

    // Adds a line (trimmed with TrimString) followed by the delimiter; an empty
    // line is not added (-1). Writes the buffer once it holds LinhasBuffer lines.
    // Returns the index of the line in the buffer, or -1. A line moved in
    // is kept without a copy.
    int Add(QString AString, bool AddDelimiter = true);
    // Appends the buffered lines, each followed by CR LF, to NomeArquivo in
    // Windows-1252 (creating the file), then empties the buffer unless
    // LinhasBuffer is 0. Raises EFisTXTClassErro without a file name; file
    // errors raise std::filesystem::filesystem_error and keep the buffer.
    void WriteBuffer();
    void SaveToFile() { WriteBuffer(); }
    // Empties the buffer and starts the output file afresh: an existing file
    // is deleted, or emptied when it cannot be deleted; raises
    // EFisTXTClassErro when it can be neither.
    void Reset();

    // Passes Msg to OnError when Condicao is false.
    void Check(bool Condicao, const QString &Msg);
    // The same with Msg formatted first ("%s", "%d", "%f", "%.2f", "%%").
    void Check(bool Condicao, const QString &Msg, const QVariantList &Args);

    // Text: cut to its first Size characters or filled on the left with
    // Caracter up to Size; with Nulo an empty value gives the delimiter alone.
    QString LFill(const QString &Value, int Size = 0, bool Nulo = false, QChar Caracter = u'0') const;
    QString LFill(const char16_t *Value, int Size = 0, bool Nulo = false, QChar Caracter = u'0') const
    {
        return LFill(QStringView(Value).toString(), Size, Nulo, Caracter);
    }
    // Number. With a mask (Mascara, else CurMascara) other than "" and "#":
    // the value to four places, then the mask with "," as decimal separator;
    // Size, Decimal and Caracter play no part. Without one: Decimal implied
    // decimals (12.5 with 2 gives "1250"), filled or cut to Size. With Nulo,
    // 0 gives the delimiter alone.
    QString LFill(double Value, int Size, int Decimal = 2, bool Nulo = false, QChar Caracter = u'0',
                  const QString &Mascara = QString()) const;
    // The number as the masked LFill takes it: times 10,000, rounded to the
    // nearest integer with ties to even, exactly however large (past 2^53
    // units the whole part and the fraction apart); empty for NaN, infinities
    // and values beyond the four-place type.
    static std::optional<Currency> QuatroCasas(double Value);
    // Integer (also for int fields): the decimal text through the text form;
    // a sign stays in front of the digits, the fill goes before it.
    QString LFill(int64_t Value, int Size, bool Nulo = false, QChar Caracter = u'0') const;
    QString LFill(int Value, int Size, bool Nulo = false, QChar Caracter = u'0') const
    {
        return LFill(int64_t{Value}, Size, Nulo, Caracter);
    }
    // Date-time through the mask ("ddmmyyyy"); with Nulo a zero date gives the delimiter alone.
    QString LFill(TDateTime Value, const QString &Mask = QStringLiteral("ddmmyyyy"), bool Nulo = false) const;
    // Text cut to Size or filled on the right with Caracter; with '?' every blank becomes '?'.
    QString RFill(const QString &Value, int Size = 0, QChar Caracter = u' ') const;
    // Decimal decimals, "," as separator, no thousands separator, halves away from zero.
    QString DFill(double Value, int Decimal = 2, bool Nulo = false) const;
    // A variant: an invalid (empty) or null one gives the delimiter alone;
    // else its number as DFill without Nulo (a text that is no number raises EConvertError).
    QString VDFill(const QVariant &Value, int Decimal = 2) const;
    // A variant: empty or null gives the delimiter alone; one that does not
    // hold a number raises EFisTXTClassErro; else the number LFill without Nulo.
    QString VLFill(const QVariant &Value, int Size, int Decimal = 2, QChar Caracter = u'0',
                   const QString &Mascara = QString()) const;

private:
    QString fNomeArquivo;
    int fLinhasBuffer = 0;
    QString fDelimitador;
    bool fReplaceDelimitador = false;
    bool fTrimString = false;
    QString fCurMascara;
    TErrorEvent fOnError;
    QStringList fConteudo;
};
