// TLinhaRecibo: one row being appended to a receipt data set, its fields
// assigned by name; the fillers' shorthand. Internal to the fillers.
//
//   TLinhaRecibo(ds).Texto(u"UF"_s, nfe.Emit.EnderEmit.UF).Float(u"VNF"_s, 1.5).Post();
#pragma once

#include "fiscal/core/currency.h"
#include "platform/dataset/client_data_set.h"

class TLinhaRecibo {
public:
    explicit TLinhaRecibo(TClientDataSet &ds) : fDs(ds) { ds.Append(); }

    TLinhaRecibo &Texto(const QString &campo, const QString &valor)
    {
        fDs.FieldByName(campo).SetAsString(valor);
        return *this;
    }
    TLinhaRecibo &Float(const QString &campo, double valor)
    {
        fDs.FieldByName(campo).SetAsFloat(valor);
        return *this;
    }
    TLinhaRecibo &Float(const QString &campo, Currency valor)
    {
        fDs.FieldByName(campo).SetAsCurrency(valor);
        return *this;
    }
    TLinhaRecibo &Inteiro(const QString &campo, int valor)
    {
        fDs.FieldByName(campo).SetAsInteger(valor);
        return *this;
    }
    // The stored text of a field of this row (cut to its size).
    QString Lido(const QString &campo) const { return fDs.FieldByName(campo).AsString(); }
    TField &Campo(const QString &campo) const { return fDs.FieldByName(campo); }
    void Post() { fDs.Post(); }
    void Cancel() { fDs.Cancel(); }

private:
    TClientDataSet &fDs;
};
