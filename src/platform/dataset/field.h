// TField: one column of an in-memory table (TClientDataSet), read and
// written through the table's current record. Text fields of size N hold
// Windows-1252 text: a character the code page lacks becomes "?" and a
// longer text is cut to its first N characters. Every field is null until
// assigned; a null field reads as empty text, 0 or false. A currency field
// holds the exact fixed-point Currency, so amounts pass it without a double.
//
//   cds.FieldDefs().Add("XNome", ftString, 5);
//   cds.FieldDefs().Add("VProd", ftCurrency);
//   cds.CreateDataSet();
//   cds.Append();
//   cds.FieldByName("XNome").SetAsString("Ação Ω Ltda");
//   cds.FieldByName("XNome").AsString();     // "Ação "
//   cds.FieldByName("QCom").IsNull();        // true until assigned
//   cds.FieldByName("VProd").SetAsString("0,1");
//   cds.FieldByName("VProd").AsCurrency();   // Currency::FromRaw(1000), exactly
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

class TClientDataSet;

enum TFieldType { ftString, ftFloat, ftCurrency, ftInteger, ftBoolean, ftDateTime, ftBlob, ftGraphic };
// A calculated field is not stored by the caller: OnCalcFields fills it.
enum TFieldKind { fkData, fkCalculated };

struct TFieldDef {
    QString Name;
    TFieldType DataType = ftString;
    int Size = 0;        // characters of a text field; 0: no limit
    TFieldKind FieldKind = fkData;
};

// The text as a text field of `size` characters stores it.
QString AnsiFieldText(const QString &text, int size);
// A value as a currency field takes it: a Currency as it is, a text in the
// process-wide format ("-1234,5678", raising EConvertError), a number
// through Currency::FromDouble.
Currency CurrencyOfValue(const QVariant &value);

class TField {
public:
    TField(TClientDataSet &dataSet, int index, TFieldDef def);

    const QString &FieldName() const { return fDef.Name; }
    TFieldType DataType() const { return fDef.DataType; }
    int Size() const { return fDef.Size; }
    TFieldKind FieldKind() const { return fDef.FieldKind; }
    int Index() const { return fIndex; }

    bool IsNull() const;
    void Clear();
    // The stored value: QString, double, Currency, int, bool, double (day
    // count) or QByteArray by type; invalid when null. SetValue converts by
    // type.
    QVariant Value() const;
    void SetValue(const QVariant &value);

    QString AsString() const;
    void SetAsString(const QString &value);
    double AsFloat() const;
    void SetAsFloat(double value);
    // Exact on a currency field; a float field holds the double nearest,
    // which AsCurrency reads back to the last of its four places: the one
    // way a Currency goes into and out of a float field.
    Currency AsCurrency() const;
    void SetAsCurrency(Currency value);
    int AsInteger() const;
    void SetAsInteger(int value);
    bool AsBoolean() const;
    void SetAsBoolean(bool value);
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime value);
    QByteArray AsBytes() const;
    void SetAsBytes(const QByteArray &value);

private:
    const QVariant &Stored() const;
    void Store(QVariant value);
    // A number stored by the field's type (SetAsFloat, SetAsInteger); a
    // string field takes its text, whole when `inteiro`.
    void StoreNumber(double value, bool inteiro);

    TClientDataSet &fDataSet;
    int fIndex;
    TFieldDef fDef;
};
