// The note an NF-e is built from, as plain values: the ARQ_SAI header found
// by its six-digit NR_NF, its ARQ_SAI1 items in SEQ order, the operation's
// COD_FIS nature, the customer (ARQCLIC), the carrier (ARQCLIT) and the
// register rows (ITENS) of its products; read in one call.
//
//   const TNotaNFe nota = LerNotaNFe(dmConexao->conexFDB, 123);   // NR_NF "000123"
//   nota.itens[0].TOTAL;                                          // Currency 30.0000
//   nota.cliente->IESTA;                                          // "ISENTO"
//   TextoProtocoloNFe(proc);  // "135240000012345 3524...0011 11/06/2024 14:30:05 Pq8f...="
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "issuing/builder/nfce_sale.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TProcNFe;
class TZConnection;

// One ARQ_SAI1 row.
struct TItemNotaNFe {
    int SEQ = 0;
    QString CODIG;  // as stored: right-aligned to 13 with blanks
    QString DESCR, CFOP, UNI, CST;
    QString CSTS;                    // the CSOSN typed in the window; empty: the register's
    Currency REDUCAO, REDUCAOST;     // the reductions of the ICMS base and of the ST base, in percent
    Currency QTD, UNITARIO, TOTAL, aliqic, basest, MVA, ALIQST, ICMSST;
    QString cstipi;                  // the IPI CST, two digits
    Currency baipi, aliqip, ipi;     // IPI base, rate and value as the window computed them
};

// The ARQCLIC row of the note's customer.
struct TClienteNFe {
    QString COMERC, FONE, CEP, ENDERECO, NUMERO, COMPL, BAIRRO, MUN, UF, IESTA;
    int cMun = 0;  // the municipality code of UF and MUN; 0 when not listed
};

// The ARQCLIT row of the note's carrier: the one whose CODIGO is the
// note's CGC3 (as the window stores it) or, for notes stored with the
// carrier's CNPJ there, whose CGC is.
struct TTransportadoraNFe {
    QString COMERC, CGC, IESTA, ENDERECO, NUMERO, MUN, UF, PLACA;
};

struct TNotaNFe {
    // The ARQ_SAI columns the builder reads (texts as stored).
    QString NR_NF, MODELO, SERIE, COD, HORAS, TIPAG, CGC1, CODIGO, FRETE, CGC3, PLACA;
    QString ESPETRA, QUANTRA, MARCA, NUMERO;  // the volumes: kind, count, brand, numbers
    Currency BRUTO, LIQUIDO;                  // gross and net weight (stored as plain decimal text)
    QDate DTEMI, DTENT;
    std::optional<TDateTime> DH_EMISSAO;      // the document's emission time once sent, else none
    Currency TPRODU, OUTRAS, DESPESA, VR_FRE, SEGURO, DESCONTO, SUBBAS, SUBICM;
    QStringList ENTRE;  // ENTRE1 to ENTRE14
    QStringList CORPO;  // CORPO1 to CORPO6

    QString NATU;       // COD_FIS.NATU of COD; empty when COD is not registered
    std::optional<TClienteNFe> cliente;              // when CODIGO is registered
    std::optional<TTransportadoraNFe> transportadora;  // when CGC3 is not empty and names a carrier
    std::vector<TItemNotaNFe> itens;
    QHash<QString, TProdutoCadastro> produtos;       // by CODIG; the first row of a code counts
};

// The note numbered nNota. Raises std::runtime_error "NOTA FISCAL 000123 NÃO
// ENCONTRADA" when there is no such header, and the database's errors.
TNotaNFe LerNotaNFe(TZConnection &con, int nNota);

// The note number as ARQ_SAI.NR_NF stores it: six digits with leading zeros.
QString NumeroNotaNFe(int nNota);

// The note's PROTO after authorisation: protocol, key, receipt date and time
// ("DD/MM/YYYY HH:MM:SS") and digest, separated by blanks; with a 15-digit
// protocol the key takes characters 17 to 60.
QString TextoProtocoloNFe(const TProcNFe &proc);
// The access key in a PROTO text: its characters 17 to 60, trimmed.
QString ChaveDoProtocoloNFe(const QString &proto);
