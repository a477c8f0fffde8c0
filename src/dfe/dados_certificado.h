// The data of one certificate as the crypt back-ends fill it, with the
// company name, taxpayer number and certification authority derived from the
// subject and issuer names; and the owning list of a store's certificates.
//
//   TDadosCertificado d;
//   d.SetSubjectName("CN=PADARIA SAO JOAO LTDA:11222333000181, OU=AC X");
//   d.RazaoSocial();   // "PADARIA SAO JOAO LTDA"
//   d.CNPJ();          // "11222333000181"
#pragma once

#include "dfe/dfe_ssl_types.h"
#include "fiscal/core/date_time.h"
#include "fiscal/core/fis_object_list.h"

#include <QString>

class TDadosCertificado {
public:
    TDadosCertificado() = default;

    QString ThumbPrint;
    TDateTime DataVenc;
    QString NumeroSerie;
    TSSLTipoCertificado Tipo = tpcDesconhecido;
    QString DERBase64;

    // Setting the subject derives RazaoSocial and CNPJ.
    const QString &SubjectName() const { return fSubjectName; }
    void SetSubjectName(const QString &value);
    // Setting the issuer derives Certificadora.
    const QString &IssuerName() const { return fIssuerName; }
    void SetIssuerName(const QString &value);

    const QString &RazaoSocial() const { return fRazaoSocial; }
    void SetRazaoSocial(const QString &value) { fRazaoSocial = value; }
    // Digits of a valid CNPJ or CPF, or empty.
    const QString &CNPJ() const { return fCNPJ; }
    void SetCNPJ(const QString &value) { fCNPJ = value; }
    const QString &Certificadora() const { return fCertificadora; }
    void SetCertificadora(const QString &value) { fCertificadora = value; }

    // Empties every text, DataVenc 0, Tipo tpcDesconhecido.
    void Clear();

private:
    QString fSubjectName;
    QString fIssuerName;
    QString fRazaoSocial;
    QString fCNPJ;
    QString fCertificadora;
};

class TListaCertificados : public TFisObjectList<TDadosCertificado> {
public:
    // Raises std::out_of_range outside 0 .. Count-1.
    TDadosCertificado *Objects(int index) const { return Items(index); }
};
