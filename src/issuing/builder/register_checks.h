// What a note needs of the registers it copies, checked before the note is
// built (before an NFC-e takes its number): the recipient's CNPJ or CPF with
// its check digits, the address the layout requires once an address goes
// out, the city with its IBGE code, and the issuer's postal code and city.
// An optional field left empty is no fault: its tag is left out. Each fault
// names the register and its field, in Portuguese.
//
//   TDestinatarioCadastro d{.codigo = 42, .CNPJCPF = "52998224726", .xLgr = "RUA A", .xMun = "XYZ", .UF = "MG"};
//   FalhasDestinatario(d, false);
//   // {"CADASTRO DO CLIENTE 00042: CNPJ/CPF \"52998224726\" INVÁLIDO (DÍGITOS VERIFICADORES)",
//   //  "CADASTRO DO CLIENTE 00042: NUMERO VAZIO", "CADASTRO DO CLIENTE 00042: BAIRRO VAZIO",
//   //  "CADASTRO DO CLIENTE 00042: CIDADE \"XYZ\"/MG SEM CÓDIGO IBGE"}
//   CEPDoDocumento("01310-100");       // 1310100; "" gives 0 (no tag)
#pragma once

#include <QString>
#include <QStringList>

struct TContextoNFCe;
struct TContextoNFe;
struct TEmitenteNFCe;
struct TNotaNFe;
struct TVendaNFCe;

// The recipient as the note copies it from the customer register.
struct TDestinatarioCadastro {
    int codigo = 0;                  // the customer's code (ARQCLIC.CODIGO as a number); 0 without one
    QString CNPJCPF, xNome, fone, CEP, xLgr, nro, xBairro, xMun, UF;
    int cMun = 0;                    // the city's IBGE code; 0 when it has none
};

// The faults of the recipient, one a line. `nfe`: an NF-e (model 55), whose
// recipient always carries its address; an NFC-e carries it only when a
// street is given.
QStringList FalhasDestinatario(const TDestinatarioCadastro &d, bool nfe);
// The faults of the issuer (the company register): its postal code and city.
QStringList FalhasEmitente(const TEmitenteNFCe &em, int cMun);

// Both for a stored sale (its recipient when it has a CNPJ or CPF) and
// for a stored NF-e note (its customer when it has one).
QStringList FalhasCadastroNFCe(const TVendaNFCe &venda, const TContextoNFCe &ctx);
QStringList FalhasCadastroNFe(const TNotaNFe &nota, const TContextoNFe &ctx);

// A register's postal code as the document's number: 0 when it is empty
// (the optional tag is left out), else its eight digits. Raises
// EConvertError, in Portuguese, for anything else.
int CEPDoDocumento(const QString &cep);
