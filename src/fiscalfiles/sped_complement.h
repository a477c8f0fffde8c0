// The complementary data of the SPED windows, kept in sections of the
// settings file: the accountant (BL_0-CONT), SUFRAMA and "no 0150" shared by
// both windows, and each window's own keys. Texts read with an empty
// default (the due day of block E, kept as typed, with "10"), the choices
// with 0, the flag with false.
//
//   TComplementoSpedFiscal c = LerComplementoSpedFiscal(TMemIniFile(arquivoIni));
//   c.contador.NOME = u"JOSE"_s;
//   TMemIniFile ini(arquivoIni); GravarComplemento(ini, c); ini.UpdateFile();
#pragma once

#include <QString>

class TMemIniFile;

struct TContador {
    QString NOME, CPF, CRT, CNPJ, CEP, ENDERECO, NUMERO, COMPL, BAIRRO, FONE, EMAIL, COD_CID;
};

struct TComplementoSpedFiscal {
    QString SUFRAMA, CPF_REG0000;
    TContador contador;
    QString ctaC170, ctaH010;
    // The unit value of an inventory item without a receipt or a cost price:
    // "PREÇO DE VENDA" 0 (its sale price), "ZERO" 1.
    int h010SemCusto = 0;
    // The obligations of block E: the due day of the month after the period
    // as typed ("E116 DIA VENC.", read by DiaVencimento) and the state's
    // revenue codes of ICMS (E116) and ICMS-ST (E250).
    QString diaVcto = QStringLiteral("10");
    QString codRec, codRecST;
    // "NÃO" 0, "SIM" 1.
    int r1100 = 0, r1200 = 0, r1600 = 0, r1400 = 0, r1700 = 0;
    QString cartNome, cartEnd, cartCNPJ, cartCPF, cartCodMun;
    bool naoGera150 = false;
};

struct TComplementoSpedContrib {
    QString SUFRAMA, recAnterior;
    int situacao = 0, incidTrib = 0, aproCred = 0, codTipoCta = 0;
    TContador contador;
    QString ctaC175;
    int indEscri = 0;
    bool naoGera150 = false;
};

// A municipality code of the complementary data ("COD. MUN." of the group
// named, e.g. "DADOS CONTADOR") as a number; raises EConvertError naming the
// field and its group when it is empty or no number.
int CodigoMunicipio(const QString &valor, const QString &grupo);
// The due day of block E's obligations ("E116 DIA VENC.") as a day of the
// month, 1 to 31; raises EConvertError naming the field and the value typed
// for any other text, an empty one included.
int DiaVencimento(const QString &valor);

TComplementoSpedFiscal LerComplementoSpedFiscal(const TMemIniFile &ini);
void GravarComplemento(TMemIniFile &ini, const TComplementoSpedFiscal &c);
TComplementoSpedContrib LerComplementoSpedContrib(const TMemIniFile &ini);
void GravarComplemento(TMemIniFile &ini, const TComplementoSpedContrib &c);
